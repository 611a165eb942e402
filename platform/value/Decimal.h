#pragma once
// Exact decimal number: a 128-bit integer mantissa and a decimal scale.
// Amounts, rates and quantities are always Decimal; binary floating point is
// never used for stored or summed values.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace platform {

class DecimalOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

class Decimal {
public:
    using int128 = __int128;
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    constexpr Decimal(int v) : m_(v), s_(0) {}
    constexpr Decimal(long v) : m_(v), s_(0) {}
    constexpr Decimal(long long v) : m_(v), s_(0) {}

    static Decimal fromMantissa(int128 mantissa, int scale);
    static Decimal fromScaled(std::int64_t scaled, int decimals) { return fromMantissa(scaled, decimals); }

    // Parses "-1234.5", "1.234,56" (with the given marks). Leading/trailing blanks allowed.
    // Returns nullopt when the text is not a number.
    static std::optional<Decimal> parse(QStringView text, QChar point = u'.', QChar thousands = QChar());
    // Reads the number at the start of text (0 when there is none), like reading a memo part.
    static Decimal parseLeading(QStringView text, QChar point = u'.');

    int128 mantissa() const { return m_; }
    int scale() const { return s_; }

    bool isZero() const { return m_ == 0; }
    int sign() const { return m_ < 0 ? -1 : (m_ > 0 ? 1 : 0); }
    Decimal abs() const { return m_ < 0 ? Decimal::fromMantissa(-m_, s_) : *this; }

    // Half away from zero to the given number of decimals (may be negative: tens, hundreds).
    Decimal round(int decimals) const;
    Decimal truncate(int decimals) const;
    // Removes trailing fractional zeros.
    Decimal normalized() const;
    // Digits before the decimal point (0 for |x| < 1).
    int integerDigits() const;

    // Mantissa at exactly `decimals` after rounding; throws DecimalOverflow outside int64.
    std::int64_t toScaled(int decimals) const;
    std::int64_t toInt64() const { return toScaled(0); }
    double toDouble() const;

    // Plain text: '-' and digits with `decimals` places (-1: as many as the value has).
    QString toString(int decimals = -1, QChar point = u'.', QChar thousands = QChar()) const;

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // Division rounds to MaxScale decimals (half away from zero); throws std::domain_error on 0.
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    Decimal operator-() const { return fromMantissa(-m_, s_); }
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
    Decimal& operator/=(const Decimal& o) { return *this = *this / o; }

    friend int compare(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend auto operator<=>(const Decimal& a, const Decimal& b) { return compare(a, b) <=> 0; }

private:
    int128 m_ = 0;
    int s_ = 0;
};

int compare(const Decimal& a, const Decimal& b);

} // namespace platform
