/*
 * Pins down decimal arithmetic, rounding and text conversion, then the number and date conversions
 * of a session's settings. Operands and expected results are mostly written as text and parsed by
 * one helper, so a parsing error can surface in the arithmetic tests too. Longer tests loop over
 * small tables and name the failing case in the message.
 */
#include "platform/value/Decimal.h"
#include "platform/db/SessionSettings.h"

#include <gtest/gtest.h>

using platform::Decimal;
using platform::SessionSettings;

namespace {
// A failed parse is recorded without stopping the test, and a default Decimal stands in for the
// value.
Decimal d(const char* s)
{
    auto v = Decimal::parse(QString::fromUtf8(s));
    EXPECT_TRUE(v) << s;
    return v.value_or(Decimal());
}
} // namespace

TEST(Decimal, ArithmeticIsExact)
{
    EXPECT_EQ(d("0.10") + d("0.20"), d("0.30"));
    EXPECT_EQ(d("0.1") * 3, d("0.3"));
    // Adding 0.01 a thousand times must give exactly 10; binary floating point would drift here.
    Decimal sum;
    for (int i = 0; i < 1000; ++i)
        sum += d("0.01");
    EXPECT_EQ(sum, Decimal(10));
    // Quotients that do not end are expected to 18 decimal places with the last digit rounded, so
    // 2/3 ends in 7.
    struct { const char* a; char op; const char* b; const char* r; } cases[] = {
        {"1.005", '*', "100", "100.5"}, {"-2.5", '*', "-4", "10"}, {"7", '-', "10.25", "-3.25"},
        {"10", '/', "4", "2.5"}, {"1", '/', "3", "0.333333333333333333"}, {"2", '/', "3", "0.666666666666666667"},
        {"-1", '/', "8", "-0.125"}, {"123456789.12", '*', "7.5345", "930185177.62464"},
        {"1000", '/', "7.5345", "132.722808414626053487"},
    };
    for (const auto& c : cases) {
        // Any operator other than '*' and '/' is computed as a subtraction.
        Decimal r = c.op == '*' ? d(c.a) * d(c.b) : c.op == '/' ? d(c.a) / d(c.b) : d(c.a) - d(c.b);
        EXPECT_EQ(r, d(c.r)) << c.a << c.op << c.b << " = " << r.toString().toStdString();
    }
    EXPECT_THROW(d("1") / Decimal(0), std::domain_error);
    EXPECT_THROW(d("99999999999999999999") * d("99999999999999999999"), platform::DecimalOverflow);
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    // Negative places round left of the decimal mark (125 at -1 gives 130); more places than the
    // value has leave it unchanged.
    struct { const char* v; int places; const char* r; } cases[] = {
        {"2.345", 2, "2.35"}, {"2.344", 2, "2.34"}, {"-2.345", 2, "-2.35"}, {"0.5", 0, "1"}, {"-0.5", 0, "-1"},
        {"1.4999", 0, "1"}, {"125", -1, "130"}, {"-125", -1, "-130"}, {"2.5", 3, "2.5"}, {"0.005", 2, "0.01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d(c.v).round(c.places), d(c.r)) << c.v << " @" << c.places;
}

TEST(Decimal, TextInAndOut)
{
    EXPECT_EQ(d("1234.5").toString(2, u',', u'.'), QStringLiteral("1.234,50"));
    EXPECT_EQ(d("-1234567.891").toString(2, u',', u'.'), QStringLiteral("-1.234.567,89"));
    EXPECT_EQ(d("0.004").toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(d("-0.004").toString(2), QStringLiteral("0.00")) << "no negative zero";
    EXPECT_EQ(d("12").toString(), QStringLiteral("12"));
    // beyond 64 bits of mantissa
    EXPECT_EQ(d("-98765432109876543210.125").toString(3, u',', u'.'), QStringLiteral("-98.765.432.109.876.543.210,125"));
    EXPECT_EQ(d("18446744073709551616").toString(1), QStringLiteral("18446744073709551616.0"));
    EXPECT_EQ(Decimal::parse(u"1.234,56", u',', u'.'), d("1234.56"));
    EXPECT_EQ(Decimal::parse(u" -3,5 ", u','), d("-3.5"));
    for (const char* bad : {"", "abc", "1.2.3", "--1", "1e5", ".", "1 2"})
        EXPECT_FALSE(Decimal::parse(QString::fromUtf8(bad), u'.').has_value()) << bad;
    // Reading stops at the first character that cannot belong to the number, and text with no
    // leading number gives zero, not a refusal.
    EXPECT_EQ(Decimal::parseLeading(u"  150,50/EUR", u','), d("150.5"));
    EXPECT_EQ(Decimal::parseLeading(u"x12", u','), Decimal(0));
    EXPECT_EQ(d("123.45").toScaled(2), 12345);
    EXPECT_EQ(Decimal::fromScaled(-12345, 2), d("-123.45"));
}

TEST(SessionSettings, ConversionsFollowTheSetBlock)
{
    SessionSettings s = SessionSettings::setBlock();
    EXPECT_EQ(s.numberToText(d("1234.5"), 2), QStringLiteral("1234,50"));
    EXPECT_EQ(s.numberToDisplay(d("1234.5"), 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(s.textToNumber(u"1.234,5"), d("1234.5"));
    EXPECT_FALSE(s.textToNumber(u"12a"));
    EXPECT_EQ(s.dateToText(QDate(2026, 3, 7)), QStringLiteral("07.03.2026"));
    // A null date keeps its dots among blanks, and that blank text reads back as a null date.
    EXPECT_EQ(s.dateToText(QDate()), QStringLiteral("  .  .    "));
    EXPECT_EQ(s.textToDate(u"7.3.2026"), QDate(2026, 3, 7));
    EXPECT_EQ(s.textToDate(u"  .  .    "), QDate());
    for (const char* bad : {"31.02.2026", "1.13.2026", "xx.01.2026", "1.1", "01.01.20261"})
        EXPECT_FALSE(s.textToDate(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(s.textToDateTime(u"07.03.2026 08:09:10"), QDateTime(QDate(2026, 3, 7), QTime(8, 9, 10)));
}
