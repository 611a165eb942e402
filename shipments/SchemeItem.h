#pragma once
// One item of a calculation scheme as the scheme reader hands it over: the
// service code, its amount, the party marker and how it is charged.

#include "platform/value/Decimal.h"

#include <QString>

namespace shipments {

struct SchemeItem {
    static constexpr int Fixed = 1;        // "Fiksno": the scheme's amount
    static constexpr int ByContract = 2;   // "Po ugovoru": priced from the customer's contract

    QString ozn_stavke;          // service code
    platform::Decimal osn_izn;   // the item's amount
    QString tip_stranke;         // PartyTypeMarker
    int obr_type = Fixed;
};

} // namespace shipments
