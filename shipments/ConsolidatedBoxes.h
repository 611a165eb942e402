#pragma once
// The boxes of the consolidated shipment forms as tables, made of the groups of
// the single shipment forms where they are the same: the header form (all on one
// page, HeaderPage: the marks, the transport, the transit document, the counters
// and the customs boxes), received with the border forwarder and dispatched with
// the driver instead; the single shipment form with the mark and the parties above
// its page frame, the goods on "Podaci o robi" and the charge lines with the
// scheme on "Obračun troškova", the dispatch without the foreign position.

#include "shipments/SingleShipmentBoxes.h"

namespace shipments {

class ConsolidatedBoxes {
public:
    static constexpr int HeaderPage = 1;
    static inline const char* const ItemPageCaptions[2] = {"Podaci o robi", "Obračun troškova"};

    static const QList<ShipmentBoxRow>& headerReceived();
    static const QList<ShipmentBoxRow>& headerDispatched();
    static const QList<ShipmentBoxRow>& itemReceived();
    static const QList<ShipmentBoxRow>& itemDispatched();
};

} // namespace shipments
