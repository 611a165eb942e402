/*
 * Works out the amounts of one item: base, tax on it and total. Each way of giving the tax ends in
 * TaxRule::tax(), and the tax is rounded to two decimals before it is added.
 */
#include "invoices/ItemAmounts.h"

namespace invoices {

using platform::Decimal;

Decimal ItemAmounts::money(const Decimal& x)
{
    return x.round(2);
}

ItemAmounts ItemAmounts::of(const Decimal& base, const TaxRule& rule)
{
    ItemAmounts a;
    // The base is taken as given; baseOf() and contractBaseOf() round it beforehand. A base of
    // 98.76 with a tax of 24.691 gives 24.69 and 123.45.
    a.iznbp = base;
    a.iznpor = money(rule.tax(base));
    a.iznos = totalOf(a.iznbp, a.iznpor);
    return a;
}

ItemAmounts ItemAmounts::of(const Decimal& base, const Decimal& rate, const Decimal& exemptShare)
{
    return of(base, withShare(rate, exemptShare));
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
    return money(withShare(rate, exemptShare).tax(base));
}

TaxRule ItemAmounts::withShare(const Decimal& rate, const Decimal& exemptShare)
{
    // the share an item's box already holds, as the one row of its own tax type
    const QString type = QStringLiteral("*");
    // Rule and row share the type "*", so that the row's share applies to this rule.
    return TaxRule(rate, type, {ExemptionRow{type, exemptShare, Decimal()}});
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
