/*
 * Compiles a report expression that is just a literal or a field name, and evaluates it against a
 * data session. compile() tries the forms in a fixed order and stores either a ready value or an
 * alias and a field; evaluate() returns that value as it is, or finds the cursor and reads the
 * field from it. Fields are looked up at each evaluation, so an unknown one is reported there and
 * not by compile().
 */
#include "platform/report/FieldOnlyExpressions.h"

#include "platform/db/DataSession.h"

#include <QRegularExpression>

namespace platform {

namespace {

// A literal, or a field name with an optional alias.
struct FieldOnlyExpr : ReportExpr {
    bool isName = false;
    Value literal;
    QString alias;   // empty: the start alias
    QString field;
    QString text;
};

} // namespace

std::shared_ptr<const ReportExpr> FieldOnlyExpressions::compile(const QString& text, QString* error)
{
    auto e = std::make_shared<FieldOnlyExpr>();
    const QString t = text.trimmed();
    e->text = t;
    // isName stays false here, so evaluate() returns the default literal.
    if (t.isEmpty())
        return e;
    if (t.size() >= 2
        && ((t.front() == u'\'' && t.back() == u'\'') || (t.front() == u'"' && t.back() == u'"')
            || (t.front() == u'[' && t.back() == u']'))) {
        QString inner = t.mid(1, t.size() - 2);
        // The closing mark may not occur inside: 'a' + 'b' begins and ends with a quote but is no
        // single literal, so it falls through to the error below.
        if (!inner.contains(t.back())) {
            e->literal = inner;
            return e;
        }
    }
    if (t.compare(u".T.", Qt::CaseInsensitive) == 0 || t.compare(u".F.", Qt::CaseInsensitive) == 0) {
        e->literal = t.at(1).toUpper() == u'T';
        return e;
    }
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (number.match(t).hasMatch()) {
        if (auto d = Decimal::parse(t)) {
            e->literal = *d;
            return e;
        }
    }
    static const QRegularExpression name(QStringLiteral("^(?:([A-Za-z_][A-Za-z0-9_]*)\\.)?([A-Za-z_][A-Za-z0-9_]*)$"));
    auto m = name.match(t);
    if (!m.hasMatch()) {
        if (error)
            *error = QStringLiteral("Izraz \"%1\" nije ime polja ni tekst.").arg(t);
        return nullptr;
    }
    e->isName = true;
    e->alias = m.captured(1).toLower();
    e->field = m.captured(2).toLower();
    return e;
}

Value FieldOnlyExpressions::evaluate(const ReportExpr& expr, DataSession& s, QString* error)
{
    // An expression compiled by another implementation gives an error here instead of being
    // misread.
    const auto* ep = dynamic_cast<const FieldOnlyExpr*>(&expr);
    if (!ep) {
        if (error)
            *error = QStringLiteral("Izraz nije preveden ovim prevoditeljem.");
        return Value();
    }
    const FieldOnlyExpr& e = *ep;
    if (!e.isName)
        return e.literal;
    // An alias in the text wins over startAlias_, and the session's selected alias comes last;
    // alias follows the choice so that the error can name it.
    Cursor* c = nullptr;
    QString alias = e.alias;
    if (!alias.isEmpty())
        c = s.cursor(alias);
    else if (!startAlias_.isEmpty())
        c = s.cursor(alias = startAlias_);
    else {
        c = s.selected();
        alias = s.selectedAlias();
    }
    if (!c) {
        if (error)
            *error = alias.isEmpty() ? QStringLiteral("Nijedan alias nije odabran za polje \"%1\".").arg(e.field)
                                     : QStringLiteral("Alias \"%1\" nije otvoren.").arg(alias);
        return Value();
    }
    int i = c->def().fieldIndex(e.field);
    if (i < 0) {
        if (error)
            *error = QStringLiteral("Polje \"%1\" ne postoji u \"%2\".").arg(e.field, c->alias());
        return Value();
    }
    return c->value(i);
}

} // namespace platform
