#pragma once
// The internal packet "INT_1_0" of the ticked documents: for each one the record of
// its header row and a record of its child rows per link (a shipment's received and
// dispatched single shipments, an invoice's items), read through the engine, and
// the packet file of those records.

#include "interchange/Progress.h"
#include "interchange/documents/SelectedDocument.h"
#include "interchange/posting/PacketRecord.h"
#include "platform/db/DataSession.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace interchange {

class InternalPacket {
public:
    // The records of the documents in the order given; a kind that is no kind of
    // the packet adds none, a document deleted since it was listed gives records
    // without rows. Nothing, with the reason, on a fault or a cancel (`cancelled`).
    static std::optional<QList<PacketRecord>> records(platform::DataSession& session,
                                                      const QList<SelectedDocument>& documents,
                                                      Progress* progress = nullptr, QString* error = nullptr,
                                                      bool* cancelled = nullptr);
    // The inner document of rows of a table: element-centric XML without a schema,
    // in Windows-1250, escaped for the packet; a secret field is left out.
    static std::optional<QString> innerDocument(platform::DataSession& session, const platform::TableDef& table,
                                                const QString& rowElement, const QList<platform::Record>& rows,
                                                QString* error = nullptr);
    // The packet file of the records: every one, in order, behind the schema.
    static std::optional<QByteArray> file(platform::DataSession& session, const QList<PacketRecord>& records,
                                          QString* error = nullptr);
};

} // namespace interchange
