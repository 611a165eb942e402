/*
 * Keeps the lists of the export windows in cursors of a data session and converts them to and from
 * plain lists. create makes the cursors for kinds and documents, and createRecords makes one for
 * packet records; they must run before the others have anything to fill or read. Fields are
 * addressed by number, so the order in which a cursor's fields are declared must match the setters
 * and readers here.
 */
#include "interchange/windows/WorkCursors.h"

#include "interchange/documents/DocumentKinds.h"
#include "interchange/packet/PacketFormat.h"

namespace interchange {

using platform::FieldDef;
using platform::FieldType;
using platform::Value;

namespace {

FieldDef field(const char* name, FieldType type, int width, const QString& caption, bool captions)
{
    FieldDef f = FieldDef::make(QString::fromLatin1(name), type, width);
    // The caption is set only for grids with set columns; otherwise the field stays as
    // FieldDef::make gave it.
    if (captions)
        f.caption = caption;
    return f;
}

// A missing cursor is passed over, so callers may empty first and test for null afterwards.
void empty(platform::Cursor* c)
{
    if (c)
        c->zap();
}

} // namespace

bool WorkCursors::create(platform::DataSession& session, bool captions)
{
    // A single blank is a deliberate heading: TickGrid::setgrid recognises a caption made only of
    // blanks and keeps it over the tick column.
    const QString tick = QStringLiteral(" ");
    const bool made =
        session.createCursor(Kinds, {field("lselected", FieldType::Logical, 0, tick, captions),
                                     field("doctypeid", FieldType::Character, 20, QStringLiteral("ID"), captions),
                                     field("doctypename", FieldType::Character, 40,
                                           QStringLiteral("Vrsta dokumenta"), captions)}) &&
        session.createCursor(Documents,
                             {field("lselected", FieldType::Logical, 0, tick, captions),
                              field("doctypeid", FieldType::Character, 20, QStringLiteral("ID"), captions),
                              field("uq_id", FieldType::Character, 10, QStringLiteral("Ključ"), captions),
                              field("ozn_dok", FieldType::Character, 20, QStringLiteral("Oznaka dokumenta"), captions),
                              field("docdate", FieldType::Date, 0, QStringLiteral("Datum dokumenta"), captions)});
    // The second cursor is tried only if the first was made, and no kinds are filled in unless
    // both exist.
    if (!made)
        return false;
    platform::Cursor* kinds = session.cursor(Kinds);
    for (const DocumentKind& k : DocumentKinds::all()) {
        kinds->append();
        // Every kind starts ticked, so a clerk who changes nothing asks for all of them.
        kinds->setValue(0, Value(true));
        kinds->setValue(1, Value(k.id));
        kinds->setValue(2, Value(k.caption));
    }
    kinds->goTop();
    return true;
}

bool WorkCursors::createRecords(platform::DataSession& session, const QString& alias)
{
    // The fields come from PacketFormat, and setRecords and records below count on their order,
    // from 0 to 6.
    return session.createCursor(alias, PacketFormat::recordFields());
}

QStringList WorkCursors::tickedKinds(platform::DataSession& session)
{
    QStringList ids;
    platform::Cursor* c = session.cursor(Kinds);
    if (!c)
        return ids;
    // The scan moves the cursor, so its place is noted and put back afterwards; otherwise reading
    // the ticks would shift the current record. A record number of 0 means there is no place to
    // return to.
    const qint64 at = c->recno();
    for (c->goTop(); !c->eof(); c->skip(1))
        if (c->value(0).logical())
            ids << c->value(1).text().trimmed();
    if (at != 0)
        c->goRecord(at);
    return ids;
}

void WorkCursors::setDocuments(platform::DataSession& session, const QList<SelectedDocument>& documents)
{
    platform::Cursor* c = session.cursor(Documents);
    // Old rows are cleared first, so the cursor holds just the list given, in its order; an empty
    // list leaves an empty cursor.
    empty(c);
    if (!c)
        return;
    for (const SelectedDocument& d : documents) {
        c->append();
        c->setValue(0, Value(d.selected));
        c->setValue(1, Value(d.docTypeId));
        c->setValue(2, Value(d.uqId));
        c->setValue(3, Value(d.oznDok));
        c->setValue(4, Value(d.docDate));
    }
    c->goTop();
}

QList<SelectedDocument> WorkCursors::documents(platform::DataSession& session)
{
    QList<SelectedDocument> list;
    platform::Cursor* c = session.cursor(Documents);
    if (!c)
        return list;
    const qint64 at = c->recno();
    // Every row is returned with its tick as the first value, ticked or not, so the choice is left
    // to the caller. Blanks at the ends of the texts are dropped.
    for (c->goTop(); !c->eof(); c->skip(1))
        list.append({c->value(0).logical(), c->value(1).text().trimmed(), c->value(2).text().trimmed(),
                     c->value(3).text().trimmed(), c->value(4).date()});
    if (at != 0)
        c->goRecord(at);
    return list;
}

void WorkCursors::setRecords(platform::DataSession& session, const QString& alias, const QList<PacketRecord>& records)
{
    platform::Cursor* c = session.cursor(alias);
    empty(c);
    if (!c)
        return;
    for (const PacketRecord& r : records) {
        c->append();
        // The first field is set to true for each record, and records() does not read it back.
        c->setValue(0, Value(true));
        c->setValue(1, Value(r.docTypeId));
        c->setValue(2, Value(r.uqId));
        c->setValue(3, Value(r.oznDok));
        c->setValue(4, Value(r.docDate));
        c->setValue(5, Value(r.docData));
        c->setValue(6, Value(QString(r.lvId)));
    }
    c->goTop();
}

QList<PacketRecord> WorkCursors::records(platform::DataSession& session, const QString& alias)
{
    QList<PacketRecord> list;
    platform::Cursor* c = session.cursor(alias);
    if (!c)
        return list;
    // All rows are taken, and unlike in documents() the texts are not trimmed, so the document
    // data comes back as the cursor holds it. The cursor ends at the top, not where it stood.
    for (c->goTop(); !c->eof(); c->skip(1)) {
        const QString lv = c->value(6).text();
        // An empty last field becomes a blank character, because at(0) needs at least one
        // character to read.
        list.append({c->value(1).text(), c->value(2).text(), c->value(3).text(), c->value(4).date(),
                     c->value(5).text(), lv.isEmpty() ? QChar(u' ') : lv.at(0)});
    }
    c->goTop();
    return list;
}

} // namespace interchange
