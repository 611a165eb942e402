/*
 * Turns a row's key into a position from 0 to 1, and a position back into a key to read from, by
 * arithmetic on the two end rows alone. The constructor picks the first key field in which the
 * ends differ and keeps both ends as numbers in lo_ and hi_; fraction() and bound() interpolate
 * between them in opposite directions. number() and valueAt() must stay rough inverses for each
 * type, or a position would lead to the wrong stretch of rows.
 */
#include "platform/db/internal/KeyScale.h"

#include "platform/db/FieldCodec.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Texts and the row id as the scale spreads them never reach this far.
constexpr double Largest = 9.0e15;

} // namespace

KeyScale::KeyScale(const TableDef& def, const QList<int>& keyFields, const CursorImpl::Row& first,
                   const CursorImpl::Row& last)
    : def_(def), keyFields_(keyFields), firstValues_(first.values)
{
    for (int k = 0; k < keyFields.size(); ++k) {
        const FieldDef& f = def.fields[keyFields[k]];
        if (FieldCodec::compare(f, first.values[keyFields[k]], last.values[keyFields[k]]) != 0) {
            level_ = k;
            break;
        }
    }
    // No key field differs, so the row ids are spread instead. An appended last row has a negative
    // id, which collapses the range to lo_, and fraction() then gives 0 throughout.
    if (level_ < 0) {
        lo_ = first.rid > 0 ? double(first.rid) : 1.0;
        hi_ = last.rid > 0 ? double(last.rid) : lo_;
        return;
    }
    const int field = keyFields[level_];
    const FieldDef& f = def.fields[field];
    type_ = f.type;
    if (f.isText()) {
        const QString a = FieldCodec::rightTrimmed(first.values[field].text()), b = FieldCodec::rightTrimmed(last.values[field].text());
        qsizetype p = 0;
        while (p < a.size() && p < b.size() && a[p] == b[p])
            ++p;
        prefix_ = a.left(p);
        char16_t lo = 0xFFFF, hi = 0;
        for (const QString* s : {&a, &b})
            for (qsizetype i = p; i < s->size(); ++i) {
                lo = std::min(lo, (*s)[i].unicode());
                hi = std::max(hi, (*s)[i].unicode());
            }
        if (lo > hi)
            lo = hi = u' ';
        // For the ends Adams and Axel the prefix is A and the remaining characters run from a to
        // x, so base_ is 23 + 2 = 25. At about 4.64 bits a digit, 50 bits give 10 digits, which
        // stays within the 53-bit precision of a double.
        base0_ = lo;
        base_ = int(hi - lo) + 2; // digit 0: the text ends
        digits_ = std::max(1, int(50.0 / std::log2(double(base_))));
    }
    lo_ = number(first.values[field]);
    hi_ = number(last.values[field]);
}

double KeyScale::ridNumber(qint64 rid) const
{
    return rid > 0 ? double(rid) : hi_; // appended rows stand at the end
}

double KeyScale::number(const Value& v) const
{
    switch (type_) {
    case FieldType::Character:
    case FieldType::Memo: {
        const QString t = FieldCodec::rightTrimmed(v.text());
        // A text that sorts outside the prefix goes to 0 or 1 at once, because its digits would be
        // counted from a position that means nothing for it.
        const int c = QStringView(t).left(prefix_.size()).compare(prefix_);
        if (c < 0)
            return 0;
        if (c > 0)
            return 1;
        double n = 0, scale = 1;
        for (int i = 0; i < digits_; ++i) {
            scale /= base_;
            const qsizetype at = prefix_.size() + i;
            if (at >= t.size())
                break;
            const int d = std::clamp(int(t[at].unicode()) - int(base0_) + 1, 1, base_ - 1);
            n += d * scale;
        }
        return n;
    }
    case FieldType::Numeric:
    case FieldType::Integer: return v.number().toDouble();
    case FieldType::Date: return v.date().isValid() ? double(v.date().toJulianDay()) : 0.0;
    case FieldType::DateTime: return v.dateTime().isValid() ? double(v.dateTime().toMSecsSinceEpoch()) : 0.0;
    case FieldType::Logical: return v.logical() ? 1 : 0;
    }
    return 0;
}

Value KeyScale::valueAt(double n) const
{
    const FieldDef& f = def_.fields[keyFields_[level_]];
    switch (type_) {
    case FieldType::Character:
    case FieldType::Memo: {
        QString s = prefix_;
        double x = std::clamp(n, 0.0, 1.0);
        for (int i = 0; i < digits_; ++i) {
            x *= base_;
            const int d = std::clamp(int(std::floor(x)), 0, base_ - 1);
            x -= d;
            if (d == 0)
                break;
            char16_t ch = char16_t(base0_ + d - 1);
            // A code unit from the surrogate range would be half of a pair and make invalid text,
            // so the last character before that range is used.
            if (ch >= 0xD800 && ch <= 0xDFFF)
                ch = 0xD7FF;
            s += QChar(ch);
        }
        return s;
    }
    case FieldType::Numeric:
    case FieldType::Integer: {
        const int d = f.type == FieldType::Numeric ? f.decimals : 0;
        // Clamping comes before rounding because llround has no defined result beyond its integer
        // range. With two decimals, 12.344 becomes 1234.4, then 1234, then 12.34.
        const double scaled = std::clamp(n * std::pow(10.0, d), -Largest, Largest);
        return Decimal::fromScaled(std::llround(scaled), d);
    }
    case FieldType::Date: {
        const QDate day = QDate::fromJulianDay(std::llround(n));
        return day.isValid() ? day : QDate();
    }
    case FieldType::DateTime:
        return QDateTime::fromMSecsSinceEpoch(std::llround(std::clamp(n, 0.0, Largest)), Qt::UTC);
    case FieldType::Logical: return n >= 0.5;
    }
    return Value();
}

double KeyScale::fraction(const QList<Value>& values, qint64 rid) const
{
    const double n = level_ < 0 ? ridNumber(rid) : number(values[keyFields_[level_]]);
    if (hi_ == lo_)
        return 0;
    // A descending order has lo_ above hi_ and still works: with the ends 100 and 20, the value 40
    // gives -60 / -80 = 0.75.
    return std::clamp((n - lo_) / (hi_ - lo_), 0.0, 1.0);
}

CursorImpl::Bound KeyScale::bound(double fraction) const
{
    const double n = lo_ + std::clamp(fraction, 0.0, 1.0) * (hi_ - lo_);
    CursorImpl::Bound b;
    b.inclusive = true;
    if (level_ < 0) {
        for (int f : keyFields_)
            b.key.append(firstValues_[f]);
        b.rid = std::max<qint64>(1, std::llround(std::min(n, Largest)));
        return b;
    }
    // The fields after the spread one are left out, so the inclusive bound takes in rows with this
    // value whatever the rest of their key holds.
    for (int k = 0; k < level_; ++k)
        b.key.append(firstValues_[keyFields_[k]]);
    b.key.append(valueAt(n));
    return b;
}

} // namespace platform
