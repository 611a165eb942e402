/*
 * Checks how charge lines are grouped into one printed sheet per paying party and in which order
 * they print. Lines are built as records with amounts from ItemAmounts, byParty sums them into
 * party totals, and printOrder returns the positions of the lines in print order. Both work on
 * plain record lists, so no database or form is involved.
 */
#include "invoices/CalculationSheetPrint.h"
#include "invoices/ItemAmounts.h"
#include "tests/invoices/FakeBoxes.h"

#include <gtest/gtest.h>

using invoices::CalculationSheetPrint;
using invoices::ItemAmounts;
using invoicestest::dec;
using invoicestest::record;
using platform::Record;
using platform::Value;

namespace {

// The party is padded to 40 and the exemption to 10 characters. The fixed 999 in iznbp_p must
// never reach a sum, as the totals come from iznbp_s, iznpor and iznos.
Record line(const char* party, const char* base, const char* rate, const char* exemption = "", const char* nad = "")
{
    const ItemAmounts a = ItemAmounts::of(dec(base), dec(rate), platform::Decimal());
    return record({{"id_stranke", Value(QString::fromLatin1(party).leftJustified(40))},
                   {"tx_stranke", Value(QString::fromLatin1(nad))},
                   {"id_porosl", Value(QString::fromLatin1(exemption).leftJustified(10))},
                   {"iznbp_p", Value(dec("999"))},
                   {"iznbp_s", Value(a.iznbp)},
                   {"iznpor", Value(a.iznpor)},
                   {"iznos", Value(a.iznos)}});
}

// Writes a group as party, then base/tax/total/paid/to pay, which is the form of the expected
// strings below.
QString sums(const CalculationSheetPrint::PartyTotals& t)
{
    return QStringLiteral("%1 %2/%3/%4/%5/%6")
        .arg(t.id_stranke.trimmed(), t.totals.uk_iznbp.toString(2), t.totals.uk_iznpor.toString(2),
             t.totals.uk_iznfak.toString(2), t.totals.uk_iznupl.toString(2), t.totals.uk_iznpla.toString(2));
}

// Tax is summed from the lines, not formed on the sum: 25 % of 0.01 rounds to 0.00, so 1000 such
// lines give 10.00 and no tax, where tax on the sum would be 2.50.
TEST(CalculationSheetPrint, OneSheetPerPayingParty)
{
    struct Case {
        const char* name;
        QList<Record> lines;
        QStringList parties;
        // Positions in the list of lines. {1, 3, 0, 2} puts the blank exemption before IZV and
        // keeps the stored order among equals. An empty list leaves the order unchecked.
        QList<int> order;
    } cases[] = {
        {"A 100,00 and 50,00 at 25 %, B 10,00",
         {line("A", "100.00", "25"), line("B", "10.00", "25"), line("A", "50.00", "25")},
         {"A 150.00/37.50/187.50/0.00/187.50", "B 10.00/2.50/12.50/0.00/12.50"},
         {0, 2, 1}},
        {"lines without a party are a group of their own",
         {line("B", "10.00", "25"), line("", "4.00", "25"), line("", "6.00", "0")},
         {" 10.00/1.00/11.00/0.00/11.00", "B 10.00/2.50/12.50/0.00/12.50"},
         {1, 2, 0}},
        {"by exemption within a party, then as stored",
         {line("A", "1.00", "0", "IZV"), line("A", "2.00", "0", ""), line("A", "3.00", "0", "IZV"), line("A", "4.00", "0", "")},
         {"A 10.00/0.00/10.00/0.00/10.00"},
         {1, 3, 0, 2}},
        {"no lines, no sheet", {}, {}, {}},
        {"sums exact over many lines", QList<Record>(1000, line("A", "0.01", "25")),
         {"A 10.00/0.00/10.00/0.00/10.00"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        // The group without a party starts with a blank, so both sides are trimmed before they are
        // compared.
        for (const auto& t : CalculationSheetPrint::byParty(c.lines))
            got << sums(t).trimmed();
        QStringList want;
        for (const QString& p : c.parties)
            want << p.trimmed();
        EXPECT_EQ(got, want);
        if (!c.order.isEmpty()) {
            EXPECT_EQ(CalculationSheetPrint::printOrder(c.lines), c.order);
        }
    }
}

TEST(CalculationSheetPrint, ThePartysTextAndFields)
{
    // The first line has no party text and the third has a different one, so the expected text can
    // come only from the second.
    const QList<Record> lines = {line("A", "1.00", "25"), line("A", "2.00", "25", "", "NAZIV=A d.o.o."),
                                 line("A", "3.00", "25", "", "NAZIV=A staro")};
    const auto groups = CalculationSheetPrint::byParty(lines);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups[0].tx_stranke, QStringLiteral("NAZIV=A d.o.o.")) << "the first line that has one";
    const Record r = groups[0].record();
    EXPECT_EQ(r.names(), (QStringList{"uk_iznbp", "uk_iznpor", "uk_iznfak", "uk_iznupl", "uk_iznpla", "id_stranke", "tx_stranke"}));
    EXPECT_EQ(r.get(u"id_stranke").text(), QStringLiteral("A").leftJustified(40)) << "the key as stored";
}

} // namespace
