/*
 * Checks how charge lines and goods values become slash-separated text rows, closed by carriage
 * returns, and how such text is read back. The pure read and write functions run on literal texts
 * first. The cursor test then sends texts through MemoRows with the matching row rule and expects
 * the same output as the pure functions give. The last test reduces a list of goods values to one
 * sum in one currency.
 */
#include "shipments/ChargeLineMemo.h"
#include "shipments/GoodsSummary.h"
#include "shipments/GoodsValueMemo.h"

#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace shipments;
using platform::Decimal;

namespace {

// Dereferences the parse result unchecked, so a literal passed here must be a valid number with a
// decimal point, not the comma used in the memos.
Decimal dec(const char* s)
{
    return *Decimal::parse(QString::fromLatin1(s));
}

// Pads the texts to 40, 20 and 20 characters, so an empty argument stands for a column of blanks.
// Amounts not passed keep ChargeLine's defaults, which must equal the zeros in the memo for the
// comparisons to hold.
ChargeLine line(const char* code, const char* base, const char* marker, const char* contract, bool fixed)
{
    ChargeLine l;
    l.sifra = QString::fromUtf8(code).leftJustified(40, u' ');
    l.iznbp = dec(base);
    l.tip_stranke = QString::fromUtf8(marker).leftJustified(20, u' ');
    l.ozn_ugo = QString::fromUtf8(contract).leftJustified(20, u' ');
    l.iznfix = fixed;
    return l;
}

} // namespace

TEST(ShipmentMemos, ChargeLinesRoundTripByteForByte)
{
    // Ten columns, each closed by a slash: the code filled with blanks on the right, six
    // right-aligned numbers with a decimal comma, two blank-filled texts, and the logical as .t.
    // or .f. before the carriage return.
    const QString stored =
        QStringLiteral("6                                       /          100,00/            0,00/            0,00/  0,00/"
                       "          0,0000/          0,0000/#UVOZNIK#           /UGO-1               /.t./\r"
                       "13                                      /        -1234,50/            0,00/            0,00/  0,00/"
                       "          0,0000/          0,0000/                    /                    /.f./\r");
    const QList<ChargeLine> lines = ChargeLineMemo::read(stored);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], line("6", "100", "#UVOZNIK#", "UGO-1", true));
    // The stored -1234,50 must equal -1234.5: the trailing zero means nothing once read, yet write
    // has to put it back.
    EXPECT_EQ(lines[1], line("13", "-1234.5", "", "", false));
    auto written = ChargeLineMemo::write(lines);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, stored);

    // every column, decimals included, comes back
    ChargeLine full = line("19-1", "12.34", "#POSILJALAC#", "X", true);
    // The figures fit each other: 25 per cent of 12.34 is 3.085, rounded 3.09, and 12.34 + 3.09 =
    // 15.43.
    full.iznpor = dec("3.09");
    full.iznos = dec("15.43");
    full.por_stopa = dec("25");
    full.cijena = dec("1.2345");
    full.kolicina = dec("10.5");
    auto text = ChargeLineMemo::write({full});
    ASSERT_TRUE(text);
    EXPECT_EQ(ChargeLineMemo::read(*text), QList<ChargeLine>({full}));
    EXPECT_EQ(*ChargeLineMemo::write(ChargeLineMemo::read(*text)), *text);
}

TEST(ShipmentMemos, ShortLongAndDroppedLines)
{
    // fewer parts fill the leading columns, more parts are ignored
    auto lines = ChargeLineMemo::read(QStringLiteral("6/100,00/\r12/5/0/0/0/0/0/#KORISNIK#/U/.T./extra/parts/\r"));
    // The first row stops after two parts, which leaves blanks and false in the rest. In the
    // second, .T. and a bare 5 are read like .t. and 5,00.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], line("6", "100", "", "", false));
    EXPECT_EQ(lines[1], line("12", "5", "#KORISNIK#", "U", true));
    EXPECT_TRUE(ChargeLineMemo::read(QString()).isEmpty());

    // a line without a service code is not stored
    auto text = ChargeLineMemo::write({line("", "50", "#UVOZNIK#", "", true), line("   ", "1", "", "", false),
                                       line("6", "100", "", "", true)});
    ASSERT_TRUE(text);
    // Of the three rows only code 6 survives; a code made of blanks counts as no code.
    EXPECT_EQ(ChargeLineMemo::read(*text).size(), 1);
    EXPECT_EQ(*ChargeLineMemo::write({line("", "1", "", "", false)}), QString()) << "no line: an empty memo";
    QString why;
    // A slash inside a code would be read back as the end of its column, so write returns no value
    // and gives the reason through the second argument. That differs from the case above, where a
    // value is returned and is empty.
    EXPECT_FALSE(ChargeLineMemo::write({line("6/7", "1", "", "", false)}, &why));
    EXPECT_FALSE(why.isEmpty());

    // goods values: 1000 euros is five blanks, 1000,00, a slash, EUR and a slash
    const QList<GoodsValue> goods = {{dec("1000"), "EUR"}, {dec("50"), "USD"}, {dec("0"), "EUR"},
                                     {dec("-5"), "EUR"},   {dec("30"), "   "}};
    auto memo = GoodsValueMemo::write(goods);
    ASSERT_TRUE(memo);
    // Zero, negative and currency-less rows are dropped, which leaves two of five. The amount is
    // right-aligned in 12 characters: five blanks and 1000,00, or seven blanks and 50,00.
    EXPECT_EQ(*memo, QStringLiteral("     1000,00/EUR/\r       50,00/USD/\r"));
    EXPECT_EQ(GoodsValueMemo::read(*memo), QList<GoodsValue>({{dec("1000"), "EUR"}, {dec("50"), "USD"}}));
    EXPECT_EQ(*GoodsValueMemo::write(GoodsValueMemo::read(*memo)), *memo);
    // Reading does not apply the dropping rule: a row without a currency is kept, with three
    // blanks as its currency.
    EXPECT_EQ(GoodsValueMemo::read(QStringLiteral("12,5\r")), QList<GoodsValue>({{dec("12.5"), "   "}}));
}

// The grids' rules over their cursors keep what the pure rules keep.
TEST(ShipmentMemos, CursorRulesAgreeWithTheRowRules)
{
    testsupport::TestDatabase tdb;
    platform::DataSession s(tdb.db());
    ASSERT_TRUE(s.createCursor(ChargeLineMemo::Alias, ChargeLineMemo::fields()));
    ASSERT_TRUE(s.createCursor(GoodsValueMemo::Alias, GoodsValueMemo::fields()));
    const framework::MemoRows del(framework::MemoRows::Format::Delimited, QStringLiteral("/"));
    // The middle row has an amount but no code and has to vanish on both routes; the first row is
    // short, the last complete.
    const QString charges = QStringLiteral("6/100,00/\r/50/\r13/1/0/0/0/0/0/#UVOZNIK#/U/.t./\r");
    platform::Cursor& c = *s.cursor(ChargeLineMemo::Alias);
    ASSERT_TRUE(del.read(c, charges));
    EXPECT_EQ(*del.write(c, ChargeLineMemo::rowRule()), *ChargeLineMemo::write(ChargeLineMemo::read(charges)));
    // The zero row and the row without a currency are the ones the row rule must drop, leaving 100
    // EUR and 50 USD.
    const QString goods = QStringLiteral("100/EUR/\r0/EUR/\r30//\r50/USD/\r");
    platform::Cursor& g = *s.cursor(GoodsValueMemo::Alias);
    ASSERT_TRUE(del.read(g, goods));
    EXPECT_EQ(*del.write(g, GoodsValueMemo::rowRule()), *GoodsValueMemo::write(GoodsValueMemo::read(goods)));
}

// The first row with a positive amount and a currency fixes the currency; later rows are added
// only if they have the same one, and others are left out, not converted. So 100 EUR, 50 USD and
// 20.5 EUR give 120.5 EUR.
TEST(ShipmentMemos, GoodsSummaryInTheFirstKeptCurrency)
{
    struct Case {
        const char* what;
        QList<GoodsValue> rows;
        const char* sum;
        const char* currency;
    };
    const QList<Case> cases = {
        {"100 EUR, 50 USD, 30 without currency", {{dec("100"), "EUR"}, {dec("50"), "USD"}, {dec("30"), ""}}, "100", "EUR"},
        {"two rows of the first currency", {{dec("100"), "EUR"}, {dec("50"), "USD"}, {dec("20.5"), "EUR"}}, "120.5", "EUR"},
        {"dropped rows before the first kept", {{dec("0"), "USD"}, {dec("10"), ""}, {dec("70"), "CHF"}}, "70", "CHF"},
        {"negative amounts are dropped", {{dec("-10"), "EUR"}, {dec("5"), "EUR"}}, "5", "EUR"},
        {"none kept", {{dec("0"), "EUR"}, {dec("30"), "  "}}, "0", ""},
        {"no rows", {}, "0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GoodsSummary s = GoodsSummary::of(c.rows);
        EXPECT_EQ(s.vrijednost, dec(c.sum));
        // Compared exactly: with no row kept the currency must be empty, not blanks.
        EXPECT_EQ(s.cid_val, QString::fromLatin1(c.currency));
    }
}
