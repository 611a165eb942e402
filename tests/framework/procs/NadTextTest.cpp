/*
 * Checks the conversion between lookup rows of field name and value and the flat NAME=value text,
 * in both directions, along with picture formatting and the transposing of arrays. partner() is
 * the sample input and partnerNad the text expected from it. The first test ties the two together
 * and the reading cases start from partnerNad, so a change to one has to be carried into the
 * other. The round trip uses partner() alone and works out its expectations from the rows.
 */
#include "framework/procs/NadText.h"

#include <gtest/gtest.h>

using framework::NadText;
using platform::Decimal;
using platform::Value;

namespace {

// Takes only literals that Decimal::parse accepts, written with a decimal point, because the
// result is dereferenced unconditionally.
Decimal dec(const char* s)
{
    return *Decimal::parse(QString::fromLatin1(s));
}

// A picked partner as the lookup hands it over, one row per field.
NadText::Rows partner()
{
    return {
        {"naziv2", "Druga d.o.o."},      // a longer field name that begins with NAZIV, first
        {" naziv ", "Tvrtka d.o.o.   "}, // blank-padded text
        {"sjedpb", "  10000"},
        {"sif_drzave", "HR"},
        {"dostadr", ""},
        {"dostpb", "10020"},
        {"dostmje", "Zagreb"},
        {"adresa2", "Ilica 1\r\nDvorište"},
        {"napomena", "plaća &CR gotovinom"},
    };
}

// Names come out trimmed and in upper case, values lose trailing blanks but keep leading ones, and
// an empty value still gets its line. CR stands between lines, with none after the last. The CR LF
// inside ADRESA2 has to be coded as &CR&LF, since a raw break would end the field's line. The &CR
// typed into NAPOMENA passes unchanged, so a reader can't tell it from a coded break.
const QString partnerNad = QStringLiteral("NAZIV2=Druga d.o.o.\rNAZIV=Tvrtka d.o.o.\rSJEDPB=  10000\rSIF_DRZAVE=HR\r"
                                          "DOSTADR=\rDOSTPB=10020\rDOSTMJE=Zagreb\rADRESA2=Ilica 1&CR&LFDvorište\r"
                                          "NAPOMENA=plaća &CR gotovinom");

} // namespace

TEST(NadText, ArrayToNadWritesOneLinePerFieldWithEncodedBreaks)
{
    EXPECT_EQ(NadText::ArrayToNad(partner()), partnerNad);
}

TEST(NadText, ArrayToNadWritesDisplayTextOfEveryKind)
{
    // The zero of 1234.50 stays and its point becomes a comma. An empty-kind value is written as
    // .NULL., which keeps it apart from an empty text, whose line ends right after the equals
    // sign.
    const NadText::Rows rows = {
        {"iznos", dec("1234.50")},
        {"kolicina", Value(-3)},
        {"datum", QDate(2024, 3, 5)},
        {"vrijeme", QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10))},
        {"placeno", true},
        {"storno", false},
        {"nista", Value()},
    };
    EXPECT_EQ(NadText::ArrayToNad(rows), QStringLiteral("IZNOS=1234,50\rKOLICINA=-3\rDATUM=05.03.2024\r"
                                                        "VRIJEME=05.03.2024 08:09:10\rPLACENO=.T.\rSTORNO=.F.\rNISTA=.NULL."));
    EXPECT_EQ(NadText::ArrayToNad({}), QString());
}

TEST(NadText, NadToTextCases)
{
    // An unset separator means the argument is left out, so the method's own default is what gets
    // tested. The arguments are positional: a case that sets valueSep must set lineSep too,
    // because the call below dereferences both.
    struct Case {
        const char* what;
        QString fields;
        bool trim;
        std::optional<QString> lineSep;
        std::optional<QString> valueSep;
        QString expected;
    };
    // In the field list "+" joins values on one output line and the line separator starts a new
    // one. That separator only splits the list: with "|" given, SIF_DRZAVE+DOSTPB|DOSTMJE still
    // comes out with CR between its lines. An empty value brings no separator of its own, so the
    // address case has one "; " between the name and 10020 although DOSTADR stands between them.
    const Case cases[] = {
        {"whole field, not the longer name before it", "NAZIV", false, {}, {}, "Tvrtka d.o.o."},
        {"the longer name itself", "NAZIV2", false, {}, {}, "Druga d.o.o."},
        {"a prefix of a field name matches nothing", "NAZ", false, {}, {}, ""},
        {"leading blanks kept", "SJEDPB", false, {}, {}, "  10000"},
        {"leading blanks trimmed", "SJEDPB", true, {}, {}, "10000"},
        {"empty value skipped, one blank", "NAZIV+DOSTADR+DOSTMJE", true, {}, {}, "Tvrtka d.o.o. Zagreb"},
        {"address on one line", "NAZIV+DOSTADR+DOSTPB+DOSTMJE", true, ";", "; ", "Tvrtka d.o.o.; 10020; Zagreb"},
        {"two field lines", "SIF_DRZAVE;SJEDPB", false, {}, {}, "HR\r  10000"},
        {"empty field line counts", "SIF_DRZAVE;;DOSTPB", false, {}, {}, "HR\r\r10020"},
        {"names are trimmed", " SIF_DRZAVE + DOSTPB ", false, {}, {}, "HR 10020"},
        {"fourth argument is the line separator", "SIF_DRZAVE+DOSTPB|DOSTMJE", false, "|", {}, "HR 10020\rZagreb"},
        {"letter case must match", "naziv", false, {}, {}, ""},
        {"unknown name contributes nothing", "NEMA+DOSTMJE", false, {}, {}, "Zagreb"},
        {"line breaks restored", "ADRESA2", false, {}, {}, "Ilica 1\r\nDvorište"},
        {"a value's own &CR comes back as a break", "NAPOMENA", false, {}, {}, "plaća \r gotovinom"},
    };
    for (const Case& c : cases) {
        QString got;
        if (c.valueSep)
            got = NadText::NadToText(partnerNad, c.fields, c.trim, *c.lineSep, *c.valueSep);
        else if (c.lineSep)
            got = NadText::NadToText(partnerNad, c.fields, c.trim, *c.lineSep);
        else
            got = NadText::NadToText(partnerNad, c.fields, c.trim);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(NadText, NadToTextOfEmptyTextGivesOneEmptyLinePerFieldLine)
{
    EXPECT_EQ(NadText::NadToText(QString(), "NAZIV"), QString());
    // Three field lines give three empty lines, hence two breaks between them.
    EXPECT_EQ(NadText::NadToText(QString(), "NAZIV;SJEDPB;DOSTMJE"), QStringLiteral("\r\r"));
}

TEST(NadText, NadToTextReadsLinesEndedByAnyBreakAndBlanksBeforeTheMark)
{
    // Blanks stand before the name, on both sides of the mark and after a value, and the lines end
    // once in CR LF and once in LF. NAZIVX must not answer for NAZIV. With trimming on, the two
    // values lose their outer blanks before being joined.
    const QString hand = QStringLiteral("  NAZIV = Ručno\r\nSJEDPB=21000  \nNAZIVX=krivo");
    EXPECT_EQ(NadText::NadToText(hand, "NAZIV+SJEDPB", true), QStringLiteral("Ručno 21000"));
}

TEST(NadText, RoundTripGivesEveryFieldBack)
{
    const NadText::Rows rows = partner();
    const QString nad = NadText::ArrayToNad(rows);
    for (const QList<Value>& row : rows) {
        // The writer stores names trimmed and in upper case and the reader matches letter case, so
        // the lookup name has to be brought into the same form.
        const QString name = row[0].text().trimmed().toUpper();
        QString expected = row[1].text();
        // Only trailing blanks are lost on the way; the leading ones of SJEDPB must come back.
        while (expected.endsWith(u' '))
            expected.chop(1);
        if (name == u"NAPOMENA")
            expected.replace(QStringLiteral("&CR"), QStringLiteral("\r")); // does not survive, by design
        EXPECT_EQ(NadText::NadToText(nad, name), expected) << qPrintable(name);
    }
}

TEST(NadText, ConvToCharWithPicture)
{
    struct Case {
        Value value;
        QString picture;
        QString expected;
    };
    // Pictures are written with a comma for thousands and a point for decimals, while the result
    // has them the other way round: 1234.5 under 9,999.99 gives 1.234,50. Numbers are
    // right-aligned to the picture's width, so 5 under 999 gets two blanks. -5.55 is rounded to
    // one decimal as -5,6, and 12345, too wide for 999, turns into three stars.
    const Case cases[] = {
        {"Zagreb", "@!", "ZAGREB"},
        {dec("1234.5"), "9,999.99", "1.234,50"},
        {dec("5"), "999", "  5"},
        {dec("0.5"), "999.99", "  0,50"},
        {dec("-5.55"), "99.9", "-5,6"},
        {dec("12345"), "999", "***"},
        {dec("7"), "", "7"},
        {QDate(2024, 1, 2), "@!", "02.01.2024"}, // a picture that does not fit the kind is ignored
    };
    for (const Case& c : cases)
        EXPECT_EQ(NadText::ConvToChar(c.value, c.picture), c.expected) << qPrintable(c.picture);
}

TEST(NadText, RotateArrayTransposesALookupResultSet)
{
    // A lookup result has the names in one row and the values in the other. Transposed, its 2 x 30
    // cells become 30 rows of name and value, the shape ArrayToNad takes.
    NadText::Rows result(2);
    for (int i = 0; i < 30; ++i) {
        result[0].append(QStringLiteral("polje%1").arg(i));
        result[1].append(Value(i));
    }
    // The old content must be replaced, not appended to: 30 rows are expected afterwards, not 31.
    NadText::Rows rows = {{"stari"}};
    ASSERT_TRUE(NadText::RotateArray(result, rows));
    ASSERT_EQ(rows.size(), 30);
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(rows[i].size(), 2);
        EXPECT_EQ(rows[i][0].text(), QStringLiteral("polje%1").arg(i));
        EXPECT_TRUE(rows[i][1] == Value(i));
    }
}

TEST(NadText, RotateArrayOfRaggedAndEmptySources)
{
    NadText::Rows dest;
    // The longest source row decides the number of result rows. The second row has one cell, so
    // its places in the later result rows hold empty-kind values.
    ASSERT_TRUE(NadText::RotateArray({{"a", "b", "c"}, {"d"}}, dest));
    ASSERT_EQ(dest.size(), 3);
    EXPECT_TRUE(dest[0][1] == Value("d"));
    EXPECT_TRUE(dest[2][1].isEmptyKind());

    // An empty source counts as success but leaves the destination as it was, so the return value
    // doesn't tell a caller that rows were delivered.
    NadText::Rows kept = {{"x"}};
    EXPECT_TRUE(NadText::RotateArray({}, kept));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0][0].text(), QStringLiteral("x"));
}
