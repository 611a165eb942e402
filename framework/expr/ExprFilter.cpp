/*
 * Turns the text of a condition into a row filter with two halves: a test that evaluates the
 * parsed condition for one row, and optional SQL terms that narrow the rows beforehand. build()
 * parses the text, binds field names, asks sqlPart() for the terms and then wraps the expression
 * in the test; forCursor() feeds it the definition, alias and context of an open cursor. The
 * translation may ask for less than the condition does but must not ask for more, because the test
 * cannot bring back a row that SQL dropped. Values of other aliases travel as readers that fetch
 * them when called.
 */
#include "framework/expr/ExprFilter.h"

#include "framework/expr/RowExprContext.h"
#include "framework/expr/SessionExprContext.h"
#include "platform/db/DataSession.h"

namespace framework {

using platform::FieldType;
using platform::SqlCondition;
using platform::Value;
using Kind = ExprNode::Kind;
using Op = SqlCondition::Op;

namespace {

// Lives only inside sqlPart(), so it can hold the definition by reference; the readers it hands
// out live longer and capture copies. `whole` starts true and is only ever cleared. It is mutable
// because the walk over the tree is const.
struct Translator {
    const platform::TableDef& def;
    QString ownAlias;
    std::shared_ptr<const ExprContext> others;
    // The text comparison setting as it stood when the terms were made; it decides whether "=" on
    // texts may become a prefix term.
    bool exact;
    // every term handed over keeps exactly the rows the predicate takes (while the
    // setting is as it was)
    mutable bool whole = true;

    // A field of the rows being filtered: its index, else -1.
    int fieldOf(const ExprNode& n) const
    {
        // An unqualified name is looked up in this table; a qualified one only when its alias is
        // the filter's own, letter case ignored.
        if (n.kind == Kind::Field)
            return def.fieldIndex(n.name);
        if (n.kind == Kind::AliasField && n.alias.compare(ownAlias, Qt::CaseInsensitive) == 0)
            return def.fieldIndex(n.name);
        return -1;
    }

    // A value that does not depend on the row being tested. `kind` is the kind of a
    // literal; empty for another alias's field, whose kind is known only when read.
    bool valueOf(const ExprNode& n, std::function<Value()>* reader, std::optional<platform::ValueKind>* kind) const
    {
        // An empty literal gets no reader, so a comparison with it stays with the predicate.
        if (n.kind == Kind::Literal && !n.literal.isEmptyKind()) {
            Value v = n.literal;
            *kind = v.kind();
            *reader = [v] { return v; };
            return true;
        }
        // A minus sign over a number literal is folded into one constant: Neg over 5 is read as
        // -5.
        if (n.kind == Kind::Neg && n.args[0].kind == Kind::Literal && n.args[0].literal.isNumber()) {
            Value v(-n.args[0].literal.number());
            *kind = v.kind();
            *reader = [v] { return v; };
            return true;
        }
        if (n.kind == Kind::AliasField && others && n.alias.compare(ownAlias, Qt::CaseInsensitive) != 0) {
            // The reader runs after this object is gone, so it keeps a share of the context and
            // its own copies of both names. A name the context cannot give is read as the empty
            // value.
            auto ctx = others;
            QString alias = n.alias, name = n.name;
            kind->reset();
            *reader = [ctx, alias, name] {
                auto v = ctx->name(alias, name);
                return v ? *v : Value();
            };
            return true;
        }
        return false;
    }

    // `same`: the term keeps exactly the rows the comparison takes.
    std::optional<SqlCondition> comparison(const ExprNode& n, bool* same) const
    {
        *same = false;
        Kind op = n.kind;
        int field = fieldOf(n.args[0]);
        const ExprNode* valueNode = &n.args[1];
        bool swapped = false;
        // The field may stand on either side; the left is tried first. When both sides are fields
        // of this table the right one fails in valueOf(), and the comparison gets no term.
        if (field < 0) {
            field = fieldOf(n.args[1]);
            valueNode = &n.args[0];
            swapped = true;
        }
        if (field < 0)
            return std::nullopt;
        std::function<Value()> reader;
        std::optional<platform::ValueKind> kind;
        if (!valueOf(*valueNode, &reader, &kind))
            return std::nullopt;
        const platform::FieldDef& fd = def.fields[field];
        // An unknown kind passes, since another alias's field shows its kind only when read. A
        // literal of the wrong kind is refused, which leaves the outcome to the predicate.
        auto kindIs = [&](std::initializer_list<platform::ValueKind> ks) {
            if (!kind)
                return true;
            for (auto k : ks)
                if (*kind == k)
                    return true;
            return false;
        };
        switch (fd.type) {
        case FieldType::Character:
        case FieldType::Memo:
            // "literal = field" asks whether the literal begins with the field: not a prefix of the field
            if (!kindIs({platform::ValueKind::Text}) || (swapped && op != Kind::ExactEq))
                return std::nullopt;
            // For name == "AB" the prefix term also lets "ABC" through, and the predicate rejects
            // it. With the exact setting on, "=" gets no term here, while "==" still narrows.
            if (op == Kind::ExactEq || (op == Kind::Eq && !exact)) {
                // "field = text" is the prefix itself (the engine tells, value by value,
                // whether its SQL keeps exactly that); "==" only narrows
                *same = op == Kind::Eq
                        && (valueNode->kind == Kind::AliasField || valueNode->literal.isText());
                return SqlCondition::compare(Op::Prefix, field, std::move(reader));
            }
            return std::nullopt;
        case FieldType::Numeric:
        case FieldType::Integer: {
            if (!kindIs({platform::ValueKind::Number}))
                return std::nullopt;
            // The operator is mirrored because the field moves to the left: 5 < n becomes n > 5.
            // Equality reads the same both ways and needs no change.
            if (swapped) {
                switch (op) {
                case Kind::Lt: op = Kind::Gt; break;
                case Kind::Le: op = Kind::Ge; break;
                case Kind::Gt: op = Kind::Lt; break;
                case Kind::Ge: op = Kind::Le; break;
                default: break;
                }
            }
            switch (op) {
            case Kind::Eq:
            case Kind::ExactEq: return SqlCondition::compare(Op::Eq, field, std::move(reader));
            case Kind::Lt: return SqlCondition::compare(Op::Lt, field, std::move(reader));
            case Kind::Le: return SqlCondition::compare(Op::Le, field, std::move(reader));
            case Kind::Gt: return SqlCondition::compare(Op::Gt, field, std::move(reader));
            case Kind::Ge: return SqlCondition::compare(Op::Ge, field, std::move(reader));
            default: return std::nullopt;
            }
        }
        case FieldType::Date:
        case FieldType::DateTime:
            // the empty date is left to the predicate
            if (!kind || !(*kind == platform::ValueKind::Date || *kind == platform::ValueKind::DateTime)
                || valueNode->literal.isBlank())
                return std::nullopt;
            // Dates are narrowed by equality only, and only against a literal: the kind of another
            // alias's field, or whether it is blank, is not known yet.
            if (op == Kind::Eq || op == Kind::ExactEq)
                return SqlCondition::compare(Op::Eq, field, std::move(reader));
            return std::nullopt;
        case FieldType::Logical:
            if (!kindIs({platform::ValueKind::Logical}))
                return std::nullopt;
            if (op == Kind::Eq || op == Kind::ExactEq)
                return SqlCondition::compare(Op::Eq, field, std::move(reader));
            return std::nullopt;
        }
        return std::nullopt;
    }

    // Returns terms that keep at least every row the node accepts, or nullopt when there are none.
    // With a = 1 AND LEN(b) > 2 on a number field a, only a = 1 is handed over, which merely lets
    // extra rows through. With OR in its place nothing is, since a = 1 alone would lose rows that
    // match by b.
    std::optional<SqlCondition> translate(const ExprNode& n) const
    {
        switch (n.kind) {
        case Kind::And:
        case Kind::Or: {
            SqlCondition c;
            c.op = n.kind == Kind::And ? Op::And : Op::Or;
            for (const ExprNode& a : n.args) {
                auto t = translate(a);
                if (t)
                    c.terms.append(std::move(*t));
                else if (n.kind == Kind::Or)
                    return std::nullopt;
                else
                    whole = false; // left to the predicate
            }
            if (c.terms.isEmpty())
                return std::nullopt;
            // A single surviving term stands for the whole node, so no AND or OR of one term is
            // built.
            if (c.terms.size() == 1)
                return c.terms.takeFirst();
            return c;
        }
        case Kind::Eq:
        case Kind::ExactEq:
        case Kind::Lt:
        case Kind::Le:
        case Kind::Gt:
        case Kind::Ge: {
            bool same = false;
            auto c = comparison(n, &same);
            whole = whole && same;
            return c;
        }
        case Kind::Field:
        case Kind::AliasField: {
            // A logical field standing alone becomes field = true. It still clears `whole`, as do
            // the comparisons other than a text "=".
            whole = false;
            const int f = fieldOf(n);
            if (f < 0 || def.fields[f].type != FieldType::Logical)
                return std::nullopt;
            return SqlCondition::compare(Op::Eq, f, [] { return Value(true); });
        }
        default:
            return std::nullopt;
        }
    }
};

} // namespace

std::shared_ptr<SqlCondition> ExprFilter::sqlPart(const Expression& condition, const platform::TableDef& def,
                                                  const QString& ownAlias, std::shared_ptr<const ExprContext> others,
                                                  bool* whole)
{
    const ExprNode* root = condition.root();
    if (!root)
        return nullptr;
    // Must be read before `others` is moved into the translator on the next line. Without a
    // context the default settings apply.
    const bool exact = others ? others->settings().exact : ExprContext().settings().exact;
    Translator t{def, ownAlias, std::move(others), exact};
    auto c = t.translate(*root);
    if (whole)
        *whole = c && t.whole;
    return c ? std::make_shared<SqlCondition>(std::move(*c)) : nullptr;
}

std::optional<platform::RowFilter> ExprFilter::build(const QString& condition, const platform::TableDef& def,
                                                     const QString& ownAlias,
                                                     std::shared_ptr<const ExprContext> others, ExprError* error)
{
    // Cleared first, so that an error left from an earlier call does not outlive a success. A
    // blank condition then returns a filter with its text but neither terms nor test.
    if (error)
        *error = ExprError();
    platform::RowFilter f;
    f.text = condition;
    if (condition.trimmed().isEmpty())
        return f;
    auto expr = std::make_shared<Expression>(Expression::parse(condition));
    if (!expr->isValid()) {
        if (error)
            *error = expr->error();
        return std::nullopt;
    }
    expr->bind(def);
    const QString missing = expr->unresolvedName();
    if (!missing.isEmpty()) {
        if (error)
            *error = ExprError::make(ExprError::Code::UndefinedName,
                                     QStringLiteral("Nepoznato ime %1.").arg(missing.toUpper()));
        return std::nullopt;
    }
    bool whole = false;
    // `others` is copied here, not moved: both lambdas and the row context below still need it.
    f.sql = sqlPart(*expr, def, ownAlias, others, &whole);
    if (whole) {
        // "=" on texts is a prefix only while the setting is off, as it was here
        f.sqlExact = [others] { return !(others ? others->settings().exact : ExprContext().settings().exact); };
    }
    // one context for every row tested; a test within a test (another alias read
    // through the session filters its own rows) makes one of its own
    auto shared = std::make_shared<RowExprContext>(others.get(), ownAlias);
    // Flag and context are held by pointer, so copies of the filter share them and must not be run
    // at the same time from several threads.
    auto busy = std::make_shared<bool>(false);
    // The row contexts get only a raw pointer to the outer context; capturing `others` is what
    // keeps it alive as long as the test.
    f.test = [expr, others, ownAlias, shared, busy](const platform::RowView& row) {
        if (*busy) {
            RowExprContext ctx(others.get(), ownAlias);
            ctx.setRow(&row);
            return expr->test(ctx);
        }
        *busy = true;
        // The shared context must be pointed at the new row before every test, or it would still
        // read the previous one.
        shared->setRow(&row);
        const bool pass = expr->test(*shared);
        *busy = false;
        return pass;
    };
    return f;
}

// An alias that is not open is reported like an unknown field name. The definition and alias
// passed on are the cursor's own, not the caller's spelling.
std::optional<platform::RowFilter> ExprFilter::forCursor(const platform::DataSession& session, const QString& alias,
                                                         const QString& condition, ExprError* error)
{
    const platform::Cursor* c = session.cursor(alias);
    if (!c) {
        if (error)
            *error = ExprError::make(ExprError::Code::UndefinedName,
                                     QStringLiteral("Nepoznato ime %1.").arg(alias.toUpper()));
        return std::nullopt;
    }
    return build(condition, c->def(), c->alias(), std::make_shared<SessionExprContext>(session), error);
}

} // namespace framework
