#pragma once
// The party rules of a delivery note. The importer fills an empty consignee and,
// while no delivery partner is set, the delivery address, contact and telephone;
// a delivery partner fills an empty consignee and always the address, and the
// contact and telephone its record carries.

#include "invoices/RuleBoxes.h"
#include "platform/db/Record.h"

namespace invoices {

class DeliveryNoteRules {
public:
    // The rule of the box once its value is accepted, with the partner record its
    // lookup handed back; false for a box without a rule here.
    static bool accepted(const QString& box, const platform::Record& pick, RuleBoxes& boxes);
    // The header's boxes: the shipment picked into `id_pojpos` (PickedShipmentCopy),
    // then the party rules above.
    static bool header(const QString& box, const platform::Record& pick, RuleBoxes& boxes);

private:
    static void contactFrom(const platform::Record& pick, RuleBoxes& boxes);
};

} // namespace invoices
