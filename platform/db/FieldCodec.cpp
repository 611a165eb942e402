#include "platform/db/FieldCodec.h"

#include <limits>

namespace platform {

namespace {

QString rtrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return n == s.size() ? s : s.left(n);
}

EngineError mismatch(const FieldDef& f, const Value& v)
{
    return {EngineError::Code::BadValue,
            QStringLiteral("Polje %1 (%2) ne prima vrijednost vrste \"%3\".")
                .arg(f.name.toUpper()).arg(f.typeLetter()).arg(QString::fromUtf8(Value::kindName(v.kind())))};
}

} // namespace

std::optional<Value> FieldCodec::assign(const FieldDef& f, const Value& v, EngineError* error)
{
    if (v.isEmptyKind())
        return f.emptyValue();
    auto fail = [&](EngineError e) -> std::optional<Value> {
        if (error)
            *error = std::move(e);
        return std::nullopt;
    };
    switch (f.type) {
    case FieldType::Character:
        if (!v.isText())
            return fail(mismatch(f, v));
        {
            QString s = v.text();
            s.replace(QChar(0), u' ');
            if (s.size() >= f.width)
                return Value(s.left(f.width));
            return Value(s.leftJustified(f.width, u' '));
        }
    case FieldType::Memo:
        if (!v.isText())
            return fail(mismatch(f, v));
        return v;
    case FieldType::Numeric:
    case FieldType::Integer: {
        if (!v.isNumber())
            return fail(mismatch(f, v));
        int d = f.type == FieldType::Numeric ? f.decimals : 0;
        Decimal n = v.number().round(d);
        int len = n.integerDigits() + (d > 0 ? d + 1 : 0) + (n.sign() < 0 ? 1 : 0);
        int width = f.type == FieldType::Numeric ? f.width : 18;
        // 19 digits may still lie beyond the 64-bit integer the value is kept in
        const bool beyond = n.integerDigits() + d > 18 &&
                            n.abs() > Decimal::fromMantissa(std::numeric_limits<std::int64_t>::max(), d);
        if (len > width || beyond)
            return fail({EngineError::Code::ValueTooWide,
                         QStringLiteral("Vrijednost %1 je preširoka za polje %2 (N(%3,%4)).")
                             .arg(n.toString(d, u',')).arg(f.name.toUpper()).arg(f.width).arg(f.decimals)});
        return Value(Decimal::fromMantissa(n.toScaled(d), d));
    }
    case FieldType::Date:
        if (v.isDate())
            return v;
        if (v.isDateTime())
            return Value(v.date());
        return fail(mismatch(f, v));
    case FieldType::DateTime:
        if (v.isDateTime() || v.isDate()) {
            // wall-clock time of the workstation, kept without a time zone
            QDateTime t = v.dateTime();
            if (t.isValid())
                t = QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()), Qt::UTC);
            return Value(t);
        }
        return fail(mismatch(f, v));
    case FieldType::Logical:
        if (!v.isLogical())
            return fail(mismatch(f, v));
        return v;
    }
    return fail(mismatch(f, v));
}

QVariant FieldCodec::toSql(const FieldDef& f, const Value& v)
{
    switch (f.type) {
    case FieldType::Character: return rtrim(v.text());
    case FieldType::Memo: return v.text();
    case FieldType::Numeric: return QVariant::fromValue<qlonglong>(v.number().toScaled(f.decimals));
    case FieldType::Integer: return QVariant::fromValue<qlonglong>(v.number().toScaled(0));
    case FieldType::Date: {
        QDate d = v.date();
        return QVariant::fromValue<qlonglong>(d.isValid() ? d.year() * 10000 + d.month() * 100 + d.day() : 0);
    }
    case FieldType::DateTime: {
        QDateTime t = v.dateTime();
        if (!t.isValid())
            return QVariant::fromValue<qlonglong>(0);
        QDate d = t.date();
        QTime tm = t.time();
        qlonglong n = (qlonglong(d.year()) * 10000 + d.month() * 100 + d.day()) * 1000000 + tm.hour() * 10000 + tm.minute() * 100 + tm.second();
        return QVariant::fromValue<qlonglong>(n);
    }
    case FieldType::Logical: return QVariant::fromValue<qlonglong>(v.logical() ? 1 : 0);
    }
    return QVariant();
}

Value FieldCodec::fromSql(const FieldDef& f, const QVariant& v)
{
    switch (f.type) {
    case FieldType::Character: {
        QString s = v.toString();
        if (s.size() >= f.width)
            return Value(s.left(f.width));
        return Value(s.leftJustified(f.width, u' '));
    }
    case FieldType::Memo: return v.toString();
    case FieldType::Numeric: return Decimal::fromScaled(v.toLongLong(), f.decimals);
    case FieldType::Integer: return Decimal(v.toLongLong());
    case FieldType::Date: {
        qlonglong n = v.toLongLong();
        if (n <= 0)
            return QDate();
        return QDate(int(n / 10000), int(n / 100 % 100), int(n % 100));
    }
    case FieldType::DateTime: {
        qlonglong n = v.toLongLong();
        if (n <= 0)
            return QDateTime();
        qlonglong d = n / 1000000, t = n % 1000000;
        return QDateTime(QDate(int(d / 10000), int(d / 100 % 100), int(d % 100)),
                         QTime(int(t / 10000), int(t / 100 % 100), int(t % 100)), Qt::UTC);
    }
    case FieldType::Logical: return v.toLongLong() != 0;
    }
    return Value();
}

int FieldCodec::compare(const FieldDef& f, const Value& a, const Value& b)
{
    switch (f.type) {
    case FieldType::Character:
    case FieldType::Memo: {
        int c = rtrim(a.text()).compare(rtrim(b.text()), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case FieldType::Numeric:
    case FieldType::Integer: return platform::compare(a.number(), b.number());
    default: {
        qlonglong x = toSql(f, a).toLongLong(), y = toSql(f, b).toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    }
}

} // namespace platform
