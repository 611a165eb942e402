/*
 * Enters a factory in the form set registry for each row of the two variant tables, under the form
 * name of that row. Each call of a factory makes a new form set.
 */
#include "shipments/ShipmentFormSets.h"

#include "shipments/ConsolidatedFormSet.h"
#include "shipments/SingleShipmentFormSet.h"

#include "framework/forms/FormSetRegistry.h"

namespace shipments {

void ShipmentFormSets::registerAll()
{
    framework::FormSetRegistry& registry = framework::FormSetRegistry::instance();
    // under the names the dashboard opens them by
    for (const ConsolidatedVariant& v : ConsolidatedVariant::table()) {
        // The lambda keeps this pointer, not a copy, so the table rows must stay in place for as
        // long as the registry can call it.
        const ConsolidatedVariant* variant = &v;
        registry.add(QString::fromLatin1(v.info().formName),
                     [variant] { return new ConsolidatedFormSet(*variant); });
    }
    for (const SingleShipmentVariant& v : SingleShipmentVariant::table()) {
        const SingleShipmentVariant* variant = &v;
        registry.add(QString::fromLatin1(v.info().formName),
                     [variant] { return new SingleShipmentFormSet(*variant); });
    }
}

} // namespace shipments
