#pragma once
// One calculation line of a shipment, as its memo obracun and the cursor
// pojpos_obracun hold it.

#include "platform/value/Decimal.h"

#include <QString>

namespace shipments {

struct ChargeLine {
    QString sifra;            // service code
    platform::Decimal iznbp;  // amount without VAT
    platform::Decimal iznpor;
    platform::Decimal iznos;
    platform::Decimal por_stopa;
    platform::Decimal cijena;
    platform::Decimal kolicina;
    QString tip_stranke;      // PartyTypeMarker
    QString ozn_ugo;          // contract mark
    bool iznfix = false;      // "Fiksno"

    friend bool operator==(const ChargeLine&, const ChargeLine&) = default;
};

} // namespace shipments
