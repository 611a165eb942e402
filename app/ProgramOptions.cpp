/*
 * Builds the options the program starts with: the resources folder, worked out from the
 * executable's directory and the path compiled in as SPED_RESOURCES_DIR, and a callback that
 * registers the form sets.
 */
#include "app/ProgramOptions.h"

#include "framework/lookup/FrameworkFormSets.h"
#include "interchange/InterchangeFormSets.h"
#include "invoices/InvoiceFormSets.h"
#include "masterdata/MasterDataFormSets.h"
#include "shell/ShellFormSets.h"
#include "shipments/ShipmentFormSets.h"

#include <QCoreApplication>

namespace app {

shell::Startup::Options ProgramOptions::make()
{
    shell::Startup::Options options;
    options.resourcesDir =
        shell::Startup::resourcesFolder(QCoreApplication::applicationDirPath(), QStringLiteral(SPED_RESOURCES_DIR));
    // every layer registers its own form sets, in layer order
    options.registerFormSets = [] {
        // Runs when the callback is called, not while make builds the options.
        framework::FrameworkFormSets::registerAll();
        shell::ShellFormSets::registerAll();
        masterdata::MasterDataFormSets::registerAll();
        shipments::ShipmentFormSets::registerAll();
        invoices::InvoiceFormSets::registerAll();
        interchange::InterchangeFormSets::registerAll();
    };
    return options;
}

} // namespace app
