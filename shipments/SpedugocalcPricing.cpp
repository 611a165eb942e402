/*
 * Passes contract searches and price requests to one shared calculator by setting its fields,
 * calling it and reading the result fields back. Because price sets neither the party nor the
 * service, findContract has to run first for the same shipment.
 */
#include "shipments/SpedugocalcPricing.h"

#include "masterdata/spedugocalc.h"

namespace shipments {

std::optional<ContractPricing::Contract> SpedugocalcPricing::findContract(const QString& partyKey,
                                                                          const QString& country,
                                                                          const QString& service)
{
    calc_.cIDFirme = partyKey;
    // The price call sets this same field again from its own inputs, so the country searched for
    // does not outlast it.
    calc_.cInDRZ = country;
    calc_.sif_sta = service;
    if (!calc_.SetActiveContract())
        return std::nullopt;
    return Contract{calc_.ozn_ugo, calc_.nid_val, calc_.cid_val};
}

ContractPricing::Price SpedugocalcPricing::price(const Inputs& in)
{
    calc_.cInPB = in.postcode;
    calc_.cInDRZ = in.country;
    calc_.nInBto = in.gross;
    calc_.nInBrKol = in.packages;
    calc_.nInLm = in.loadingMetres;
    calc_.nInVol = in.volume;
    calc_.nInObrKg = in.chargeableWeight;
    calc_.nFakVriRobeIzn = in.goodsValue;
    calc_.cFakVriRobeVal = in.goodsCurrency;
    const platform::Decimal amount = calc_.calcprice();
    return {amount, calc_.nid_val, calc_.cid_val};
}

} // namespace shipments
