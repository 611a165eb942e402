#pragma once
// The stamp every save of a shipment puts on its rows: kind, direction and sign of
// the form set, and the first status "010" where the row has none.

#include "shipments/ShipmentCodes.h"

#include "platform/db/Record.h"

namespace shipments {

class ShipmentStamp {
public:
    static inline const QString FirstStatus = QStringLiteral("010");

    // Stamps a header or single shipment row (item_id, oper_id, oper_sign,
    // logstatcode) from the form set; a status already set stays. The browsers
    // stamp nothing: false, and the row is left as it is.
    static bool stamp(const ShipmentFormSetInfo& formSet, platform::Record& row);
    // The status a row is written with.
    static QString statusOnSave(const QString& status);
};

} // namespace shipments
