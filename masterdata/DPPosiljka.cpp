/*
 * Joins a shipment and its header into one flat record. The constructor opens the header table
 * under the alias that UzmiObjekt later searches by the link held in the active shipment row.
 */
#include "masterdata/DPPosiljka.h"

#include "framework/procs/TextUtil.h"

using framework::TextUtil;

namespace masterdata {

namespace {

const QString Headers = QStringLiteral("zapisi_zagl");

} // namespace

DPPosiljka::DPPosiljka(platform::Database& db) : RecordProvider(db, kindOf("DPPosiljka"))
{
    open(QStringLiteral("zbpos_z"), Headers);
}

platform::Record DPPosiljka::UzmiObjekt()
{
    platform::Cursor* s = activeRecord();
    if (!s)
        return {};
    platform::Record shipment = s->scatter(true);
    // Added before the merge so that the loop below carries it over with the other shipment
    // fields.
    shipment.set(u"pozicija_kupca", shipment.get(u"inosped_pozicija"));
    const QString received = TextUtil::trimBlanks(shipment.get(u"uq_iduzbpos").text());
    const QString link = received.isEmpty() ? TextUtil::trimBlanks(shipment.get(u"uq_idizbpos").text()) : received;
    platform::Cursor* h = rowById(Headers, link);
    if (!h)
        return {};
    platform::Record merged = h->scatter(true);
    // A name found in both tables keeps the header's value.
    for (int i = 0; i < shipment.size(); ++i)
        if (!merged.has(shipment.names()[i]))
            merged.add(shipment.names()[i], shipment.values()[i]);
    return merged;
}

} // namespace masterdata
