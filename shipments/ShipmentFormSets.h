#pragma once
// The form sets of consolidated, single and air shipments in the form set registry.

namespace shipments {

class ShipmentFormSets {
public:
    static void registerAll();
};

} // namespace shipments
