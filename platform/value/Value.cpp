/*
 * Reads a value that holds one of several kinds, and compares and names those kinds. Each accessor
 * looks for its own type in v_ and otherwise returns a neutral result (empty text, 0, an invalid
 * date, false), so a wrong kind gives no error. Only date and dateTime convert, and only into each
 * other. Check kind() first where a missing value must be told from a real zero or false.
 */
#include "platform/value/Value.h"

namespace platform {

QString Value::text() const
{
    if (auto p = std::get_if<QString>(&v_))
        return *p;
    return QString();
}

const QString& Value::textRef() const
{
    // The fallback is static so that the returned reference stays valid; a reference to held text
    // lasts only while this value lives unchanged.
    static const QString none;
    if (auto p = std::get_if<QString>(&v_))
        return *p;
    return none;
}

Decimal Value::number() const
{
    if (auto p = std::get_if<Decimal>(&v_))
        return *p;
    return Decimal();
}

QDate Value::date() const
{
    if (auto p = std::get_if<QDate>(&v_))
        return *p;
    if (auto p = std::get_if<QDateTime>(&v_))
        return p->date();
    return QDate();
}

QDateTime Value::dateTime() const
{
    if (auto p = std::get_if<QDateTime>(&v_))
        return *p;
    // The first moment of the day in local time, which need not be 00:00 where a clock change
    // skips midnight.
    if (auto p = std::get_if<QDate>(&v_))
        return p->isValid() ? p->startOfDay() : QDateTime();
    return QDateTime();
}

bool Value::logical() const
{
    if (auto p = std::get_if<bool>(&v_))
        return *p;
    return false;
}

bool Value::isBlank() const
{
    switch (kind()) {
    case ValueKind::Empty: return true;
    case ValueKind::Text: return text().trimmed().isEmpty();
    // Zero counts as blank, as does false below.
    case ValueKind::Number: return number().isZero();
    case ValueKind::Date: return !date().isValid();
    case ValueKind::DateTime: return !dateTime().isValid();
    case ValueKind::Logical: return !logical();
    }
    return true;
}

bool operator==(const Value& a, const Value& b)
{
    // Nothing is converted before comparing, so a date never equals a date-time at its midnight,
    // nor Empty an empty text.
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case ValueKind::Empty: return true;
    case ValueKind::Text: return a.text() == b.text();
    case ValueKind::Number: return a.number() == b.number();
    case ValueKind::Date: return a.date() == b.date();
    case ValueKind::DateTime: {
        // wall-clock values: the same date and time whatever zone they were made in
        QDateTime x = a.dateTime(), y = b.dateTime();
        return x.isValid() == y.isValid() && (!x.isValid() || (x.date() == y.date() && x.time() == y.time()));
    }
    case ValueKind::Logical: return a.logical() == b.logical();
    }
    return false;
}

const char* Value::kindName(ValueKind k)
{
    switch (k) {
    case ValueKind::Empty: return "prazno";
    case ValueKind::Text: return "tekst";
    case ValueKind::Number: return "broj";
    case ValueKind::Date: return "datum";
    case ValueKind::DateTime: return "datum i vrijeme";
    case ValueKind::Logical: return "logička vrijednost";
    }
    return "";
}

} // namespace platform
