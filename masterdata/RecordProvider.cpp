/*
 * Finds one record of a table by its key and hands it over as an XML buffer. The constructor opens
 * the table; PostaviAktivniZapis() then stores the id of the record found, and UzmiZapis() looks
 * that id up again to write the record. The link between the two calls is the stored id, not the
 * cursor's position. create() chooses the class to build from the same table of kinds that
 * describes the tables.
 */
#include "masterdata/RecordProvider.h"

#include "framework/procs/TextUtil.h"
#include "framework/procs/XmlDataBuffer.h"
#include "masterdata/DPImenik.h"
#include "masterdata/DPPosiljka.h"

using framework::TextUtil;
using platform::Cursor;

namespace masterdata {

namespace {

const QString WorkCursor = QStringLiteral("czapis");

} // namespace

const QList<RecordProviderKind>& RecordProvider::family()
{
    static const QList<RecordProviderKind> f{
        {"DPUsluge", "usluge", "zapisi", "sifra"},
        {"DPPoreznaTarifa", "por_tarifa", "zapisi", "sifra"},
        {"DPOslDav", "osl_dav", "zapisi", "sifra"},
        {"DPPorezi", "porezi", "zapisi", "sifra"},
        {"DPSchemeKnjizenja", "sch_knj", "zapisi", "id_scheme"},
        {"DPImenik", "imenik", "zapisi", "skr_naziv"},
        {"DPPosiljka", "pojpos_z", "zapisi", "id_pojpos"},
    };
    return f;
}

const RecordProviderKind& RecordProvider::kindOf(const char* className)
{
    // Case counts here, unlike in create(), since the names come from code.
    for (const RecordProviderKind& s : family())
        if (qstrcmp(s.className, className) == 0)
            return s;
    // Where assertions are compiled out, an unknown name gets the first kind.
    Q_ASSERT_X(false, "RecordProvider::kindOf", className);
    return family().front();
}

std::unique_ptr<RecordProvider> RecordProvider::create(QStringView className, platform::Database& db)
{
    for (const RecordProviderKind& s : family()) {
        if (className.compare(QString::fromLatin1(s.className), Qt::CaseInsensitive) != 0)
            continue;
        // These two kinds have classes of their own; the rest differ just in table and key field.
        if (qstrcmp(s.className, "DPImenik") == 0)
            return std::make_unique<DPImenik>(db);
        if (qstrcmp(s.className, "DPPosiljka") == 0)
            return std::make_unique<DPPosiljka>(db);
        return std::make_unique<RecordProvider>(db, s);
    }
    return nullptr;
}

RecordProvider::RecordProvider(platform::Database& db, const RecordProviderKind& kind)
    : NonVisualReader(db), kind_(kind)
{
    // A failed open shows later: cursor() then gives nullptr, so no record is found and
    // UzmiZapis() returns 0.
    open(QString::fromLatin1(kind_.table), QString::fromLatin1(kind_.alias));
}

QString RecordProvider::PostaviAktivniZapis(const QString& key)
{
    // Cleared first, so a search that fails leaves no earlier record active.
    zapisid.clear();
    zapisozn.clear();
    Cursor* c = cursor(QString::fromLatin1(kind_.alias));
    const int field = c ? c->def().fieldIndex(QString::fromLatin1(kind_.keyField)) : -1;
    if (field < 0 || TextUtil::trimBlanks(key).isEmpty())
        return zapisid;
    if (c->locate(keyEquals(field, key))) {
        zapisid = TextUtil::rtrimBlanks(c->value(u"uq_id").text());
        // The key as stored, not as given: " A1 " finds "A1" and leaves "A1" here.
        zapisozn = TextUtil::rtrimBlanks(c->value(field).text());
    }
    return zapisid;
}

Cursor* RecordProvider::rowById(const QString& alias, const QString& uqId)
{
    Cursor* c = cursor(alias);
    if (!c || TextUtil::trimBlanks(uqId).isEmpty())
        return nullptr;
    // locate() moves the cursor, so the caller can read the row from the pointer returned.
    return c->locate(keyEquals(c->def().fieldIndex(u"uq_id"), uqId)) ? c : nullptr;
}

Cursor* RecordProvider::activeRecord()
{
    return rowById(QString::fromLatin1(kind_.alias), zapisid);
}

int RecordProvider::UzmiZapis(QString& buffer)
{
    buffer.clear();
    Cursor* table = cursor(QString::fromLatin1(kind_.alias));
    if (!table)
        return 0;
    const QList<platform::FieldDef> fields = table->def().fields;
    // Searched anew because the cursor may have moved since the record was made active.
    Cursor* active = activeRecord();
    QList<platform::Record> rows;
    if (active)
        rows.append(active->scatter(true));
    // Written even without an active record, so the caller still gets the field list. A failed
    // write leaves the text empty, and the result is then 0 even with an active record.
    buffer = framework::XmlDataBuffer::write(session(), WorkCursor, fields, rows).value_or(QString());
    return active && !buffer.isEmpty() ? 1 : 0;
}

} // namespace masterdata
