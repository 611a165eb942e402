/*
 * Checks how an invoice's money is formed, first for one item and then for the whole invoice.
 * Price and quantity go through baseOf, and the base then meets a TaxRule read from the rate, the
 * tax type and the exemption memo. The totals cases start from a header with an advance, apply
 * pending items one after another with move, and compare the header fields afterwards. Amounts are
 * compared either as text with two decimals or as exact Decimals where the rounding itself is the
 * point.
 */
#include "invoices/InvoiceTotals.h"
#include "invoices/ItemAmounts.h"
#include "tests/invoices/FakeBoxes.h"

#include <gtest/gtest.h>

using invoices::InvoiceTotals;
using invoices::ItemAmounts;
using invoices::TaxRule;
using invoicestest::dec;
using platform::Decimal;

namespace {

// An exemption's rows as its memo grid writes them.
const char* ExportExemption = "PDV       /100,00/            0,00/\rPDV       / 50,00/            0,00/\r";
// Has a row for TROS only, so a PDV item with this exemption still pays the full 12,50 on 50,00.
const char* OtherTaxExemption = "TROS      /100,00/            0,00/\r";

TEST(ItemAmounts, BaseTaxAndTotal)
{
    struct Case {
        const char* name;
        const char* price;
        const char* quantity;
        const char* rate;
        const char* exemptionRows;
        // Looked up among the exemption rows with surrounding blanks ignored; an empty type
        // matches no row, so the rate applies in full. When two rows name the type, the first
        // decides: 100 % gives 0,00, where the second row's 50 % would give 6,25.
        const char* taxType;
        const char* base;
        const char* tax;
        const char* total;
    } cases[] = {
        {"12,50 x 4 at 25 %", "12.50", "4", "25.00", "", "PDV", "50.00", "12.50", "62.50"},
        {"exempt in full", "12.50", "4", "25.00", ExportExemption, "PDV", "50.00", "0.00", "50.00"},
        {"the first row of the type counts", "12.50", "4", "25.00", ExportExemption, " PDV  ", "50.00", "0.00", "50.00"},
        {"no row for the type", "12.50", "4", "25.00", OtherTaxExemption, "PDV", "50.00", "12.50", "62.50"},
        {"no tax type", "12.50", "4", "25.00", ExportExemption, "", "50.00", "12.50", "62.50"},
        {"10,01 at 25 %", "10.01", "1", "25.00", "", "PDV", "10.01", "2.50", "12.51"},
        {"a tax of half a lipa rounds away from zero", "0.02", "1", "25.00", "", "PDV", "0.02", "0.01", "0.03"},
        {"a base of half a lipa too", "0.125", "1", "0", "", "PDV", "0.13", "0.00", "0.13"},
        {"a negative base", "-10.01", "1", "25.00", "", "PDV", "-10.01", "-2.50", "-12.51"},
        {"a price per unit of 0,0375 for 100 kg", "0.0375", "100", "25.00", "", "PDV", "3.75", "0.94", "4.69"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decimal base = ItemAmounts::baseOf(dec(c.price), dec(c.quantity));
        const ItemAmounts a = ItemAmounts::of(
            base, TaxRule::fromMemo(dec(c.rate), QString::fromLatin1(c.taxType), QString::fromLatin1(c.exemptionRows)));
        EXPECT_EQ(a.iznbp.toString(2), QString::fromLatin1(c.base));
        EXPECT_EQ(a.iznpor.toString(2), QString::fromLatin1(c.tax));
        EXPECT_EQ(a.iznos.toString(2), QString::fromLatin1(c.total));
        // Text with two decimals could hide further digits: 3,75 at 25 % is 0,9375. Comparing the
        // tax with its own rounding shows that iznpor really holds 0,94.
        EXPECT_EQ(a.iznpor, a.iznpor.round(2)) << "the tax is stored as formed";
    }
}

// The rule itself is exact; only the item rounds.
TEST(ItemAmounts, TheTaxRuleIsExact)
{
    const auto rows = TaxRule::exemptionRows(QString::fromLatin1(ExportExemption));
    // Each row ends in \r, and the last \r must not produce a third, empty row. The blank before
    // 50,00 must not disturb the number either.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].stopa, Decimal(50));
    EXPECT_EQ(TaxRule(dec("25"), QStringLiteral("PDV")).tax(dec("10.01")), dec("2.5025"));
    // Half of the tax is exempt: 2,5025 becomes 1,25125 and stays unrounded. taxOf below gets the
    // same figures and returns 1,25.
    EXPECT_EQ(TaxRule(dec("25"), QStringLiteral("PDV"), {{QStringLiteral("PDV"), dec("50"), Decimal()}}).tax(dec("10.01")),
              dec("1.25125"));
    EXPECT_EQ(ItemAmounts::taxOf(dec("10.01"), dec("25"), dec("50")), dec("1.25"));
    EXPECT_EQ(ItemAmounts::contractBaseOf(dec("100.005")), dec("100.01"));
    EXPECT_EQ(ItemAmounts::contractBaseOf(dec("7.5")), dec("7.50"));
}

ItemAmounts amounts(const char* base, const char* tax, const char* total)
{
    return {dec(base), dec(tax), dec(total)};
}

// The advance is set last because setAdvance forms uk_iznpla from the total already in place: 100
// less 20 leaves 80.
InvoiceTotals totals(const char* base, const char* tax, const char* total, const char* paid)
{
    InvoiceTotals t;
    t.uk_iznbp = dec(base);
    t.uk_iznpor = dec(tax);
    t.uk_iznfak = dec(total);
    t.setAdvance(dec(paid));
    return t;
}

// A pending item pairs its earlier amounts with its present ones, and the totals move by the
// difference. A missing left side is a new item, a missing right side a deleted one. Changing
// 62,50 to 50,00 turns a total of 162,50 into 150,00.
TEST(InvoiceTotals, MovedByEachItemsDifference)
{
    using P = InvoiceTotals::PendingItem;
    const ItemAmounts item = amounts("50.00", "12.50", "62.50");
    const ItemAmounts changed = amounts("40.00", "10.00", "50.00");
    struct Case {
        const char* name;
        InvoiceTotals start;
        QList<P> pending;
        const char* total;
        const char* toPay;
        const char* tax;
    } cases[] = {
        {"a new item of 62,50 on 100,00 with 20,00 paid", totals("80", "20", "100", "20"), {P{std::nullopt, item}},
         "162.50", "142.50", "32.50"},
        {"that item changed to 50,00", totals("130", "32.50", "162.50", "20"), {P{item, changed}}, "150.00", "130.00", "30.00"},
        {"that item deleted", totals("120", "30", "150", "20"), {P{changed, std::nullopt}}, "100.00", "80.00", "20.00"},
        {"a new item deleted before it was stored", totals("80", "20", "100", "20"), {P{std::nullopt, std::nullopt}},
         "100.00", "80.00", "20.00"},
        {"a stored item without amounts (null) counts 0", totals("80", "20", "100", "20"), {P{ItemAmounts(), item}},
         "162.50", "142.50", "32.50"},
        {"all items deleted", totals("90", "22.50", "112.50", "20"),
         {P{item, std::nullopt}, P{amounts("40", "10", "50"), std::nullopt}}, "0.00", "-20.00", "0.00"},
        {"a save of three pending items", totals("0", "0", "0", "0"),
         {P{std::nullopt, item}, P{std::nullopt, changed}, P{item, changed}}, "100.00", "100.00", "20.00"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on a copy because the starting advance is compared again after the moves.
        InvoiceTotals t = c.start;
        for (const P& p : c.pending)
            t.move(p);
        EXPECT_EQ(t.uk_iznfak.toString(2), QString::fromLatin1(c.total));
        EXPECT_EQ(t.uk_iznpla.toString(2), QString::fromLatin1(c.toPay));
        EXPECT_EQ(t.uk_iznpor.toString(2), QString::fromLatin1(c.tax));
        // The cases give no expected base; it is checked through the total less the tax, which
        // holds only if the starting figures add up too.
        EXPECT_EQ(t.uk_iznbp, t.uk_iznfak - t.uk_iznpor);
        EXPECT_EQ(t.uk_iznupl, c.start.uk_iznupl);
    }
}

TEST(InvoiceTotals, AdvanceAndHeaderFields)
{
    InvoiceTotals t = totals("200", "50", "250", "0");
    t.setAdvance(dec("100"));
    EXPECT_EQ(t.uk_iznpla, dec("150"));
    platform::Record header = t.record();
    header.set(u"uk_iznbp", platform::Value());   // a stored null
    const InvoiceTotals back = InvoiceTotals::of(header);
    // The record held 200 here before the null was set. The total of 250 is still read as stored,
    // not formed again from base and tax.
    EXPECT_TRUE(back.uk_iznbp.isZero());
    EXPECT_EQ(back.uk_iznfak, dec("250"));
    EXPECT_EQ(back.uk_iznupl, dec("100"));
    EXPECT_EQ(back.uk_iznpla, dec("150"));
}

} // namespace
