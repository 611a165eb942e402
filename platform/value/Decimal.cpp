/*
 * Computes with exact decimals held as an integer m_ and a scale s_, the value being m_ / 10^s_,
 * so 12.50 is 1250 with scale 2. Parsing, rounding and arithmetic build their results through
 * fromMantissa, which brings the scale into 0 to MaxScale. Trailing zeros may stay in a value, so
 * 1.5 and 1.50 are stored differently yet compare equal. Sums and products of mantissas go through
 * overflow checks that throw DecimalOverflow instead of wrapping.
 */
#include "platform/value/Decimal.h"

#include <QVarLengthArray>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

using int128 = Decimal::int128;

// The loop has no overflow check, so n must not exceed MaxPow; scaleUp, round and truncate test
// this before they call it.
constexpr int128 pow10(int n)
{
    int128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

// 10^38 still fits; int128 max is about 1.7e38.
constexpr int MaxPow = 38;

int128 mulChecked(int128 a, int128 b)
{
    int128 r;
    if (__builtin_mul_overflow(a, b, &r))
        throw DecimalOverflow("Broj je prevelik.");
    return r;
}

int128 addChecked(int128 a, int128 b)
{
    int128 r;
    if (__builtin_add_overflow(a, b, &r))
        throw DecimalOverflow("Broj je prevelik.");
    return r;
}

// Divides and rounds half away from zero.
int128 divRound(int128 n, int128 d)
{
    // Integer division cuts toward zero, so a large enough remainder moves q one step away from
    // zero. The direction comes from the operands because q may be 0 and carry no sign: -1 / 2
    // gives q = 0, r = -1 and ends as -1.
    int128 q = n / d;
    int128 r = n % d;
    if (r != 0) {
        int128 ar = r < 0 ? -r : r;
        int128 ad = d < 0 ? -d : d;
        if (ar >= ad - ar) // 2*|r| >= |d| without overflow
            q += ((n < 0) != (d < 0)) ? -1 : 1;
    }
    return q;
}

int128 scaleUp(int128 m, int by)
{
    // A negative step leaves the mantissa as it is; this helper never scales down.
    if (by <= 0)
        return m;
    if (by > MaxPow)
        throw DecimalOverflow("Broj je prevelik.");
    return mulChecked(m, pow10(by));
}

} // namespace

Decimal Decimal::fromMantissa(int128 mantissa, int scale)
{
    Decimal d;
    if (scale < 0) {
        d.m_ = scaleUp(mantissa, -scale);
        d.s_ = 0;
    } else if (scale > MaxScale) {
        // Too many decimals are rounded, not cut: mantissa 12350 at scale 20 becomes 12350 / 100 =
        // 123.5, stored as 124 at scale 18.
        d.m_ = divRound(mantissa, pow10(scale - MaxScale));
        d.s_ = MaxScale;
    } else {
        d.m_ = mantissa;
        d.s_ = scale;
    }
    return d;
}

// Accepts ".5" and "5." but not a lone point or sign, since at least one digit is required. A
// number too large for the mantissa throws DecimalOverflow rather than returning nullopt.
std::optional<Decimal> Decimal::parse(QStringView text, QChar point, QChar thousands)
{
    qsizetype i = 0, n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    while (n > i && text[n - 1].isSpace())
        --n;
    if (i == n)
        return std::nullopt;
    bool neg = false;
    if (text[i] == u'-' || text[i] == u'+') {
        neg = text[i] == u'-';
        ++i;
        while (i < n && text[i].isSpace())
            ++i;
    }
    int128 m = 0;
    int scale = 0;
    bool digits = false, inFrac = false;
    for (; i < n; ++i) {
        QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            if (inFrac && scale >= MaxScale)
                continue; // extra decimals dropped (truncated)
            m = addChecked(mulChecked(m, 10), c.unicode() - u'0');
            if (inFrac)
                ++scale;
            digits = true;
        } else if (c == point && !inFrac) {
            inFrac = true;
        } else if (!thousands.isNull() && c == thousands && !inFrac) {
            // Marks are skipped wherever they stand before the point; group sizes are not checked,
            // so with '.' as the mark "1.23" reads as 123.
            continue;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return fromMantissa(neg ? -m : m, scale);
}

// Cuts out the longest prefix of sign, digits and one point, then leaves the decision to parse:
// "12.50 kg" gives 12.50, "-x" gives 0. No thousands mark is known here, so "1,234" stops at the
// comma and gives 1.
Decimal Decimal::parseLeading(QStringView text, QChar point)
{
    qsizetype i = 0, n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    qsizetype start = i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool seenPoint = false;
    while (i < n) {
        QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            ++i;
        } else if (c == point && !seenPoint) {
            seenPoint = true;
            ++i;
        } else {
            break;
        }
    }
    auto r = parse(text.mid(start, i - start), point);
    return r ? *r : Decimal();
}

// Never pads: 2.5 rounded to 4 decimals keeps scale 1. With negative decimals, 1250 rounded to -2
// gives 1250 / 100 = 13 after rounding, and fromMantissa turns that back into 1300.
Decimal Decimal::round(int decimals) const
{
    if (decimals >= s_)
        return *this;
    int drop = s_ - decimals;
    // A mantissa is below 1.8e38, less than half of 10^39, so the rounded result is zero anyway
    // and pow10 is kept within its range.
    if (drop > MaxPow)
        return Decimal();
    int128 q = divRound(m_, pow10(drop));
    return fromMantissa(q, decimals);
}

Decimal Decimal::truncate(int decimals) const
{
    if (decimals >= s_)
        return *this;
    int drop = s_ - decimals;
    if (drop > MaxPow)
        return Decimal();
    return fromMantissa(m_ / pow10(drop), decimals);
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    // Stops at scale 0, so the zeros of a whole number such as 100 stay.
    while (d.s_ > 0 && d.m_ % 10 == 0) {
        d.m_ /= 10;
        --d.s_;
    }
    return d;
}

int Decimal::integerDigits() const
{
    int128 ip = m_ / pow10(s_);
    if (ip < 0)
        ip = -ip;
    int n = 0;
    while (ip != 0) {
        ip /= 10;
        ++n;
    }
    return n;
}

std::int64_t Decimal::toScaled(int decimals) const
{
    Decimal r = round(decimals);
    // round may return fewer decimals than asked for, so the rest is filled here: 12.5 at two
    // decimals goes from 125 to 1250.
    int128 m = scaleUp(r.m_, decimals - r.s_);
    if (m > std::numeric_limits<std::int64_t>::max() || m < std::numeric_limits<std::int64_t>::min())
        throw DecimalOverflow("Broj je prevelik.");
    return static_cast<std::int64_t>(m);
}

double Decimal::toDouble() const
{
    return static_cast<double>(m_) / static_cast<double>(pow10(s_));
}

QString Decimal::toString(int decimals, QChar point, QChar thousands) const
{
    Decimal v = decimals < 0 ? *this : round(decimals);
    int scale = decimals < 0 ? v.s_ : decimals;
    int128 m = scaleUp(v.m_, scale - v.s_);
    const bool neg = m < 0;
    // Negating as unsigned also works for the smallest int128, whose positive counterpart does not
    // fit the signed type.
    unsigned __int128 u = neg ? -static_cast<unsigned __int128>(m) : static_cast<unsigned __int128>(m);
    // digits, least significant first; 64-bit steps once the rest fits
    QVarLengthArray<char16_t, 48> digits;
    while (u > std::numeric_limits<std::uint64_t>::max()) {
        digits.append(char16_t(u'0' + int(u % 10)));
        u /= 10;
    }
    std::uint64_t w = static_cast<std::uint64_t>(u);
    do {
        digits.append(char16_t(u'0' + int(w % 10)));
        w /= 10;
    } while (w != 0);
    // Guarantees a digit before the point: 0.05 has only the digit 5 at scale 2 and is padded to
    // 005, printed as 0.05.
    while (digits.size() <= scale)
        digits.append(u'0');
    QVarLengthArray<char16_t, 72> out;
    if (neg && v.m_ != 0)
        out.append(u'-');
    for (qsizetype k = digits.size() - 1; k >= 0; --k) {
        qsizetype pos = k - scale; // position within the integer part, 0 = units
        out.append(digits[k]);
        if (pos > 0 && !thousands.isNull() && pos % 3 == 0)
            out.append(thousands.unicode());
        if (k == scale && scale > 0)
            out.append(point.unicode());
    }
    return QString(reinterpret_cast<const QChar*>(out.constData()), out.size());
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    // The larger scale is used so that no decimals are lost: 1.5 + 0.25 becomes 150 + 25 at scale
    // 2.
    int s = std::max(a.s_, b.s_);
    return Decimal::fromMantissa(addChecked(scaleUp(a.m_, s - a.s_), scaleUp(b.m_, s - b.s_)), s);
}

Decimal operator-(const Decimal& a, const Decimal& b)
{
    return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    int128 r;
    if (!__builtin_mul_overflow(a.m_, b.m_, &r))
        return Decimal::fromMantissa(r, a.s_ + b.s_);
    // Dropping trailing zeros shrinks the mantissas, so a product that overflowed above may still
    // fit; only if it does not is DecimalOverflow thrown.
    Decimal na = a.normalized(), nb = b.normalized();
    return Decimal::fromMantissa(mulChecked(na.m_, nb.m_), na.s_ + nb.s_);
}

Decimal operator/(const Decimal& a, const Decimal& b)
{
    if (b.m_ == 0)
        throw std::domain_error("Dijeljenje s nulom.");
    // a.m/10^sa / (b.m/10^sb) = a.m * 10^(sb - sa + k) / b.m / 10^k, with k = MaxScale
    Decimal na = a.normalized(), nb = b.normalized();
    int shift = nb.s_ - na.s_ + Decimal::MaxScale;
    int128 num = na.m_;
    int128 den = nb.m_;
    if (shift >= 0) {
        int128 qi = num / den;
        int128 ri = num % den;
        int128 res = qi;
        // Long division, one decimal per turn, so num * 10^shift is never formed as a whole. For 2
        // / 3 each of the 18 turns yields 6 and leaves 2, and the final rounding makes the last
        // digit 7.
        for (int i = 0; i < shift; ++i) {
            ri = mulChecked(ri, 10);
            res = addChecked(mulChecked(res, 10), ri / den);
            ri %= den;
        }
        // round on the remainder
        int128 ar = ri < 0 ? -ri : ri, ad = den < 0 ? -den : den;
        if (ri != 0 && ar >= ad - ar)
            res += ((ri < 0) != (den < 0)) ? -1 : 1;
        return Decimal::fromMantissa(res, Decimal::MaxScale).normalized();
    }
    int128 scaledDen = scaleUp(den, -shift);
    return Decimal::fromMantissa(divRound(num, scaledDen), Decimal::MaxScale).normalized();
}

int compare(const Decimal& a, const Decimal& b)
{
    if (a.s_ == b.s_)
        return a.m_ < b.m_ ? -1 : (a.m_ > b.m_ ? 1 : 0);
    // Different signs settle the order without scaling, which could overflow.
    int sa = a.sign(), sb = b.sign();
    if (sa != sb)
        return sa < sb ? -1 : 1;
    int s = std::max(a.s_, b.s_);
    int128 x, y;
    if (__builtin_mul_overflow(a.m_, pow10(s - a.s_), &x) || __builtin_mul_overflow(b.m_, pow10(s - b.s_), &y)) {
        Decimal d = a - b;
        return d.sign();
    }
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace platform
