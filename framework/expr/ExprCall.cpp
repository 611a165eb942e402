/*
 * Fetches a function's arguments on demand and unpacks them into the type the function wants. The
 * typed readers go through arg() into the evaluator and report trouble there, so after a false
 * only failed() tells an error from an empty argument. Nothing is kept between requests: asking
 * twice for an argument evaluates it twice and charges its steps twice.
 */
#include "framework/expr/ExprCall.h"

namespace framework {

using platform::Value;

Value ExprCall::arg(int i)
{
    // An index past the last argument gives the empty value without an error, so an optional
    // argument left out reads like an empty one.
    if (i < 0 || i >= count() || ev_.failed())
        return Value();
    return ev_.eval(node_.args[size_t(i)]);
}

Value ExprCall::argumentError()
{
    return ev_.fail(ExprError::Code::Argument, QStringLiteral("Neispravan argument funkcije %1.").arg(node_.name),
                    node_.position);
}

Value ExprCall::kindError(int i, const Value& v)
{
    return ev_.fail(ExprError::Code::Kind,
                    QStringLiteral("Argument %1 funkcije %2 ne smije biti vrste %3.")
                        .arg(i + 1)
                        .arg(node_.name, QString::fromUtf8(Value::kindName(v.kind()))),
                    node_.position);
}

bool ExprCall::text(int i, QString* out)
{
    Value v = arg(i);
    if (failed() || v.isEmptyKind())
        return false;
    if (!v.isText()) {
        kindError(i, v);
        return false;
    }
    *out = v.text();
    return true;
}

bool ExprCall::number(int i, platform::Decimal* out)
{
    Value v = arg(i);
    if (failed() || v.isEmptyKind())
        return false;
    if (!v.isNumber()) {
        kindError(i, v);
        return false;
    }
    *out = v.number();
    return true;
}

bool ExprCall::whole(int i, qint64* out)
{
    platform::Decimal d;
    if (!number(i, &d))
        return false;
    // The range is tested on the decimal, before toInt64() narrows it; the two limits themselves
    // still pass.
    const platform::Decimal t = d.truncate(0);
    // far beyond any length or count a function takes
    if (t > platform::Decimal(1'000'000'000'000LL) || t < platform::Decimal(-1'000'000'000'000LL)) {
        argumentError();
        return false;
    }
    *out = t.toInt64();
    return true;
}

bool ExprCall::date(int i, QDate* out)
{
    Value v = arg(i);
    if (failed() || v.isEmptyKind())
        return false;
    // Both kinds pass, and the time of a date and time is dropped.
    if (!v.isDate() && !v.isDateTime()) {
        kindError(i, v);
        return false;
    }
    *out = v.date();
    return true;
}

bool ExprCall::logical(int i, bool* out)
{
    Value v = arg(i);
    if (failed() || v.isEmptyKind())
        return false;
    if (!v.isLogical()) {
        kindError(i, v);
        return false;
    }
    *out = v.logical();
    return true;
}

} // namespace framework
