/*
 * Registers the form sets of the framework, shell, master data and shipments layers, in that
 * order, through one call for the tests.
 */
#include "framework/lookup/FrameworkFormSets.h"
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
}

} // namespace testsupport
