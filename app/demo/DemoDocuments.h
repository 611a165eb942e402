#pragma once
// The demo calculation sheet, delivery note and transport order of the demo shipment
// "ALPE-23-0001": a sheet "DEMO-OB-1/2023" whose lines are paid by SAVA-UVOZ and
// DRAVA-SPED (two sheets print), a delivery note "DEMO-DOST-1/2023" delivered to
// MARJAN-LOG, and a transport order "DEMO-NP-1/2023" loading at ALPEN-HANDEL for the
// consignee SAVA-UVOZ, cleared for import by its forwarder DRAVA-SPED and carried by
// JADRAN-TRANS. Rows already in the database are left alone.

#include "platform/db/Database.h"

class DemoDocuments {
public:
    // The rows added, or -1 with error (nothing is written then).
    static int apply(platform::Database& db, QString* error);
};
