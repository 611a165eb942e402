#include "invoices/DeliveryNotePrint.h"

#include "platform/db/DataSession.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace invoices {

using platform::Cursor;
using platform::Record;

namespace {

const QString HeaderCursor = QStringLiteral("zaglavlje");
const QString ItemsCursor = QStringLiteral("stavke");

bool build(platform::DataSession& s, const QString& headerId)
{
    platform::DataSession stored(s.database());
    if (!stored.use(QStringLiteral("dostav_z"), QStringLiteral("z")) || !stored.use(QStringLiteral("dostav_s"), QStringLiteral("s")))
        return false;
    Cursor& z = *stored.cursor(u"z");
    if (!s.createCursor(HeaderCursor, z.def().fields))
        return false;
    Cursor& zag = *s.cursor(HeaderCursor);
    for (z.goTop(); !z.eof(); z.skip())
        if (z.value(u"uq_id").text() == headerId && (!zag.append() || !zag.gather(z.scatter())))
            return false;
    if (!z.lastError().ok())
        return false;

    Cursor& i = *stored.cursor(u"s");
    QList<Record> items;
    for (i.goTop(); !i.eof(); i.skip())
        if (i.value(u"id_parent").text() == headerId)
            items.append(i.scatter());
    if (!i.lastError().ok() || !s.createCursor(ItemsCursor, i.def().fields))
        return false;
    std::stable_sort(items.begin(), items.end(), [](const Record& a, const Record& b) {
        const int share = compare(a.get(u"osl_stopa").number(), b.get(u"osl_stopa").number());
        if (share != 0)
            return share > 0;
        return a.get(u"id_porosl").text().trimmed() < b.get(u"id_porosl").text().trimmed();
    });
    Cursor& st = *s.cursor(ItemsCursor);
    for (const Record& r : items)
        if (!st.append() || !st.gather(r))
            return false;
    zag.goTop();
    st.goTop();
    return true;
}

} // namespace

bool DeliveryNotePrint::open(platform::DataSession& s, const QString& printId, const QString& headerId)
{
    if (printId.trimmed() != PrintId)
        return true;
    close(s, printId);
    if (build(s, headerId))
        return true;
    close(s, printId);
    return false;
}

void DeliveryNotePrint::close(platform::DataSession& s, const QString& printId)
{
    if (printId.trimmed() != PrintId)
        return;
    for (const QString& c : {HeaderCursor, ItemsCursor})
        if (s.isOpen(c))
            s.close(c);
}

} // namespace invoices
