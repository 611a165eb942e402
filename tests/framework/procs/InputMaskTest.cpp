/*
 * Checks how a mask, a format code and a field definition together turn a value into display text
 * and typed text back into a value. The first two tests run the same kind of table in opposite
 * directions, and a later one chains both steps to show that nothing is lost. Another table fixes
 * which input is refused and which words the Croatian message must contain. Masks are written with
 * a comma for grouping and a point for decimals, while displayed and typed text uses them the
 * other way round. The conversion codes are tested on their own through a static function.
 */
#include "framework/procs/InputMask.h"

#include <gtest/gtest.h>

using framework::InputMask;
using namespace platform;

namespace {

// Dereferences the parse result without a check, so the literal has to be a valid number written
// with a decimal point.
Decimal dec(const char* s)
{
    return *Decimal::parse(QString::fromLatin1(s));
}

FieldDef num(int width, int decimals)
{
    return FieldDef::make(QStringLiteral("n"), FieldType::Numeric, width, decimals);
}
FieldDef chr(int width)
{
    return FieldDef::make(QStringLiteral("c"), FieldType::Character, width);
}
const FieldDef date = FieldDef::make(QStringLiteral("d"), FieldType::Date);
const FieldDef logical = FieldDef::make(QStringLiteral("l"), FieldType::Logical);
const FieldDef integer = FieldDef::make(QStringLiteral("i"), FieldType::Integer);

// Used in both directions: the display test computes text from value, and the parse test computes
// value from text.
struct Case {
    const char* mask;
    const char* format;
    FieldDef field;
    Value value;
    const char* text;
};

} // namespace

TEST(InputMask, DisplayTextOfValues)
{
    // The numeric mask is 13 characters wide, so shorter results are padded on the left to 13. The
    // value 1.005 rounds to 1,01, and nine integer digits do not fit the eight places, which fills
    // the width with asterisks. Without a mask the field's decimals still apply but no padding is
    // added, so 150.5 gives 150,50.
    const QList<Case> cases = {
        {"99,999,999.99", "", num(12, 2), dec("1234567.5"), " 1.234.567,50"},
        {"99,999,999.99", "", num(12, 2), dec("0.5"), "         0,50"},
        {"99,999,999.99", "", num(12, 2), dec("-1234.5"), "    -1.234,50"},
        {"99,999,999.99", "", num(12, 2), dec("-234.5"), "      -234,50"},
        {"99,999,999.99", "", num(12, 2), dec("1.005"), "         1,01"},
        {"99,999,999.99", "", num(12, 2), dec("123456789"), "*************"},
        {"9999", "", num(4, 0), 42, "  42"},
        {"999.99%", "", num(6, 2), dec("12.5"), " 12,50%"},
        {"", "", num(12, 2), dec("150.5"), "150,50"},
        {"99,999,999.99", "Z", num(12, 2), 0, ""},
        {"XXX", "", chr(3), "ab", "ab "},
        {"!!!", "", chr(3), "eur", "EUR"},
        {"XXX", "!", chr(3), "eu", "EU "},
        {"99:99", "R", chr(4), "1230", "12:30"},
        {"99:99", "", chr(5), "12:30", "12:30"},
        {"", "", chr(5), "ab   ", "ab   "},
        {"", "", date, QDate(2024, 3, 15), "15.03.2024"},
        {"", "", date, QDate(), "  .  .    "},
        {"", "", logical, true, ".T."},
        {"Y", "", logical, false, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.format << " " << c.text);
        // Masks and formats are plain ASCII, but the expected texts go through UTF-8 because the
        // refusal messages further down contain Croatian letters.
        InputMask m(QString::fromLatin1(c.mask), QString::fromLatin1(c.format));
        EXPECT_EQ(m.display(c.value, c.field), QString::fromUtf8(c.text));
    }
}

TEST(InputMask, TypedTextBecomesAValueOfTheFieldsKind)
{
    // A point is accepted as a grouping sign if three digits follow, so 1.234 is the integer 1234.
    // Grouping may be left out, as may the literal characters of a mask: 12,5 works without the
    // percent sign. Under 99:99 the colon is dropped from the value with the R format and put in
    // without it. An empty number reads as 0 and an empty date as a blank date.
    const QList<Case> cases = {
        {"99,999,999.99", "", num(12, 2), dec("1234567.5"), "1.234.567,50"},
        {"99,999,999.99", "", num(12, 2), dec("1234567.5"), " 1234567,5 "},
        {"99,999,999.99", "", num(12, 2), dec("-12.5"), "-12,5"},
        {"99,999,999.99", "", num(12, 2), dec("0.5"), ",5"},
        {"99,999,999.99", "", num(12, 2), dec("1.5"), "1,500"},      // zeros beyond the decimals lose nothing
        {"99,999,999.99", "", num(12, 2), 0, ""},
        {"99,999,999.99", "", num(12, 2), dec("-9999999.99"), "-9.999.999,99"},
        {"999.99%", "", num(6, 2), dec("12.5"), "12,5%"},
        {"999.99%", "", num(6, 2), dec("12.5"), "12,5"},
        {"9999", "", num(4, 0), 42, "42"},
        {"", "", num(12, 2), dec("150.5"), "150,5"},
        {"", "", integer, 1234, "1.234"},
        {"XXX", "", chr(3), "eu", "eu"},
        {"!!!", "", chr(3), "EUR", "eur"},
        {"", "!", chr(10), "ABC", "abc"},
        {"", "T", chr(10), "ab", "  ab "},
        {"99:99", "R", chr(4), "1230", "12:30"},
        {"99:99", "R", chr(4), "1230", "1230"},
        {"99:99", "", chr(5), "12:30", "1230"},
        {"AAA", "", chr(3), "AB", "AB"},
        {"", "", date, QDate(2024, 3, 15), "15.03.2024"},
        {"", "", date, QDate(2024, 3, 1), "1.3.2024"},
        {"", "", date, QDate(), "  .  .    "},
        {"", "", date, QDate(), ""},
        {"", "", logical, true, "t"},
        {"", "", logical, false, ".F."},
        {"Y", "", logical, true, "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " " << c.format << " '" << c.text << "'");
        InputMask m(QString::fromLatin1(c.mask), QString::fromLatin1(c.format));
        auto r = m.parse(QString::fromUtf8(c.text), c.field);
        // Has to stop the test, since the value is dereferenced on the next line and is absent
        // after a refusal.
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(*r.value, c.value);
    }
}

TEST(InputMask, TextThatDoesNotFitIsRefusedWithTheReason)
{
    // The last member is a fragment of the expected message, so the wording around it can change
    // without breaking the table.
    struct Refusal {
        const char* mask;
        const char* format;
        FieldDef field;
        const char* typed;
        const char* says;
    };
    // The number of digits is bounded by mask and field together. A field of width 12 with 2
    // decimals leaves 12 - 2 - 1 = 9 integer digits although the mask offers 13, and width 5 with
    // 2 decimals leaves 2. A minus sign takes one place, so eight mask digits become seven for
    // negative numbers.
    const QList<Refusal> cases = {
        {"99,999,999.99", "", num(12, 2), "1.5", "točka"},          // a point typed for the decimal comma
        {"99,999,999.99", "", num(12, 2), "1.23.456", "tri znamenke"},
        {"99,999,999.99", "", num(12, 2), "123.456.789", "najviše 8 znamenaka"},
        {"99,999,999.99", "", num(12, 2), "-12.345.678", "najviše 7 znamenaka prije decimalnog zareza uz predznak"},
        {"99,999,999.99", "", num(12, 2), "1,555", "najviše 2 decimale"},
        {"99,999,999.99", "", num(12, 2), "12a", "nije ispravan broj"},
        {"99,999,999.99", "", num(12, 2), "1,2,3", "samo jedan"},
        {"99,999,999.99", "", num(12, 2), "-", "nije ispravan broj"},
        {"9999", "", num(4, 0), "12,5", "cijeli broj"},
        {"9999999999999.99", "", num(12, 2), "1234567890", "najviše 9 znamenaka"},   // the field is narrower
        {"", "", num(5, 2), "123,45", "najviše 2 znamenke"},
        {"XXX", "", chr(3), "EURO", "previše znakova za masku"},
        {"99:99", "R", chr(4), "1a:30", "2. mjestu dopušteno je samo znamenka"},
        {"AAA", "", chr(3), "A1B", "samo slovo"},
        {"", "", chr(3), "abcd", "polje prima najviše 3"},
        {"", "", date, "31.02.2024", "nije ispravan datum"},
        {"", "", date, "15.03", "dd.mm.gggg"},
        {"", "", logical, "x", "T (da) ili F (ne)"},
        {"Y", "", logical, "t", "Y (da) ili N (ne)"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mask << " '" << c.typed << "'");
        InputMask m(QString::fromLatin1(c.mask), QString::fromLatin1(c.format));
        auto r = m.parse(QString::fromUtf8(c.typed), c.field);
        // Not fatal, because the error text can be examined even if the input was wrongly
        // accepted.
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.says))) << r.error.toStdString();
    }
}

TEST(InputMask, WhatIsShownIsReadBackAsTheSameValue)
{
    InputMask m(QStringLiteral("99,999,999.99"));
    // Includes the limits of the mask: 99999999.99 uses all eight integer digits, and -1234567.89
    // uses seven and the sign.
    for (const char* v : {"0", "0.01", "-0.5", "999.99", "1000", "-1234567.89", "99999999.99"}) {
        SCOPED_TRACE(v);
        // The displayed text has leading blanks and grouping points, so the parser must accept
        // both for the round trip to work.
        auto r = m.parse(m.display(dec(v), num(12, 2)), num(12, 2));
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_EQ(*r.value, Value(dec(v)));
    }
}

TEST(InputMask, ConversionCodesApplyInTheirOrderAndKeepTheLength)
{
    // Blanks are moved and never added or removed: UR turns "ab  " into "  AB", still four
    // characters. Centring splits four blanks into two and two, and with three the odd one goes to
    // the right, so " ab  " stays as it is. Unknown codes and lower-case codes have no effect.
    const QList<std::array<const char*, 3>> cases = {
        {"ab  ", "UR", "  AB"},
        {"  ab", "L", "ab  "},
        {" ab  ", "C", " ab  "},
        {"ab    ", "C", "  ab  "},
        {"AbC", "D", "abc"},
        {"ab", "XZ", "ab"},
        {"ab", "u", "ab"},
        {"ab", "", "ab"},
    };
    for (const auto& [text, codes, result] : cases)
        EXPECT_EQ(InputMask::applyConvertCodes(QString::fromLatin1(text), QString::fromLatin1(codes)),
                  QString::fromLatin1(result))
            << text << " " << codes;
}
