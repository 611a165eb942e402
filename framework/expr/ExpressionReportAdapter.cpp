/*
 * Turns the expression texts of a report into parsed objects and evaluates them over a data
 * session. compile wraps an Expression in a type that callers see only as its base, and evaluate
 * casts it back. Both report failure through the optional error text, with a null pointer or the
 * empty value as the result.
 */
#include "framework/expr/ExpressionReportAdapter.h"

#include "framework/expr/Expression.h"
#include "framework/expr/ReportFunctions.h"
#include "framework/expr/SessionExprContext.h"

namespace framework {

namespace {

struct CompiledExpression : platform::ReportExpr {
    explicit CompiledExpression(Expression e) : expr(std::move(e)) {}
    Expression expr;
};

} // namespace

std::shared_ptr<const platform::ReportExpr> ExpressionReportAdapter::compile(const QString& text, QString* error)
{
    // Calls are resolved during this parse, so a report function must be registered before an
    // expression that uses it is compiled.
    Expression e = Expression::parse(text, ReportFunctions::all());
    if (!e.isValid()) {
        if (error)
            *error = QStringLiteral("Neispravan izraz \"%1\": %2").arg(text, e.error().message);
        return nullptr;
    }
    return std::make_shared<CompiledExpression>(std::move(e));
}

platform::Value ExpressionReportAdapter::evaluate(const platform::ReportExpr& e, platform::DataSession& s,
                                                  QString* error)
{
    const auto* c = dynamic_cast<const CompiledExpression*>(&e);
    if (!c) {
        if (error)
            *error = QStringLiteral("Izraz nije preveden.");
        return platform::Value();
    }
    SessionExprContext ctx(s);
    ExprResult r = c->expr.evaluate(ctx);
    if (!r.ok()) {
        if (error)
            *error = QStringLiteral("Izraz \"%1\": %2").arg(c->expr.text(), r.error.message);
        return platform::Value();
    }
    return r.value;
}

} // namespace framework
