/*
 * Pins down how single values are written into the records: dates, amounts with a decimal comma,
 * right-aligned cents and text fitted to a width. The functions are called without any shared
 * state, so each table row stands alone. Rounding is half away from zero throughout, and cents()
 * is the one that can fail, with an empty optional when the number does not fit.
 */
#include "interchange/posting/PostingFormat.h"
#include "tests/interchange/posting/PostingFixture.h"

#include <gtest/gtest.h>

using interchange::PostingFormat;
using postingfixture::D;

TEST(PostingFormatTest, Dates)
{
    EXPECT_EQ(PostingFormat::date(QDate(2009, 7, 31)), QStringLiteral("20090731"));
    EXPECT_EQ(PostingFormat::date(QDate(2013, 1, 2)), QStringLiteral("20130102"));
    EXPECT_EQ(PostingFormat::date(QDate()), QStringLiteral("        "));
}

// Amounts have no thousands separator, and a negative value that rounds to zero loses its sign:
// -0.001 gives "0,00".
TEST(PostingFormatTest, AmountsWithDecimalComma)
{
    const struct {
        const char* x;
        const char* text;
    } cases[] = {
        {"12.5", "12,50"},   {"0", "0,00"},       {"-3.1", "-3,10"},    {"1234567.891", "1234567,89"},
        {"0.005", "0,01"},   {"-0.001", "0,00"},  {"9999999999.99", "9999999999,99"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostingFormat::amount(D(c.x)), QString::fromLatin1(c.text)) << c.x;
}

TEST(PostingFormatTest, CentsRightAlignedInThirteen)
{
    const struct {
        const char* x;
        const char* text;
    } cases[] = {
        {"0.29", "           29"},   // eleven blanks
        {"-5.00", "         -500"},  // nine blanks
        {"100.00", "        10000"}, // eight blanks
        {"0", "            0"},
        {"12.5", "         1250"},
        {"-3.1", "         -310"},
        {"0.005", "            1"},
        {"-0.004", "            0"},
        {"9999999999.99", " 999999999999"},
        {"-9999999999.99", "-999999999999"},
    };
    for (const auto& c : cases) {
        const auto text = PostingFormat::cents(D(c.x));
        ASSERT_TRUE(text.has_value()) << c.x;
        EXPECT_EQ(*text, QString::fromLatin1(c.text)) << c.x;
    }
    // The sign takes a place of the width. Thirteen nines just fit, whereas -10000000000.00 needs
    // thirteen digits and a minus, fourteen places, and is refused instead of cut.
    EXPECT_EQ(PostingFormat::cents(D("99999999999.99")), QStringLiteral("9999999999999"));
    EXPECT_FALSE(PostingFormat::cents(D("100000000000.00")).has_value());
    EXPECT_FALSE(PostingFormat::cents(D("-10000000000.00")).has_value());
    EXPECT_EQ(PostingFormat::cents(D("123.45"), 5), QStringLiteral("12345"));
    EXPECT_FALSE(PostingFormat::cents(D("123.45"), 4).has_value());
}

// Breaks become blanks before the text is cut or padded, so CR LF uses up one place, not two.
// Unlike cents(), fit() cuts what is too long.
TEST(PostingFormatTest, FitToWidthAfterLineBreaks)
{
    const struct {
        QString text;
        int width;
        QString fitted;
    } cases[] = {
        {QStringLiteral("ABC"), 5, QStringLiteral("ABC  ")},
        {QStringLiteral("ABCDEFG"), 5, QStringLiteral("ABCDE")},
        {QString(), 3, QStringLiteral("   ")},
        {QStringLiteral("A\r\nB"), 4, QStringLiteral("A B ")},    // CR LF as one blank
        {QStringLiteral("A\rB\nC"), 5, QStringLiteral("A B C")},
        {QStringLiteral("A\r\n\r\nB"), 10, QStringLiteral("A  B      ")},
        {QStringLiteral("ZL-0005-09-ABCDEFGHIJ"), 16, QStringLiteral("ZL-0005-09-ABCDE")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostingFormat::fit(c.text, c.width), c.fitted) << c.text.toStdString();
    EXPECT_EQ(PostingFormat::lastChars(QStringLiteral("EFGHI"), 4), QStringLiteral("FGHI"));
    EXPECT_EQ(PostingFormat::lastChars(QStringLiteral("12"), 4), QStringLiteral("12"));
}
