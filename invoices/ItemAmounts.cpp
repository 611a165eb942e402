#include "invoices/ItemAmounts.h"

namespace invoices {

using platform::Decimal;

Decimal ItemAmounts::money(const Decimal& x)
{
    return x.round(2);
}

ItemAmounts ItemAmounts::of(const Decimal& base, const Decimal& rate, const Decimal& exemptShare)
{
    ItemAmounts a;
    a.iznbp = base;
    a.iznpor = taxOf(base, rate, exemptShare);
    a.iznos = totalOf(a.iznbp, a.iznpor);
    return a;
}

ItemAmounts ItemAmounts::of(const Decimal& base, const Decimal& rate, const TaxRule::ExemptionRows& rows,
                            const QString& taxType)
{
    return of(base, rate, TaxRule::exemptShare(rows, taxType));
}

Decimal ItemAmounts::baseOf(const Decimal& price, const Decimal& quantity)
{
    return money(price * quantity);
}

Decimal ItemAmounts::contractBaseOf(const Decimal& convertedPrice)
{
    return money(convertedPrice);
}

Decimal ItemAmounts::taxOf(const Decimal& base, const Decimal& rate, const Decimal& exemptShare)
{
    return money(TaxRule::tax(base, rate, exemptShare));
}

Decimal ItemAmounts::totalOf(const Decimal& base, const Decimal& tax)
{
    return base + tax;
}

ItemAmounts operator-(const ItemAmounts& a, const ItemAmounts& b)
{
    return {a.iznbp - b.iznbp, a.iznpor - b.iznpor, a.iznos - b.iznos};
}

} // namespace invoices
