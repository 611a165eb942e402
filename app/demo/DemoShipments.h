#pragma once
// The demo shipments (zbpos_z and pojpos_z rows "DEMO...") as the forms would
// leave them: the partners' NAD texts beside the partner fields, and the charge
// lines of the single shipments priced from their calculation scheme and the
// contracts through the charge-scheme application of their form set. A row that
// has its NAD text or charge lines already is left alone, so a second run changes
// nothing.

#include "platform/db/Database.h"

class DemoShipments {
public:
    // The rows changed, or -1 with error (nothing is written then).
    static int apply(platform::Database& db, QString* error);
};
