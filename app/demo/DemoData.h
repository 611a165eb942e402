#pragma once
// Demo rows (data/demo/*.json, compiled in under :/data/demo): a few partners and
// their address and driver, currencies, countries, languages, units, taxes,
// services, a posting scheme, delivery terms, a customs office, the bank "HNB" with
// two rate lists, two contracts with their tariff matrices (DemoContracts) and a
// calculation scheme, shipments of every kind with their NAD texts and priced
// charge lines (DemoShipments), and two kuna invoices with their items
// (DemoInvoices). They are added by the
// tool spedicija_demo only, never by the program itself; rows already in the
// database are left alone, so a second run adds nothing.

#include "platform/db/Database.h"

#include <QString>

class DemoData {
public:
    static QString folder() { return QStringLiteral(":/data/demo"); }
    // Adds the demo rows that are missing; the number added, or -1 with error.
    static int apply(platform::Database& db, QString* error);
};
