/*
 * Runs registerAll of six layers in one call and in a fixed order, from the framework through
 * shell, master data, shipments and invoices to interchange.
 */
#include "framework/lookup/FrameworkFormSets.h"
#include "interchange/InterchangeFormSets.h"
#include "invoices/InvoiceFormSets.h"
#include "masterdata/MasterDataFormSets.h"
#include "shell/ShellFormSets.h"
#include "shipments/ShipmentFormSets.h"

namespace testsupport {

void registerLayers()
{
    framework::FrameworkFormSets::registerAll();
    shell::ShellFormSets::registerAll();
    masterdata::MasterDataFormSets::registerAll();
    shipments::ShipmentFormSets::registerAll();
    invoices::InvoiceFormSets::registerAll();
    interchange::InterchangeFormSets::registerAll();
}

} // namespace testsupport
