#pragma once
// Writes the documents of a packet into this database, each document in a
// transaction of its own: its header row and child rows written whole by key, the
// child rows kept here under its links that the packet no longer holds deleted
// (unless another header here holds one by its other link). A document whose key,
// or a child's, belongs here to another document is refused; an invoice posted here
// is left as it is; a link empty in the packet leaves the one set here. A document
// that fails while it is written is rolled back alone. The clerk's cancel stops
// between documents.

#include "interchange/Progress.h"
#include "interchange/packet/PacketDocument.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace interchange {

class PacketImport {
public:
    struct Result {
        int imported = 0;
        int asked = 0;
        QStringList notImported;   // each document that did not come in, with the reason
        bool cancelled = false;

        // The end message: what came in and what did not.
        QString message() const;
    };

    static Result apply(platform::Database& db, const QList<PacketDocument>& documents, Progress* progress = nullptr);
};

} // namespace interchange
