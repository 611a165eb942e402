#pragma once
// Reads the invoices of an export list through the engine for the accounting files:
// the ticked invoices by key (a key listed twice once), their lines by `id_parent`,
// each invoice's in stored order, and, once per export, the partners, services,
// exemptions and posting schemes into maps by their trimmed key (the first stored
// row of a key wins); the rate of a foreign currency from the newest "HNB" list on
// or before the invoice's date, one list read per date. Nothing is read per line or
// per partner.

#include "interchange/documents/SelectedDocument.h"
#include "interchange/posting/InvoiceRecord.h"
#include "interchange/posting/PostingSlots.h"
#include "platform/db/Database.h"

#include <QList>
#include <optional>

namespace interchange {

class InvoiceReader {
public:
    static inline const QString RateBank = QStringLiteral("HNB");

    struct Result {
        QList<InvoiceRecord> invoices;      // in list order
        QList<SelectedDocument> missing;    // deleted since the list was made
        PostingSlots slots;                 // the posting schemes slot by slot
    };

    // The ticked invoices of the documents (shipments and unticked rows are passed
    // over). Nothing, with the reason, when a table cannot be read.
    static std::optional<Result> read(platform::Database& db, const QList<SelectedDocument>& documents,
                                      QString* error = nullptr);
};

} // namespace interchange
