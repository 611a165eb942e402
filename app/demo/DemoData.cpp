/*
 * Loads all demo data by running the loaders one after another and adding up their row counts. The
 * configuration rows go first because the later loaders look up or change rows already stored. The
 * first negative result ends the run, and nothing here undoes the earlier steps.
 */
#include "app/demo/DemoData.h"

#include "app/demo/DemoContracts.h"
#include "app/demo/DemoDocuments.h"
#include "app/demo/DemoInvoices.h"
#include "app/demo/DemoShipments.h"
#include "app/demo/DemoTakenOver.h"
#include "platform/db/ConfigRows.h"

int DemoData::apply(platform::Database& db, QString* error)
{
    const int rows = platform::ConfigRows::apply(db, folder(), error);
    if (rows < 0)
        return rows;
    const int matrices = DemoContracts::apply(db, error);
    if (matrices < 0)
        return matrices;
    // the shipments' NAD texts and charge lines change rows already counted
    if (DemoShipments::apply(db, error) < 0)
        return -1;
    const int invoices = DemoInvoices::apply(db, error);
    if (invoices < 0)
        return invoices;
    const int documents = DemoDocuments::apply(db, error);
    if (documents < 0)
        return documents;
    const int takenOver = DemoTakenOver::apply(db, error);
    if (takenOver < 0)
        return takenOver;
    return rows + matrices + invoices + documents + takenOver;
}
