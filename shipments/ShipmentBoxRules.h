#pragma once
// The box rules of the shipment forms by the names that box tables give them,
// with their parameters in brackets:
//   "CustomsBox" or "CustomsBox(AIR)"       the customs rules, model or air
//   "PositionBox"                           position to shipment mark
//   "ForeignForwarderBox(3)"                foreign forwarder to position, width 3 (4 when not given)
//   "PartnerBox(tx_koris)"                  NAD text into that field
//   "ImporterBox" or "ImporterBox(NOFORWARDER)"
//   "SchemeBox" or "SchemeBox(awbpos_uv)"   charge lines from a scheme, variant of that form set
//   "PickedShipmentBox(pojpos_iz)"          a dispatch filled from a picked shipment
//   "WarehouseBox(sklbrutto1)"              arrived gross or packages into its warehouse box
//   "DriverBox"                             carrier and registrations from a picked driver
// An empty rule makes a plain text box.

#include <QString>

class QWidget;

namespace framework {
class xtxtbase;
}

namespace shipments {

class ShipmentBoxRules {
public:
    // The box of the rule; nullptr for a rule name that is not known.
    static framework::xtxtbase* make(QStringView rule, QWidget* parent = nullptr);
    static bool known(QStringView rule);
};

} // namespace shipments
