#pragma once
// The demo documents taken over from the demo shipments by the invoice family's own
// steps (the pick of the shipment, the take-over of its charge lines at the save):
// a kuna invoice from the single shipment received, a euro invoice in English from
// the single shipment dispatched, and a credit note with one item for the first.
// Documents already there are left alone.

#include "platform/db/Database.h"

class DemoTakenOver {
public:
    // The rows added, or -1 with error (nothing is written then).
    static int apply(platform::Database& db, QString* error);
};
