#pragma once
// ContractPricing over the contract price calculator: the search sets the party,
// the country and the service and asks SetActiveContract; the price sets the
// measures and the goods value and asks calcprice. The calculator keeps its inputs
// from call to call, as one scheme application expects.

#include "shipments/ContractPricing.h"

namespace masterdata {
class spedugocalc;
}

namespace shipments {

class SpedugocalcPricing : public ContractPricing {
public:
    explicit SpedugocalcPricing(masterdata::spedugocalc& calc) : calc_(calc) {}

    std::optional<Contract> findContract(const QString& partyKey, const QString& country,
                                         const QString& service) override;
    Price price(const Inputs& inputs) override;

private:
    masterdata::spedugocalc& calc_;
};

} // namespace shipments
