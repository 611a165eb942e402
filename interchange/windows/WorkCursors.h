#pragma once
// The in-memory work cursors of the export and import windows: the kinds offered
// (`cseldoctypes`), the documents listed (`cselecteddocs`) and the packet's records
// (`coutputdocdata`, `cinputdocdata`), and the lists they hold. With captions the
// fields carry the headers of the windows' set columns; without, a grid heads each
// column with its field's name.

#include "interchange/documents/SelectedDocument.h"
#include "interchange/posting/PacketRecord.h"
#include "platform/db/DataSession.h"

#include <QList>
#include <QStringList>

namespace interchange {

class WorkCursors {
public:
    static inline const QString Kinds = QStringLiteral("cseldoctypes");
    static inline const QString Documents = QStringLiteral("cselecteddocs");

    // Both lists made empty; the kinds filled, every one ticked.
    static bool create(platform::DataSession& session, bool captions);
    // A packet cursor of the records' fields, made empty.
    static bool createRecords(platform::DataSession& session, const QString& alias);

    // The ids of the ticked kinds, in list order.
    static QStringList tickedKinds(platform::DataSession& session);
    static void setDocuments(platform::DataSession& session, const QList<SelectedDocument>& documents);
    // The listed documents with their ticks, in list order.
    static QList<SelectedDocument> documents(platform::DataSession& session);

    static void setRecords(platform::DataSession& session, const QString& alias, const QList<PacketRecord>& records);
    static QList<PacketRecord> records(platform::DataSession& session, const QString& alias);
};

} // namespace interchange
