#pragma once
// The amounts of an invoice item or a calculation line: the base without tax
// (`iznbp`), the tax (`iznpor`) and the total (`iznos`). Every amount has two
// decimals, rounded half away from zero where it is formed: the base from price and
// quantity or from a converted contract price, the tax from the tax rule. The total
// is base plus tax and needs no rounding.

#include "invoices/InvoiceTaxRule.h"
#include "platform/value/Decimal.h"

namespace invoices {

class ItemAmounts {
public:
    platform::Decimal iznbp;
    platform::Decimal iznpor;
    platform::Decimal iznos;

    // The amounts of a base taxed at the rate less the exempt share.
    static ItemAmounts of(const platform::Decimal& base, const platform::Decimal& rate,
                          const platform::Decimal& exemptShare);
    // The amounts of a base taxed by the rule of its tariff and exemption.
    static ItemAmounts of(const platform::Decimal& base, const TaxRule& rule);

    static platform::Decimal baseOf(const platform::Decimal& price, const platform::Decimal& quantity);
    // A contract price once converted into the document's currency.
    static platform::Decimal contractBaseOf(const platform::Decimal& convertedPrice);
    static platform::Decimal taxOf(const platform::Decimal& base, const platform::Decimal& rate,
                                   const platform::Decimal& exemptShare);
    static platform::Decimal totalOf(const platform::Decimal& base, const platform::Decimal& tax);

    friend ItemAmounts operator-(const ItemAmounts& a, const ItemAmounts& b);
    friend bool operator==(const ItemAmounts& a, const ItemAmounts& b) = default;

private:
    // The one rounding of item amounts.
    static platform::Decimal money(const platform::Decimal& x);
    static TaxRule withShare(const platform::Decimal& rate, const platform::Decimal& exemptShare);
};

} // namespace invoices
