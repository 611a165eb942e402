/*
 * Checks how charge lines are split into base and VAT columns by code and summed into two pairs of
 * totals. A case builds lines with blank-padded codes, runs them through VatBreakdown::of with a
 * fake tax lookup, and compares the listed columns, the number of filled columns and the four
 * totals. The cases share one lookup, so its log of asked codes covers them all. The last test
 * ties the print cursor's field order to that of amounts().
 */
#include "shipments/VatBreakdown.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace shipments;
using platform::Decimal;

namespace {

Decimal dec(const char* s)
{
    return *Decimal::parse(QString::fromLatin1(s));
}

// Answers from a fixed table and logs the codes asked for. A code that is not in the table gets a
// default Tax, which the case without tax data relies on to come out as VAT 0.
class FakeTaxes : public ServiceTaxLookup {
public:
    QHash<QString, Tax> taxes;
    QStringList asked;
    Tax taxOf(const QString& code) override
    {
        asked << code;
        return taxes.value(code);
    }
};

ChargeLine line(const char* code, const char* base)
{
    ChargeLine l;
    l.sifra = QString::fromLatin1(code).leftJustified(40, u' ');
    l.iznbp = dec(base);
    return l;
}

// The index is used unchecked, so the code must have a column; for other codes indexOf gives -1.
Decimal base(const VatBreakdown& b, const char* code)
{
    return b.columns[PtvColumnCode::indexOf(QString::fromLatin1(code))].base;
}

Decimal vat(const VatBreakdown& b, const char* code)
{
    return b.columns[PtvColumnCode::indexOf(QString::fromLatin1(code))].vat;
}

} // namespace

TEST(VatBreakdown, ColumnCodes)
{
    EXPECT_EQ(PtvColumnCode::codes().size(), 10u);
    EXPECT_EQ(PtvColumnCode::indexOf("5     "), 8);
    EXPECT_EQ(PtvColumnCode::indexOf(" 19-2"), 7);
    for (const char* other : {"7", "19", "05", "", "19_1"})
        EXPECT_EQ(PtvColumnCode::indexOf(QString::fromLatin1(other)), -1) << other;
    EXPECT_EQ(PtvColumnCode::baseColumn(6), QStringLiteral("izn_19_1"));
    EXPECT_EQ(PtvColumnCode::vatColumn(0), QStringLiteral("pdv_6"));
    // Index 6 is 19-1 and index 7 is 19-2. They are alternatives: 19-1 is left out of the second
    // total and 19-2 out of the first.
    EXPECT_FALSE(PtvColumnCode::inTotal(7, 1));
    EXPECT_FALSE(PtvColumnCode::inTotal(6, 2));
    EXPECT_TRUE(PtvColumnCode::inTotal(0, 2));
}

TEST(VatBreakdown, ColumnsAndTotals)
{
    FakeTaxes taxes;
    const ServiceTaxLookup::Tax full{dec("25"), dec("0")};
    // The second number is the exempt share in percent: 10 at 25 % with 50 % exempt gives 1.25.
    // Code 7 has a rate but no column, so its zeros come from the column lookup and not from a
    // lacking rate.
    taxes.taxes = {{"6", full}, {"13", {dec("25"), dec("100")}}, {"12", full}, {"19-1", full}, {"19-2", full},
                   {"5", full},  {"14", {dec("25"), dec("50")}},  {"7", full}};
    struct Case {
        const char* what;
        QList<ChargeLine> lines;
        QList<std::tuple<const char*, const char*, const char*>> columns;   // code, base, VAT
        const char* sumBase1;
        const char* sumBase2;
        const char* sumVat1;
        const char* sumVat2;
    };
    // VAT is rounded on each line before adding: 0.02 at 25 % is 0.005, rounded to 0.01, so two
    // such lines give 0.02. Rounding after adding the bases would give 0.01.
    const QList<Case> cases = {
        {"a full rate and a whole exemption", {line("6", "100"), line("13", "40")},
         {{"6", "100", "25"}, {"13", "40", "0"}}, "140", "140", "25", "25"},
        {"VAT rounded once per line", {line("6", "10.01")}, {{"6", "10.01", "2.50"}}, "10.01", "10.01", "2.50", "2.50"},
        {"the alternatives", {line("19-1", "50"), line("19-2", "70")},
         {{"19-1", "50", "12.50"}, {"19-2", "70", "17.50"}}, "50", "70", "12.50", "17.50"},
        {"one code twice adds up", {line("12", "30"), line("12", "45")}, {{"12", "75", "18.75"}}, "75", "75", "18.75",
         "18.75"},
        {"twice rounded per line", {line("6", "0.02"), line("6", "0.02")}, {{"6", "0.04", "0.02"}}, "0.04", "0.04",
         "0.02", "0.02"},
        {"other codes land nowhere", {line("7", "100"), line("19", "5"), line("05", "6")}, {}, "0", "0", "0", "0"},
        {"a code padded with blanks", {line("5", "8")}, {{"5", "8", "2"}}, "8", "8", "2", "2"},
        {"a half exemption", {line("14", "10")}, {{"14", "10", "1.25"}}, "10", "10", "1.25", "1.25"},
        {"no tax data: VAT 0", {line("25", "20")}, {{"25", "20", "0"}}, "20", "20", "0", "0"},
        {"no lines", {}, {}, "0", "0", "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VatBreakdown b = VatBreakdown::of(c.lines, taxes);
        for (const auto& [code, b0, v0] : c.columns) {
            EXPECT_EQ(base(b, code), dec(b0)) << code;
            EXPECT_EQ(vat(b, code), dec(v0)) << code;
        }
        // Counting the filled columns catches an amount that landed in a column the case does not
        // list, which the loop above cannot see.
        int filled = 0;
        for (const auto& col : b.columns)
            filled += !col.base.isZero() || !col.vat.isZero();
        EXPECT_EQ(filled, c.columns.size());
        EXPECT_EQ(b.sumizn_1, dec(c.sumBase1));
        EXPECT_EQ(b.sumizn_2, dec(c.sumBase2));
        EXPECT_EQ(b.sumpdv_1, dec(c.sumVat1));
        EXPECT_EQ(b.sumpdv_2, dec(c.sumVat2));
    }
    EXPECT_FALSE(taxes.asked.contains(QStringLiteral("7"))) << "a line without a column needs no tax";

    // amounts beyond seven whole digits still add up
    const VatBreakdown big = VatBreakdown::of({line("6", "9999999.99"), line("12", "9999999.99")}, taxes);
    EXPECT_EQ(big.sumizn_1, dec("19999999.98"));
}

TEST(VatBreakdown, PrintCursorColumns)
{
    const auto fields = VatBreakdown::printFields();
    // Twelve leading fields, then ten bases from index 12, ten VAT amounts from index 22, and the
    // four totals.
    ASSERT_EQ(fields.size(), 12 + 20 + 4);
    EXPECT_EQ(fields[0].name, QStringLiteral("tx_otpr"));
    EXPECT_EQ(fields[11].name, QStringLiteral("datum_izrade"));
    EXPECT_EQ(fields[12].name, QStringLiteral("izn_6"));
    EXPECT_EQ(fields[22].name, QStringLiteral("pdv_6"));
    EXPECT_EQ(fields.last().name, QStringLiteral("sumpdv_2"));
    for (int i = 12; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].width, 16) << fields[i].name.toStdString();
        EXPECT_EQ(fields[i].decimals, 2);
    }
    QStringList names;
    for (const auto& [name, amount] : VatBreakdown{}.amounts())
        names << name;
    QStringList cursor;
    for (int i = 12; i < fields.size(); ++i)
        cursor << fields[i].name;
    EXPECT_EQ(names, cursor);
}
