/*
 * Computes an expression by walking its tree: eval() gives a value, while truth() answers a
 * condition without making a Value for each AND, OR and comparison. Both compare through
 * compareTruth(), so their comparisons agree. An empty operand makes an operator's result empty,
 * except where another operand already decides an AND or OR. Visits are counted in steps_ against
 * MaxSteps, which bounds the running time. The first error is kept in error_, and callers must
 * test failed() after each operand, because a failed evaluation also returns the empty value.
 */
#include "framework/expr/ExprEvaluator.h"

#include "framework/expr/ExprCall.h"
#include "framework/expr/ExprFunction.h"

#include <algorithm>
#include <limits>

namespace framework {

using platform::Decimal;
using platform::Value;
using platform::ValueKind;
using Kind = ExprNode::Kind;

namespace {

bool isDateKind(const Value& v)
{
    return v.isDate() || v.isDateTime();
}

// "=" between texts: the left begins with the right (with exact comparison on:
// equal once trailing blanks are removed).
bool textEquals(const QString& l, const QString& r, bool exact)
{
    // Blanks are ignored at the end of either text, so "AB " equals "AB"; leading blanks still
    // count.
    if (exact) {
        QStringView a(l), b(r);
        while (!a.isEmpty() && a.back() == u' ')
            a.chop(1);
        while (!b.isEmpty() && b.back() == u' ')
            b.chop(1);
        return a == b;
    }
    // Order matters: "ZAGREB" = "ZAG" is true and "ZAG" = "ZAGREB" false. An empty right side
    // matches every left side.
    if (r.size() > l.size())
        return false;
    return QStringView(l).left(r.size()) == QStringView(r);
}

// An invalid date and time gets the lowest key, so it sorts before the valid ones and equals
// another invalid one.
qint64 dateTimeKey(const QDateTime& d)
{
    return d.isValid() ? d.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

int sign(qint64 a, qint64 b)
{
    // Compared, not subtracted: with the lowest qint64 as a possible key, a difference could
    // overflow.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Turns a three-way result into the operator's answer: for c = -1, "<", "<=" and "<>" are true.
bool decide(Kind op, int c)
{
    switch (op) {
    case Kind::Eq:
    case Kind::ExactEq: return c == 0;
    case Kind::Ne: return c != 0;
    case Kind::Lt: return c < 0;
    case Kind::Le: return c <= 0;
    case Kind::Gt: return c > 0;
    case Kind::Ge: return c >= 0;
    default: return false;
    }
}

} // namespace

const char* ExprEvaluator::operatorText(Kind k)
{
    switch (k) {
    case Kind::Neg: return "-";
    case Kind::Not: return "NOT";
    case Kind::Add: return "+";
    case Kind::Sub: return "-";
    case Kind::Mul: return "*";
    case Kind::Div: return "/";
    case Kind::Eq: return "=";
    case Kind::ExactEq: return "==";
    case Kind::Ne: return "<>";
    case Kind::Lt: return "<";
    case Kind::Le: return "<=";
    case Kind::Gt: return ">";
    case Kind::Ge: return ">=";
    case Kind::And: return "AND";
    case Kind::Or: return "OR";
    default: return "";
    }
}

Value ExprEvaluator::fail(ExprError::Code code, const QString& message, int position)
{
    // Only the first error is recorded; later ones, often its consequences, do not replace it. The
    // empty value returned lets a caller report and leave in one statement.
    if (error_.ok())
        error_ = ExprError::make(code, message, position);
    return Value();
}

// Must be asked before the text is built, so that a refused text takes no memory. False means the
// error is already recorded.
bool ExprEvaluator::chargeText(qsizetype length, int position)
{
    length = std::max<qsizetype>(length, 0);
    if (length > MaxText) {
        fail(ExprError::Code::Overflow, QStringLiteral("Tekst je predugačak (najviše %1 znakova).").arg(MaxText),
             position);
        return false;
    }
    // Long texts use up the step budget too: 6400 characters cost 100 steps, fewer than 64 cost
    // none.
    steps_ += length / 64;
    if (steps_ > MaxSteps) {
        fail(ExprError::Code::TooManySteps, QStringLiteral("Izračun izraza traje predugo."), position);
        return false;
    }
    return true;
}

Value ExprEvaluator::kindError(Kind op, const Value& a, const Value& b, int position)
{
    return fail(ExprError::Code::Kind,
                QStringLiteral("Operacija '%1' ne može se primijeniti na vrijednosti vrste %2 i %3.")
                    .arg(QLatin1StringView(operatorText(op)), QString::fromUtf8(Value::kindName(a.kind())),
                         QString::fromUtf8(Value::kindName(b.kind()))),
                position);
}

// Spares operators a copy of their operands. The reference may point into the tree, into the row
// or at the caller's scratch, so scratch must live as long as the result is used, and one scratch
// cannot serve two operands. A literal costs no step here.
const Value& ExprEvaluator::evalRef(const ExprNode& n, Value& scratch)
{
    if (n.kind == Kind::Literal)
        return n.literal;
    // a field of the row being tested, read where the row holds it
    if (n.kind == Kind::Field && row_ && ++steps_ <= MaxSteps) {
        const int f = (*fields_)[size_t(n.slot)];
        if (const Value* v = f >= 0 ? row_->peek(f) : nullptr)
            return *v;
        // The row had no value to lend, so the step is given back: eval() below charges the same
        // node itself.
        --steps_;
    }
    scratch = eval(n);
    return scratch;
}

Value ExprEvaluator::eval(const ExprNode& n)
{
    if (++steps_ > MaxSteps)
        return fail(ExprError::Code::TooManySteps, QStringLiteral("Izračun izraza traje predugo."), n.position);
    switch (n.kind) {
    case Kind::Literal:
        return n.literal;
    case Kind::Field: {
        // With a row bound, an unqualified name is looked up in that row alone. The slot leads
        // through fields_ to the field's index; a negative index means the name is undefined, and
        // the context is not asked.
        if (row_) {
            const int f = (*fields_)[size_t(n.slot)];
            if (f >= 0)
                return row_->value(f);
        } else if (auto v = ctx_.name(QStringView(), n.name)) {
            return std::move(*v);
        }
        return fail(ExprError::Code::UndefinedName, QStringLiteral("Nepoznato ime %1.").arg(n.name.toUpper()),
                    n.position);
    }
    case Kind::AliasField: {
        if (auto v = ctx_.name(n.alias, n.name))
            return std::move(*v);
        return fail(ExprError::Code::UndefinedName,
                    QStringLiteral("Nepoznato ime %1.%2.").arg(n.alias.toUpper(), n.name.toUpper()), n.position);
    }
    case Kind::Neg: {
        Value v = eval(n.args[0]);
        if (failed() || v.isEmptyKind())
            return Value();
        if (!v.isNumber())
            return fail(ExprError::Code::Kind,
                        QStringLiteral("Predznak '-' ne može se primijeniti na vrijednost vrste %1.")
                            .arg(QString::fromUtf8(Value::kindName(v.kind()))),
                        n.position);
        return Value(-v.number());
    }
    case Kind::Not: {
        Value v = eval(n.args[0]);
        // Negating an unknown leaves it unknown: NOT of an empty value is empty, not true.
        if (failed() || v.isEmptyKind())
            return Value();
        if (!v.isLogical())
            return fail(ExprError::Code::Kind,
                        QStringLiteral("NOT se ne može primijeniti na vrijednost vrste %1.")
                            .arg(QString::fromUtf8(Value::kindName(v.kind()))),
                        n.position);
        return Value(!v.logical());
    }
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
        return arithmetic(n);
    case Kind::Eq:
    case Kind::ExactEq:
    case Kind::Ne:
    case Kind::Lt:
    case Kind::Le:
    case Kind::Gt:
    case Kind::Ge: {
        // Each operand has its own scratch, since both references must still hold when compare()
        // reads them.
        Value sa, sb;
        const Value& a = evalRef(n.args[0], sa);
        if (failed())
            return Value();
        const Value& b = evalRef(n.args[1], sb);
        if (failed())
            return Value();
        return compare(n.kind, a, b, n.position);
    }
    case Kind::And:
        return logic(n, true);
    case Kind::Or:
        return logic(n, false);
    case Kind::Call: {
        ExprCall call(*this, n);
        Value v = n.function->call(call);
        // Whatever the function returned is dropped once an error is recorded, so a half-computed
        // value cannot get out.
        return failed() ? Value() : v;
    }
    }
    return Value();
}

// Three-valued AND and OR over any number of operands. False AND empty is false, true AND empty is
// empty; true OR empty is true, false OR empty is empty.
Value ExprEvaluator::logic(const ExprNode& n, bool isAnd)
{
    bool sawEmpty = false;
    for (const ExprNode& arg : n.args) {
        Value v = eval(arg);
        if (failed())
            return Value();
        if (v.isEmptyKind()) {
            sawEmpty = true;
            // An empty operand decides nothing yet, as a later one still may: empty AND false is
            // false.
            continue;
        }
        if (!v.isLogical())
            return fail(ExprError::Code::Kind,
                        QStringLiteral("%1 se ne može primijeniti na vrijednost vrste %2.")
                            .arg(QLatin1StringView(isAnd ? "AND" : "OR"),
                                 QString::fromUtf8(Value::kindName(v.kind()))),
                        arg.position);
        // False settles an AND and true an OR. The operands after it are not evaluated, so their
        // errors do not show.
        if (v.logical() != isAnd)
            return Value(!isAnd);
    }
    return sawEmpty ? Value() : Value(isAnd);
}

Value ExprEvaluator::compare(Kind op, const Value& a, const Value& b, int position)
{
    switch (compareTruth(op, a, b, position)) {
    case Truth::True: return Value(true);
    case Truth::False: return Value(false);
    // Empty and Failed both become the empty value; for Failed the error is already recorded.
    default: return Value();
    }
}

// The one place where the rules of comparison live. An empty side is tested first, so comparing it
// with any kind gives Empty and no kind error.
ExprEvaluator::Truth ExprEvaluator::compareTruth(Kind op, const Value& a, const Value& b, int position)
{
    auto of = [](bool b) { return b ? Truth::True : Truth::False; };
    if (a.isEmptyKind() || b.isEmptyKind())
        return Truth::Empty;
    if (a.isText() && b.isText()) {
        const QString& l = a.textRef();
        const QString& r = b.textRef();
        // The setting governs "=", "<>" and the equal half of "<=" and ">="; "==" always compares
        // the whole texts. With it off, "ZAGREB" <= "ZAG" holds because the left begins with the
        // right, although "ZAGREB" > "ZAG" holds as well.
        const bool exact = settings().exact;
        switch (op) {
        case Kind::Eq: return of(textEquals(l, r, exact));
        case Kind::ExactEq: return of(l == r);
        case Kind::Ne: return of(!textEquals(l, r, exact));
        case Kind::Lt: return of(l < r);
        case Kind::Gt: return of(l > r);
        case Kind::Le: return of(l < r || textEquals(l, r, exact));
        case Kind::Ge: return of(l > r || textEquals(l, r, exact));
        default: break;
        }
        return Truth::Empty;
    }
    if (a.isNumber() && b.isNumber())
        return of(decide(op, platform::compare(a.number(), b.number())));
    if (a.isDate() && b.isDate())
        return of(decide(op, sign(a.date().toJulianDay(), b.date().toJulianDay())));
    // Two plain dates were compared by day above; here at least one side carries a time, so both
    // are compared as moments.
    if (isDateKind(a) && isDateKind(b))
        return of(decide(op, sign(dateTimeKey(a.dateTime()), dateTimeKey(b.dateTime()))));
    // Logicals know only equal and unequal, hence 0 or 1 for decide(). "<" and the other orderings
    // fall through to the kind error.
    if (a.isLogical() && b.isLogical() && (op == Kind::Eq || op == Kind::ExactEq || op == Kind::Ne))
        return of(decide(op, a.logical() == b.logical() ? 0 : 1));
    kindError(op, a, b, position);
    return Truth::Failed;
}

// Follows the same three-valued rules as logic(), but passes a Truth up through nested ANDs and
// ORs.
ExprEvaluator::Truth ExprEvaluator::truth(const ExprNode& n)
{
    switch (n.kind) {
    case Kind::And:
    case Kind::Or: {
        // These nodes do not pass through eval(), so their step is charged here; in the default
        // branch eval() charges it.
        if (++steps_ > MaxSteps) {
            fail(ExprError::Code::TooManySteps, QStringLiteral("Izračun izraza traje predugo."), n.position);
            return Truth::Failed;
        }
        const bool isAnd = n.kind == Kind::And;
        bool sawEmpty = false;
        for (const ExprNode& arg : n.args) {
            const Truth t = truth(arg);
            if (t == Truth::Failed)
                return Truth::Failed;
            if (t == Truth::Empty) {
                sawEmpty = true;
                continue;
            }
            // For an AND a False operand ends the loop with False, for an OR a True one ends it
            // with True.
            if ((t == Truth::True) != isAnd)
                return isAnd ? Truth::False : Truth::True;
        }
        return sawEmpty ? Truth::Empty : (isAnd ? Truth::True : Truth::False);
    }
    case Kind::Eq:
    case Kind::ExactEq:
    case Kind::Ne:
    case Kind::Lt:
    case Kind::Le:
    case Kind::Gt:
    case Kind::Ge: {
        if (++steps_ > MaxSteps) {
            fail(ExprError::Code::TooManySteps, QStringLiteral("Izračun izraza traje predugo."), n.position);
            return Truth::Failed;
        }
        Value sa, sb;
        const Value& a = evalRef(n.args[0], sa);
        if (failed())
            return Truth::Failed;
        const Value& b = evalRef(n.args[1], sb);
        if (failed())
            return Truth::Failed;
        return compareTruth(n.kind, a, b, n.position);
    }
    default: {
        const Value v = eval(n);
        if (failed())
            return Truth::Failed;
        if (v.isEmptyKind())
            return Truth::Empty;
        if (!v.isLogical())
            return Truth::Failed;
        return v.logical() ? Truth::True : Truth::False;
    }
    }
}

// Sets *result to a negative, zero or positive number for a before, equal to or after b, and
// leaves it alone on failure. Unlike compareTruth(), texts are compared whole whatever the exact
// setting, logicals are ordered with false before true, and empty values get no treatment of their
// own.
bool ExprEvaluator::order(const Value& a, const Value& b, int position, int* result)
{
    if (a.isText() && b.isText()) {
        const int c = a.text().compare(b.text());
        *result = c < 0 ? -1 : (c > 0 ? 1 : 0);
    } else if (a.isNumber() && b.isNumber()) {
        *result = platform::compare(a.number(), b.number());
    } else if (a.isDate() && b.isDate()) {
        *result = sign(a.date().toJulianDay(), b.date().toJulianDay());
    } else if (isDateKind(a) && isDateKind(b)) {
        *result = sign(dateTimeKey(a.dateTime()), dateTimeKey(b.dateTime()));
    } else if (a.isLogical() && b.isLogical()) {
        *result = int(a.logical()) - int(b.logical());
    } else {
        fail(ExprError::Code::Kind,
             QStringLiteral("Vrijednosti vrste %1 i %2 ne mogu se usporediti.")
                 .arg(QString::fromUtf8(Value::kindName(a.kind())), QString::fromUtf8(Value::kindName(b.kind()))),
             position);
        return false;
    }
    return true;
}

// The kinds of the two operands choose the operation: numbers, then texts, then dates with
// numbers, then two dates. A pair that no branch takes ends in the kind error at the bottom.
Value ExprEvaluator::arithmetic(const ExprNode& n)
{
    Value sa, sb;
    const Value& a = evalRef(n.args[0], sa);
    if (failed())
        return Value();
    const Value& b = evalRef(n.args[1], sb);
    if (failed())
        return Value();
    if (a.isEmptyKind() || b.isEmptyKind())
        return Value();
    const int pos = n.position;
    // Exceptions from the number work, a shift's day count included, end as an Overflow error and
    // do not leave the evaluator.
    try {
        if (a.isNumber() && b.isNumber()) {
            switch (n.kind) {
            case Kind::Add: return Value(a.number() + b.number());
            case Kind::Sub: return Value(a.number() - b.number());
            case Kind::Mul: return Value(a.number() * b.number());
            case Kind::Div:
                // Tested ahead of the division so that zero gets its own error, not the general
                // one of the catch below.
                if (b.number().isZero())
                    return fail(ExprError::Code::DivisionByZero, QStringLiteral("Dijeljenje s nulom."), pos);
                return Value(a.number() / b.number());
            default: break;
            }
        }
        if (a.isText() && b.isText() && (n.kind == Kind::Add || n.kind == Kind::Sub)) {
            const QString l = a.text(), r = b.text();
            // Both operators give a text of exactly this length, since "-" only moves blanks.
            if (!chargeText(l.size() + r.size(), pos))
                return Value();
            if (n.kind == Kind::Add)
                return Value(l + r);
            // "-" joins with the left's trailing blanks moved to the end
            qsizetype keep = l.size();
            // "AB  " - "CD": keep drops from 4 to 2, giving "AB" + "CD" + two blanks.
            while (keep > 0 && l[keep - 1] == u' ')
                --keep;
            return Value(l.left(keep) + r + QString(l.size() - keep, u' '));
        }
        auto shift = [&](const Value& d, const Decimal& by, bool minus) -> Value {
            // The fraction is cut off: adding 1.9 to a date moves it one day. The count means days
            // for a date and seconds for a date and time.
            const qint64 k = by.truncate(0).toInt64() * (minus ? -1 : 1);
            if (d.isDate()) {
                // An invalid date stays as it is; only a valid one pushed out of range is an
                // overflow.
                if (!d.date().isValid())
                    return d;
                QDate r = d.date().addDays(k);
                if (!r.isValid())
                    return fail(ExprError::Code::Overflow, QStringLiteral("Datum je izvan raspona."), pos);
                return Value(r);
            }
            if (!d.dateTime().isValid())
                return d;
            QDateTime r = d.dateTime().addSecs(k);
            if (!r.isValid())
                return fail(ExprError::Code::Overflow, QStringLiteral("Datum je izvan raspona."), pos);
            return Value(r);
        };
        if (n.kind == Kind::Add) {
            if (isDateKind(a) && b.isNumber())
                return shift(a, b.number(), false);
            // Adding works in either order, but a number minus a date has no branch and is a kind
            // error.
            if (a.isNumber() && isDateKind(b))
                return shift(b, a.number(), false);
        }
        if (n.kind == Kind::Sub) {
            if (isDateKind(a) && b.isNumber())
                return shift(a, b.number(), true);
            if (a.isDate() && b.isDate()) {
                // A difference with an invalid date is 0, not empty and not an error.
                if (!a.date().isValid() || !b.date().isValid())
                    return Value(0);
                // Counted from the right operand to the left: 10 March minus 1 March is 9, the
                // reverse -9.
                return Value(b.date().daysTo(a.date()));
            }
            // With a time on at least one side the difference is in seconds, not days.
            if (isDateKind(a) && isDateKind(b)) {
                if (!a.dateTime().isValid() || !b.dateTime().isValid())
                    return Value(0);
                return Value(b.dateTime().secsTo(a.dateTime()));
            }
        }
    } catch (const std::exception&) {
        return fail(ExprError::Code::Overflow, QStringLiteral("Broj je izvan raspona."), pos);
    }
    return kindError(n.kind, a, b, pos);
}

} // namespace framework
