#pragma once
// The documents of chosen kinds dated in a period: from the tables for the export,
// from a packet read for the import. Kind after kind in the order asked, within a
// kind by date, then number; both days of the period included.

#include "interchange/documents/SelectedDocument.h"
#include "interchange/packet/PacketDocument.h"
#include "platform/db/DataSession.h"

#include <QList>
#include <QStringList>

namespace interchange {

class DocumentSelection {
public:
    struct Criteria {
        QStringList kinds;          // ids of the ticked kinds, in list order
        QDate from;
        QDate to;
        bool notAccounted = false;  // invoices only when not yet posted
    };

    // Nothing, with the reason in `error`, when a table cannot be read.
    static std::optional<QList<SelectedDocument>> select(platform::Database& db, const Criteria& criteria,
                                                         QString* error = nullptr);
    // The documents of one kind; an id that is no kind gives none.
    static std::optional<QList<SelectedDocument>> documentsOf(platform::DataSession& session, const QString& kindId,
                                                              const Criteria& criteria, QString* error = nullptr);
    // The packet's documents by the same rules (the posted filter is not used).
    static QList<SelectedDocument> select(const QList<PacketDocument>& packet, const Criteria& criteria);

    // The earliest and the latest date of a packet's documents (invalid for none):
    // the period the import proposes after a file is read.
    static std::pair<QDate, QDate> period(const QList<PacketDocument>& packet);

    // Within a kind: by date, then number, then key.
    static void order(QList<SelectedDocument>& documents);
};

} // namespace interchange
