#pragma once
// The cost and VAT breakdown of one shipment: the base and the VAT of its charge
// lines in the ten columns of PtvColumnCode (lines of one code added up), and the
// two totals of each. VAT = base x rate / 100 x (1 - exemption / 100), rounded to
// two decimals once per line.

#include "shipments/ChargeLine.h"
#include "shipments/PtvColumnCode.h"
#include "shipments/ServiceTaxLookup.h"

#include "platform/db/Catalog.h"

#include <QList>
#include <array>

namespace shipments {

struct VatBreakdown {
    struct Column {
        platform::Decimal base;
        platform::Decimal vat;
    };
    std::array<Column, 10> columns{};   // in PtvColumnCode order
    platform::Decimal sumizn_1, sumizn_2, sumpdv_1, sumpdv_2;

    static VatBreakdown of(const QList<ChargeLine>& lines, ServiceTaxLookup& taxes);
    static platform::Decimal vatOf(const platform::Decimal& base, const ServiceTaxLookup::Tax& tax);

    // The columns of the print cursor czbirptvdok1, in order: the shipment's, the
    // header's date, the twenty amounts and the four totals (N 16,2, so that no
    // total overflows).
    static QList<platform::FieldDef> printFields();
    // The amount columns and totals by their names in the print cursor.
    QList<std::pair<QString, platform::Decimal>> amounts() const;
};

} // namespace shipments
