#pragma once
// Pricing a service by a customer contract, on the contract rows as values.
//
// The search (chooseContract) takes the first contract, in stored order, of the
// first of four attempts that finds one: the customer's contract valid for the
// country, a general contract valid for it, the customer's contract for every
// country, a general one for every country; only contracts with a number and a
// zone column for the service count. The country list holds whole codes (split at
// commas, semicolons and blanks, case ignored); an empty country is in no list.
//
// Pricing (price) works out the chargeable weight (the greatest of the gross
// weight, loading metres × lademkg, volume × volkg and the entered chargeable
// weight), takes the first zone column for the service whose rule holds, then the
// first tariff row of that column's item whose rule holds, puts the row's amount of
// that zone into nCellValue and evaluates the row's price formula. Keys (contract
// number, customer, service) are compared without trailing blanks, a blank key
// equals only a blank one; a blank contract number names no contract and a blank
// service is priced by none.

#include "masterdata/ContractMatrix.h"

#include <optional>

namespace masterdata {

class ContractPricer {
public:
    static bool sameKey(const QString& a, const QString& b);
    // Equal keys of which neither is blank.
    static bool sameService(const QString& a, const QString& b);
    // The whole country codes of a list, upper case.
    static QStringList countryCodes(const QString& cdrzlist);

    // The index of the chosen candidate; nothing when none applies.
    static std::optional<qsizetype> chooseContract(const QList<ContractCandidate>& candidates,
                                                   const QString& customer, const QString& country,
                                                   const QString& service);

    static platform::Decimal chargeableWeight(const ContractInputs& in, const ContractHeader* contract);

    // Prices in.sif_sta by the contract (null: no contract). Sets nObrKg; with a
    // contract nid_val and cid_val; nCellValue when a cell is matched; nPrice, the
    // result. Evaluation errors are added to `errors`.
    static platform::Decimal price(const ContractMatrix* contract, ContractInputs& in, QStringList* errors);
};

} // namespace masterdata
