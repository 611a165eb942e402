#include "platform/db/FieldCodec.h"

#include <algorithm>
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

// Cut to width code units, never between the two halves of a surrogate pair.
QString cutToWidth(const QString& s, int width)
{
    if (s.size() <= width)
        return s.leftJustified(width, u' ');
    qsizetype n = width;
    if (n > 0 && s[n - 1].isHighSurrogate())
        --n;
    return s.left(n).leftJustified(width, u' ');
}

// Units remapped so that comparing them orders as code points (as SQL orders UTF-8).
inline char16_t codePointOrder(char16_t u)
{
    if (u >= 0xE000)
        return char16_t(u - 0x800);
    if (u >= 0xD800)
        return char16_t(u + 0x2000);
    return u;
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x != y)
            return codePointOrder(x) < codePointOrder(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

EngineError mismatch(const FieldDef& f, const Value& v)
{
    return {EngineError::Code::BadValue,
            QStringLiteral("Polje %1 (%2) ne prima vrijednost vrste \"%3\".")
                .arg(f.name.toUpper()).arg(f.typeLetter()).arg(QString::fromUtf8(Value::kindName(v.kind())))};
}

} // namespace

bool FieldCodec::isValidText(QStringView s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isNull())
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 >= s.size() || !s[i + 1].isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

std::optional<EngineError> FieldCodec::textRefusal(const FieldDef& f, QStringView s)
{
    auto refuse = [&](const QString& what) {
        return EngineError{EngineError::Code::BadValue,
                           QStringLiteral("Polje %1 sadrži %2; vrijednost nije upisana.").arg(f.name.toUpper(), what)};
    };
    if (s.contains(QChar(0)))
        return refuse(QStringLiteral("nedopušteni znak NUL (kôd 0)"));
    if (!isValidText(s))
        return refuse(QStringLiteral("neispravan znak (nepotpun par UTF-16)"));
    // not characters: SQLite would give them back as U+FFFD
    if (s.contains(QChar(0xFFFE)) || s.contains(QChar(0xFFFF)))
        return refuse(QStringLiteral("nedopušteni znak (U+FFFE ili U+FFFF)"));
    // read back, it would be taken for a byte order mark and dropped
    if (s.startsWith(QChar(0xFEFF)))
        return refuse(QStringLiteral("na početku nevidljivi znak U+FEFF (oznaku redoslijeda bajtova)"));
    return std::nullopt;
}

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
        if (auto refused = textRefusal(f, v.text()))
            return fail(*refused);
        return Value(cutToWidth(v.text(), f.width));
    case FieldType::Memo:
        if (!v.isText())
            return fail(mismatch(f, v));
        if (auto refused = textRefusal(f, v.text()))
            return fail(*refused);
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

QString FieldCodec::rightTrimmed(const QString& s)
{
    return rtrim(s);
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
    case FieldType::Character: return Value(cutToWidth(v.toString(), f.width));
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
        return compareCodePoints(rtrim(a.text()), rtrim(b.text()));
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
