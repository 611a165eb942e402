#pragma once
// Marks the exported invoices posted (`accounted`) in one transaction: each ticked
// invoice still found by its key and number gets the one-field write, checked
// against the row version read. A row changed meanwhile on another workstation
// marks nothing and is named; invoices deleted or renumbered since the list are
// named and left alone; shipments are passed over.

#include "interchange/Progress.h"
#include "interchange/documents/SelectedDocument.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace interchange {

class PostedMarker {
public:
    struct Result {
        int marked = 0;             // posted now or already posted
        QStringList notFound;       // deleted or renumbered since the list was made
        QString refusal;            // why nothing was marked
        bool cancelled = false;

        bool ok() const { return refusal.isEmpty() && !cancelled; }
        QString message() const;
    };

    static Result mark(platform::Database& db, const QList<SelectedDocument>& documents, Progress* progress = nullptr);
};

} // namespace interchange
