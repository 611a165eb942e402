#include "shipments/ShipmentFormSets.h"

namespace shipments {

void ShipmentFormSets::registerAll()
{
}

} // namespace shipments
