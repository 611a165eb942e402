/*
 * Makes the marked scheme active on the reader, fetches its items as a buffer, loads that into a
 * work cursor and copies each row. The order counts, since getallschsta is given no mark and
 * relies on the active scheme.
 */
#include "shipments/SchemeItems.h"

#include "framework/procs/XmlDataBuffer.h"
#include "masterdata/schemeobracuna.h"

namespace shipments {

QList<SchemeItem> SchemeItems::read(masterdata::schemeobracuna& reader, const QString& mark, QString* error)
{
    QList<SchemeItem> items;
    if (reader.setactivescheme(mark).isEmpty())
        return items;
    QString buffer;
    if (reader.getallschsta(buffer) <= 0)
        return items;
    platform::DataSession& s = reader.session();
    QString why;
    if (!framework::XmlDataBuffer::toCursor(s, buffer, WorkCursor, &why)) {
        // A mark without a scheme or items returns earlier and leaves error as it was.
        if (error)
            *error = why;
        return items;
    }
    platform::Cursor& c = *s.cursor(WorkCursor);
    for (c.goTop(); !c.eof(); c.skip()) {
        SchemeItem item;
        item.ozn_stavke = c.value(u"ozn_stavke").text().trimmed();
        item.osn_izn = c.value(u"osn_izn").number();
        item.tip_stranke = c.value(u"tip_stranke").text().trimmed();
        item.obr_type = int(c.value(u"obr_type").number().toInt64());
        items.append(item);
    }
    s.close(WorkCursor);
    return items;
}

} // namespace shipments
