#include "framework/lookup/FrameworkFormSets.h"
#include "interchange/InterchangeFormSets.h"
#include "invoices/InvoiceFormSets.h"
#include "masterdata/MasterDataFormSets.h"
#include "shipments/ShipmentFormSets.h"
#include "shell/ShellFormSets.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shell::Startup::Options options;
    options.resourcesDir =
        shell::Startup::resourcesFolder(QCoreApplication::applicationDirPath(), QStringLiteral(SPED_RESOURCES_DIR));
    // every layer registers its own form sets, in layer order
    options.registerFormSets = [] {
        framework::FrameworkFormSets::registerAll();
        shell::ShellFormSets::registerAll();
        masterdata::MasterDataFormSets::registerAll();
        shipments::ShipmentFormSets::registerAll();
        invoices::InvoiceFormSets::registerAll();
        interchange::InterchangeFormSets::registerAll();
    };
    shell::Startup startup(std::move(options));
    return startup.run();
}
