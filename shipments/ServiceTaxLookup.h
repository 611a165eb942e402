#pragma once
// The tax of a service as the cost and VAT breakdown needs it: the rate of the
// service's tax tariff and the exemption percentage of its exemption row for the
// tariff's tax type, both in per cent (0 where the code lists have nothing).

#include "platform/value/Decimal.h"

#include <QString>

namespace shipments {

class ServiceTaxLookup {
public:
    virtual ~ServiceTaxLookup() = default;

    struct Tax {
        platform::Decimal rate;
        platform::Decimal exemption;
    };
    virtual Tax taxOf(const QString& serviceCode) = 0;
};

} // namespace shipments
