/*
 * Looks up a calculation scheme by its mark and writes the scheme's items into a text buffer.
 * setactivescheme leaves the id it finds in schemeid, and getallschsta filters the items by that
 * id, so the scheme has to be set before there are rows to write.
 */
#include "masterdata/schemeobracuna.h"

#include "framework/procs/TextUtil.h"
#include "framework/procs/XmlDataBuffer.h"

using framework::TextUtil;
using platform::Cursor;

namespace masterdata {

namespace {

const QString Headers = QStringLiteral("zaglavlje");
const QString Items = QStringLiteral("stavke");
const QString WorkCursor = QStringLiteral("cstavke");

} // namespace

schemeobracuna::schemeobracuna(platform::Database& db) : NonVisualReader(db)
{
    open(QStringLiteral("schobr_z"), Headers);
    open(QStringLiteral("schobr_s"), Items);
}

QString schemeobracuna::setactivescheme(const QString& mark)
{
    // Cleared before the search, so a mark that is not found does not leave the previous scheme
    // active.
    schemeid.clear();
    scheme_ozn.clear();
    Cursor* h = cursor(Headers);
    if (!h || TextUtil::trimBlanks(mark).isEmpty())
        return schemeid;
    if (h->locate(keyEquals(h->def().fieldIndex(u"ozn_scheme"), mark))) {
        schemeid = TextUtil::rtrimBlanks(h->value(u"uq_id").text());
        scheme_ozn = TextUtil::rtrimBlanks(h->value(u"ozn_scheme").text());
    }
    return schemeid;
}

int schemeobracuna::getallschsta(QString& buffer)
{
    buffer.clear();
    Cursor* items = cursor(Items);
    if (!items)
        return 0;
    QList<platform::Record> rows;
    if (!schemeid.isEmpty()) {
        items->setFilter(keyEquals(items->def().fieldIndex(u"uq_idschobr"), schemeid));
        for (items->goTop(); !items->eof(); items->skip())
            rows.append(items->scatter(true));
        items->clearFilter();
    }
    // Written even without rows. If the write fails, the result is 0 and the buffer stays empty
    // from the clear above.
    const auto text = framework::XmlDataBuffer::write(session(), WorkCursor, items->def().fields, rows);
    if (!text)
        return 0;
    buffer = *text;
    return int(rows.size());
}

} // namespace masterdata
