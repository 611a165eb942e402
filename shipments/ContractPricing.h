#pragma once
// What the charge-scheme application asks of the contract price calculator: the
// contract that prices a service for a party and country, and the price of that
// contract for a shipment's measures and goods value.

#include "platform/value/Decimal.h"

#include <QString>
#include <optional>

namespace shipments {

class ContractPricing {
public:
    virtual ~ContractPricing() = default;

    struct Contract {
        QString mark;       // ozn_ugo
        QString nid_val;    // the contract's currency, numeric ...
        QString cid_val;    // ... and letter code
    };
    // The contract for the service: the party's for the country, a general one for
    // the country, the party's and a general one without countries; nothing when
    // none prices the service.
    virtual std::optional<Contract> findContract(const QString& partyKey, const QString& country,
                                                 const QString& service) = 0;

    struct Inputs {
        QString postcode;
        QString country;
        platform::Decimal gross;
        platform::Decimal packages;
        platform::Decimal loadingMetres;
        platform::Decimal volume;
        platform::Decimal chargeableWeight;   // as entered on the shipment
        platform::Decimal goodsValue;
        QString goodsCurrency;                // letter code
    };
    struct Price {
        platform::Decimal amount;   // 0 when the tariff prices nothing
        QString nid_val;            // the currency of the price
        QString cid_val;
    };
    // The price of the contract found last.
    virtual Price price(const Inputs& inputs) = 0;
};

} // namespace shipments
