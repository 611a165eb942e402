#pragma once
// CurrencyConversion over the currency converter: the newest list of any bank dated
// on or before the date (read again only when the date changes), and a conversion
// only when the list has a rate for both currencies, so that a missing rate is told
// and never taken as the figure in the list's currency.

#include "shipments/CurrencyConversion.h"

namespace masterdata {
class cambiovalute;
}

namespace shipments {

class RateListConversion : public CurrencyConversion {
public:
    explicit RateListConversion(masterdata::cambiovalute& converter) : cv_(converter) {}

    Result convert(const QDate& date, const platform::Decimal& amount, const Currency& from,
                   const Currency& to) override;

private:
    masterdata::cambiovalute& cv_;
    QDate listDate_;
};

} // namespace shipments
