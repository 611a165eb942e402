/*
 * Packs documents in two layers: the rows of a table become an inner XML document, which is
 * escaped and carried as text in a field of an outer packet record. records() makes the inner
 * layer, reading a document's header and child rows by its key, and file() later wraps the
 * finished records into the outer XML and encodes it. A fault or a cancel in records() drops what
 * was gathered, so a partial list is never returned.
 */
#include "interchange/packet/InternalPacket.h"

#include "framework/procs/CodePage1250.h"
#include "framework/procs/XmlDataBuffer.h"
#include "interchange/RowFilters.h"
#include "interchange/documents/DocumentKinds.h"
#include "interchange/packet/PacketFormat.h"
#include "platform/db/Database.h"

using framework::XmlDataBuffer;
using platform::Record;

namespace interchange {

namespace {

// The rows of the table whose field equals the key, in stored order.
std::optional<QList<Record>> rowsWhere(platform::DataSession& session, const QString& table, QStringView field,
                                       const QString& key, QString* error)
{
    // The table stays open under its own "pk_" alias and is used again for the next document; just
    // the filter changes from call to call.
    const QString alias = QStringLiteral("pk_") + table;
    if (!session.isOpen(alias) && !session.use(table, alias)) {
        if (error)
            *error = session.lastError().message;
        return std::nullopt;
    }
    platform::Cursor& c = *session.cursor(alias);
    c.setOrder(QString());
    c.setFilter(RowFilters::textIn(c.def().fieldIndex(field), {key}));
    QList<Record> out;
    for (c.goTop(); !c.eof(); c.skip())
        out.append(c.scatter());
    // The outcome of the reading is kept before the filter is cleared, so that clearing it cannot
    // hide a fault. The filter goes on both paths, since the cursor stays open for later calls.
    const bool ok = c.lastError().ok();
    if (!ok && error)
        *error = c.lastError().message;
    c.clearFilter();
    if (!ok)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<QString> InternalPacket::innerDocument(platform::DataSession& session, const platform::TableDef& table,
                                                     const QString& rowElement, const QList<Record>& rows,
                                                     QString* error)
{
    XmlDataBuffer::Options o;
    o.inlineSchema = false;
    o.rowElement = rowElement;
    o.encoding = PacketFormat::encoding();
    o.lineBreak = QStringLiteral("\n");
    o.angleReferences = true;
    // a secret field never leaves the database
    QList<platform::FieldDef> fields;
    for (const platform::FieldDef& f : table.fields)
        if (!f.secret)
            fields.append(f);
    const auto xml = XmlDataBuffer::write(session, QStringLiteral("pk_rows"), fields, rows, o, error);
    if (!xml)
        return std::nullopt;
    // Escaping turns the whole document into plain text, so its tags are not read as elements of
    // the packet around it.
    return PacketFormat::escape(*xml);
}

std::optional<QList<PacketRecord>> InternalPacket::records(platform::DataSession& session,
                                                           const QList<SelectedDocument>& documents,
                                                           Progress* progress, QString* error, bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    QList<PacketRecord> out;
    if (progress)
        progress->start(QStringLiteral("Pakiranje dokumenata"), int(documents.size()));
    // Shared way out for faults and cancels: it closes the progress and returns nothing, so the
    // records in `out` are lost. The error is filled for a cancel too, and `cancelled` is what
    // tells the two apart.
    auto stop = [&](const QString& why) -> std::optional<QList<PacketRecord>> {
        if (progress)
            progress->finish();
        if (error)
            *error = why;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < documents.size(); ++i) {
        if (progress && !progress->step(int(i))) {
            if (cancelled)
                *cancelled = true;
            return stop(QStringLiteral("Pakiranje je prekinuto."));
        }
        const SelectedDocument& d = documents[i];
        const DocumentKind* kind = DocumentKinds::find(d.docTypeId);
        if (!kind)
            continue;
        // The definitions come from the open database, so the fields packed are those its tables
        // have now.
        const auto headerDef = session.database().table(kind->table);
        const auto childDef = session.database().table(kind->childTable);
        if (!headerDef || !childDef)
            return stop(QStringLiteral("Tablice dokumenta %1 nema u bazi.").arg(d.label()));
        QString why;
        // Each successful call appends one record, even when no rows match, and the level tells
        // header from child. The document's key selects the rows in both tables: by `uq_id` in the
        // header table, by the given link field in the child table. `why` gets the reason from the
        // reading or from the XML step.
        auto add = [&](const platform::TableDef& def, QStringView field, const QString& element, QChar level) {
            const auto rows = rowsWhere(session, def.name, field, d.uqId, &why);
            const auto inner = rows ? innerDocument(session, def, element, *rows, &why) : std::nullopt;
            if (!inner)
                return false;
            out.append({kind->id, d.uqId, d.oznDok, d.docDate, *inner, level});
            return true;
        };
        bool ok = add(*headerDef, u"uq_id", PacketFormat::headerElement(), PacketFormat::headerLevel());
        // One record is made per link, so a kind with two links gives three: the header and two of
        // children. After a failed add the `ok &&` skips the rest, which keeps the first reason in
        // `why`.
        for (const QString& link : kind->childLinks)
            ok = ok && add(*childDef, link, PacketFormat::childElement(), PacketFormat::childLevel());
        // One document that cannot be packed refuses the whole packet and is named in the message.
        if (!ok)
            return stop(QStringLiteral("Dokument %1 ne može se zapisati: %2").arg(d.label(), why));
    }
    if (progress)
        progress->finish();
    return out;
}

std::optional<QByteArray> InternalPacket::file(platform::DataSession& session, const QList<PacketRecord>& records,
                                               QString* error)
{
    QList<Record> rows;
    rows.reserve(records.size());
    for (const PacketRecord& r : records) {
        Record rec;
        // Records go out marked as selected; DocumentExport::build() has dropped the unticked
        // documents before any record is made.
        rec.add(QStringLiteral("lselected"), true);
        rec.add(QStringLiteral("doctypeid"), r.docTypeId);
        rec.add(QStringLiteral("uq_id"), r.uqId);
        rec.add(QStringLiteral("ozn_dok"), r.oznDok);
        rec.add(QStringLiteral("docdate"), r.docDate);
        rec.add(QStringLiteral("docdata"), r.docData);
        rec.add(QStringLiteral("lv_id"), QString(r.lvId));
        rows.append(rec);
    }
    // Unlike the inner documents, the outer one leaves the schema option at its default. The
    // encoding set here goes with the Windows-1250 bytes made below.
    XmlDataBuffer::Options o;
    o.encoding = PacketFormat::encoding();
    const auto xml = XmlDataBuffer::write(session, PacketFormat::recordElement(), PacketFormat::recordFields(), rows,
                                          o, error);
    if (!xml)
        return std::nullopt;
    qsizetype bad = -1;
    // The text becomes bytes at this point, inner documents included, so one character outside
    // Windows-1250, such as a Cyrillic letter in an item, means no file at all.
    auto bytes = framework::CodePage1250::encode(*xml, &bad);
    if (!bytes && error)
        *error = QStringLiteral("Paket sadrži znak koji se ne može zapisati u kodnoj stranici Windows-1250.");
    return bytes;
}

} // namespace interchange
