#pragma once
// The demo kuna invoices "DEMO-1/2023" and "DEMO-2/2023" of SAVA-UVOZ for goods sent
// by ALPEN-HANDEL, priced under the demo contract "DEMO-UG-001": their items taxed
// from the services, tariffs and exemptions, a transport priced in euros by the
// contract and converted at the HNB list of the document date, an exempt storage,
// and the totals the items move; the second one posted. Invoices already in the
// database are left alone, so a second run adds nothing.

#include "platform/db/DataSession.h"

#include <QSet>

class DemoInvoices {
public:
    // The rows added, or -1 with error (nothing is written then).
    static int apply(platform::Database& db, QString* error);

    // The invoice tables faktura_z and faktura_s opened in the session, buffered, and
    // the uq_id of the headers there; false with error.
    static bool openTables(platform::DataSession& s, QSet<QString>* there, QString* error);
    // Both tables' rows committed in one transaction; false with error (rolled back).
    static bool commitTables(platform::DataSession& s, QString* error);
};
