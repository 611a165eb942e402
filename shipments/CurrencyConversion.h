#pragma once
// What the shipments ask of the currency converter: an amount from one currency
// into another at the middle rate of the newest rate list of any bank dated on or
// before the date.

#include "platform/value/Decimal.h"

#include <QDate>
#include <QString>

namespace shipments {

class CurrencyConversion {
public:
    virtual ~CurrencyConversion() = default;

    struct Currency {
        QString nid_val;   // numeric code, may be empty
        QString cid_val;   // letter code, may be empty
    };
    enum class Outcome {
        Converted,
        NoRateList,   // no list dated on or before the date
        NoRate,       // the list has no rate for one of the currencies
    };
    struct Result {
        Outcome outcome = Outcome::Converted;
        platform::Decimal amount;
        bool ok() const { return outcome == Outcome::Converted; }
    };
    virtual Result convert(const QDate& date, const platform::Decimal& amount, const Currency& from,
                           const Currency& to) = 0;
};

} // namespace shipments
