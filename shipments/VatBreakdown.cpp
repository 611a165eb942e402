/*
 * Spreads charge lines over the columns of PtvColumnCode, base and VAT apart, and adds the columns
 * up into two totals. The function of builds the breakdown, printFields gives the layout of the
 * print row and amounts the values for it. Both name their columns through PtvColumnCode, which
 * keeps values and fields matched.
 */
#include "shipments/VatBreakdown.h"

namespace shipments {

using platform::Decimal;
using platform::FieldDef;
using platform::FieldType;

// The exemption is a percentage of the tax, not of the base: 200 at rate 25 with exemption 40
// gives 50 * 0.6 = 30.00.
Decimal VatBreakdown::vatOf(const Decimal& base, const ServiceTaxLookup::Tax& tax)
{
    const Decimal hundred(100);
    return (base * tax.rate / hundred * (Decimal(1) - tax.exemption / hundred)).round(2);
}

VatBreakdown VatBreakdown::of(const QList<ChargeLine>& lines, ServiceTaxLookup& taxes)
{
    VatBreakdown b;
    for (const ChargeLine& line : lines) {
        // A line whose code has no column is left out of the columns and so out of both totals.
        const int i = PtvColumnCode::indexOf(line.sifra);
        if (i < 0)
            continue;
        b.columns[i].base += line.iznbp;
        // VAT is rounded per line before it is added. Three lines of 0.11 at 25 percent give 0.03
        // each, 0.09 in all, where the tax on their sum 0.33 would be 0.08.
        b.columns[i].vat += vatOf(line.iznbp, taxes.taxOf(line.sifra.trimmed()));
    }
    // The totals are taken from the finished columns. The two tests are independent, so a column
    // can count in both totals, in one or in neither.
    for (int i = 0; i < int(b.columns.size()); ++i) {
        if (PtvColumnCode::inTotal(i, 1)) {
            b.sumizn_1 += b.columns[i].base;
            b.sumpdv_1 += b.columns[i].vat;
        }
        if (PtvColumnCode::inTotal(i, 2)) {
            b.sumizn_2 += b.columns[i].base;
            b.sumpdv_2 += b.columns[i].vat;
        }
    }
    return b;
}

QList<FieldDef> VatBreakdown::printFields()
{
    QList<FieldDef> f = {
        FieldDef::make(QStringLiteral("tx_otpr"), FieldType::Memo),
        FieldDef::make(QStringLiteral("tx_uvoz"), FieldType::Memo),
        FieldDef::make(QStringLiteral("id_pojpos"), FieldType::Character, 20),
        FieldDef::make(QStringLiteral("id_parit"), FieldType::Character, 3),
        FieldDef::make(QStringLiteral("opiparit"), FieldType::Character, 20),
        FieldDef::make(QStringLiteral("brkoleta"), FieldType::Numeric, 5),
        FieldDef::make(QStringLiteral("brutto"), FieldType::Numeric, 11, 2),
        FieldDef::make(QStringLiteral("volumen"), FieldType::Numeric, 11, 2),
        FieldDef::make(QStringLiteral("lade_m"), FieldType::Numeric, 11, 2),
        FieldDef::make(QStringLiteral("obr_kg"), FieldType::Numeric, 11, 2),
        FieldDef::make(QStringLiteral("obracun"), FieldType::Memo),
        FieldDef::make(QStringLiteral("datum_izrade"), FieldType::Date),
    };
    // All base columns come before all VAT columns, then the four totals, the same order in which
    // amounts lists its values.
    for (int i = 0; i < int(PtvColumnCode::codes().size()); ++i)
        f << FieldDef::make(PtvColumnCode::baseColumn(i), FieldType::Numeric, 16, 2);
    for (int i = 0; i < int(PtvColumnCode::codes().size()); ++i)
        f << FieldDef::make(PtvColumnCode::vatColumn(i), FieldType::Numeric, 16, 2);
    for (const char* t : {"sumizn_1", "sumizn_2", "sumpdv_1", "sumpdv_2"})
        f << FieldDef::make(QString::fromLatin1(t), FieldType::Numeric, 16, 2);
    return f;
}

QList<std::pair<QString, Decimal>> VatBreakdown::amounts() const
{
    QList<std::pair<QString, Decimal>> a;
    // This loop runs over the columns and printFields over the codes, so the two counts must agree
    // for every amount to have its field.
    for (int i = 0; i < int(columns.size()); ++i)
        a.append({PtvColumnCode::baseColumn(i), columns[i].base});
    for (int i = 0; i < int(columns.size()); ++i)
        a.append({PtvColumnCode::vatColumn(i), columns[i].vat});
    a.append({QStringLiteral("sumizn_1"), sumizn_1});
    a.append({QStringLiteral("sumizn_2"), sumizn_2});
    a.append({QStringLiteral("sumpdv_1"), sumpdv_1});
    a.append({QStringLiteral("sumpdv_2"), sumpdv_2});
    return a;
}

} // namespace shipments
