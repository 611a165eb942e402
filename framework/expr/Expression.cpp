/*
 * Parses a text once into a tree behind a shared pointer to const and evaluates it as often as
 * wanted. Copies of an expression share the tree, but each keeps its own binding to a table
 * definition. A failed parse is stored beside the tree as an error, which evaluate and test check
 * before they touch the root. On each run boundRow decides whether the bound field indexes fit the
 * context's row.
 */
#include "framework/expr/Expression.h"

#include "framework/expr/ExprEvaluator.h"
#include "framework/expr/ExprParser.h"

namespace framework {

using platform::Value;

Expression::Expression()
{
    // One shared instance serves every default-made expression, so c_ is set even without a text
    // and the accessors can dereference it unchecked.
    static const std::shared_ptr<const Compiled> none = [] {
        auto c = std::make_shared<Compiled>();
        c->error = ExprError::make(ExprError::Code::Syntax, QStringLiteral("Izraz je prazan."));
        return c;
    }();
    c_ = none;
}

Expression Expression::parse(const QString& text)
{
    return parse(text, {});
}

Expression Expression::parse(const QString& text, const QList<const ExprFunction*>& extraFunctions)
{
    auto c = std::make_shared<Compiled>();
    c->text = text;
    try {
        // The returned flag is not needed: isValid reads the outcome from c->error.
        ExprParser::parse(text, &c->root, &c->names, &c->error, extraFunctions.isEmpty() ? nullptr : &extraFunctions);
    } catch (const std::exception&) {
        // A throw can leave the tree and the names half built, so both are reset before the error
        // is set.
        c->root = ExprNode();
        c->names.clear();
        c->error = ExprError::make(ExprError::Code::Syntax, QStringLiteral("Izraz se ne može pročitati."));
    }
    Expression e;
    e.c_ = std::move(c);
    return e;
}

ExprResult Expression::evaluate(const QString& text, const ExprContext& ctx)
{
    return parse(text).evaluate(ctx);
}

bool Expression::isValid() const
{
    return c_->error.ok();
}

const ExprError& Expression::error() const
{
    return c_->error;
}

const QString& Expression::text() const
{
    return c_->text;
}

const ExprNode* Expression::root() const
{
    return isValid() ? &c_->root : nullptr;
}

const QStringList& Expression::fieldNames() const
{
    return c_->names;
}

void Expression::bind(const platform::TableDef& def)
{
    boundDef_ = &def;
    boundFieldCount_ = def.fields.size();
    // Entry i belongs to names[i], the slot used by the Field nodes. A negative index marks a name
    // the definition lacks: names a and b over a table whose only field is b give -1 and 0.
    fields_.assign(size_t(c_->names.size()), -1);
    for (qsizetype i = 0; i < c_->names.size(); ++i)
        fields_[size_t(i)] = def.fieldIndex(c_->names[i]);
}

QString Expression::unresolvedName() const
{
    if (!boundDef_)
        return QString();
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] < 0)
            return c_->names[qsizetype(i)];
    return QString();
}

const platform::RowView* Expression::boundRow(const ExprContext& ctx) const
{
    if (!boundDef_)
        return nullptr;
    const platform::RowView* candidate = ctx.row();
    // The field count is compared as well as the address, since indexes stored by bind could point
    // at the wrong fields once the definition has gained or lost some.
    if (candidate && &candidate->def() == boundDef_ && candidate->def().fields.size() == boundFieldCount_)
        return candidate;
    return nullptr;
}

ExprResult Expression::evaluate(const ExprContext& ctx) const
{
    ExprResult r;
    if (!isValid()) {
        r.error = c_->error;
        return r;
    }
    ExprEvaluator ev(ctx, boundRow(ctx), &fields_);
    try {
        r.value = ev.eval(c_->root);
    } catch (const std::exception&) {
        ev.fail(ExprError::Code::Overflow, QStringLiteral("Izraz se ne može izračunati."), 0);
    }
    if (ev.failed()) {
        r.value = Value();
        r.error = ev.error();
    }
    return r;
}

bool Expression::test(const ExprContext& ctx) const
{
    if (!isValid())
        return false;
    ExprEvaluator ev(ctx, boundRow(ctx), &fields_);
    try {
        return ev.truth(c_->root) == ExprEvaluator::Truth::True;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace framework
