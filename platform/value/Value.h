#pragma once
// A typed value of a field, a variable or an expression.

#include "platform/value/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

namespace platform {

enum class ValueKind { Empty, Text, Number, Date, DateTime, Logical };

class Value {
public:
    Value() = default;
    Value(const QString& s) : v_(s) {}
    Value(QString&& s) : v_(std::move(s)) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    Value(const char16_t* s) : v_(QString::fromUtf16(s)) {}
    Value(const Decimal& d) : v_(d) {}
    Value(int n) : v_(Decimal(n)) {}
    Value(long long n) : v_(Decimal(n)) {}
    Value(const QDate& d) : v_(d) {}
    Value(const QDateTime& d) : v_(d) {}
    Value(bool b) : v_(b) {}

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool isEmptyKind() const { return v_.index() == 0; }
    bool isText() const { return kind() == ValueKind::Text; }
    bool isNumber() const { return kind() == ValueKind::Number; }
    bool isDate() const { return kind() == ValueKind::Date; }
    bool isDateTime() const { return kind() == ValueKind::DateTime; }
    bool isLogical() const { return kind() == ValueKind::Logical; }

    // Accessors give the kind's empty value when the value is of another kind.
    QString text() const;
    // The text without a copy (an empty text for other kinds); valid while the value is.
    const QString& textRef() const;
    Decimal number() const;
    QDate date() const;
    QDateTime dateTime() const;
    bool logical() const;

    // True for the empty value of its kind: blank text, 0, empty date, false, no value.
    bool isBlank() const;

    // Exact equality of kind and value (text compared as is).
    friend bool operator==(const Value& a, const Value& b);

    static const char* kindName(ValueKind k);

private:
    std::variant<std::monostate, QString, Decimal, QDate, QDateTime, bool> v_;
};

} // namespace platform
