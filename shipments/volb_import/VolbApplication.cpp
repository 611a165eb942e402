/*
 * Turns the items of a VOLB file into appended rows of the shipment cursor and carries the
 * header's totals along in memory. Each item passes through the same steps: a number from
 * ShipmentNumbering, a row from rowOf, the link to the header and the stamp, then put into the
 * cursor and into the running totals. The header gets its new totals once, after the last item,
 * and only then are the rows, the header and the transaction committed, in that order.
 */
#include "shipments/volb_import/VolbApplication.h"

#include "shipments/ConsolidatedTotals.h"
#include "shipments/GoodsValueMemo.h"
#include "shipments/PartnerNad.h"
#include "shipments/ShipmentCodes.h"
#include "shipments/ShipmentNumbering.h"
#include "shipments/ShipmentStamp.h"

#include "platform/db/DataSession.h"

namespace shipments {

using platform::Cursor;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

// Looks up the NAD texts through the one PartnerNad that apply makes for the whole run. The
// importer fills two parties of the row, id_uvoz and id_koris.
Record rowOf(const VolbItem& item, PartnerNad& partners)
{
    const PartnerNad::Partner importer = partners.of(item.uvoznik_id);
    const PartnerNad::Partner sender = partners.of(item.posiljalac_id);
    Record r;
    r.add(QStringLiteral("id_uvoz"), item.uvoznik_id.trimmed());
    r.add(QStringLiteral("tx_uvoz"), importer.nad);
    r.add(QStringLiteral("id_koris"), item.uvoznik_id.trimmed());
    r.add(QStringLiteral("tx_koris"), importer.nad);
    // Without an importer there is no default forwarder to look up, and the row then carries no
    // forwarder fields at all.
    if (!item.uvoznik_id.trimmed().isEmpty()) {
        r.add(QStringLiteral("id_otpr"), importer.forwarder);
        r.add(QStringLiteral("tx_otpr"), partners.of(importer.forwarder).nad);
    }
    r.add(QStringLiteral("id_posilj"), item.posiljalac_id.trimmed());
    r.add(QStringLiteral("tx_posilj"), sender.nad);
    r.add(QStringLiteral("opirobe"), item.opisrobe);
    r.add(QStringLiteral("popr_dok"), item.popr_dok);
    r.add(QStringLiteral("signo"), item.signo);
    r.add(QStringLiteral("napomena"), item.napomena);
    r.add(QStringLiteral("brkoleta"), item.brojkoleta);
    r.add(QStringLiteral("sklbrkol"), item.brojkoleta);
    r.add(QStringLiteral("opikoleta"), item.opiskoleta);
    // The file gives weights with three decimals, the row holds two: 12.344 becomes 12.34.
    // Rounding comes before the totals are built from this row, so the header adds up the same
    // figures that the shipments show.
    r.add(QStringLiteral("brutto"), item.brutto.round(2));
    r.add(QStringLiteral("sklbrutto"), item.brutto.round(2));
    r.add(QStringLiteral("volumen"), item.volumen.round(2));
    r.add(QStringLiteral("obr_kg"), item.obr_kg.round(2));
    r.add(QStringLiteral("lade_m"), item.lade_m.round(2));
    // No goods value to write leaves fakvripos out of the row.
    if (const auto goods = GoodsValueMemo::write(item.goodsValues()))
        r.add(QStringLiteral("fakvripos"), *goods);
    return r;
}

// Sets every member of the row; the caption or name of the field refused, if any.
QString put(Cursor& c, const Record& r)
{
    // Stops at the first refusal and leaves the members before it set, so the caller has to roll
    // back.
    for (int i = 0; i < r.size(); ++i) {
        if (c.setValue(r.names()[i], r.values()[i]))
            continue;
        // A field without a caption, or one the cursor does not have, is named in capitals:
        // opirobe gives OPIROBE.
        const platform::FieldDef* f = c.def().field(r.names()[i]);
        const QString name = f && !f->caption.trimmed().isEmpty() ? f->caption.trimmed() : r.names()[i].toUpper();
        return QStringLiteral("%1 (%2)").arg(name, c.lastError().message);
    }
    return QString();
}

} // namespace

VolbApplication::Result VolbApplication::apply(Cursor& header, Cursor& items, const QString& readOnHeader,
                                               const QList<VolbItem>& volb, const ShipmentFormSetInfo& formSet,
                                               const std::function<bool(int done, int total)>& progress)
{
    Result result;
    const QString id = header.eof() ? QString() : header.value(u"uq_id").text().trimmed();
    const QString position = header.value(u"pozicija").text().trimmed();
    // The blank test is needed on its own: a blank id and a blank readOnHeader would compare
    // equal.
    if (id.isEmpty() || id != readOnHeader.trimmed()) {
        result.error = QStringLiteral("Pošiljke iz datoteke učitane su za drugu zbirnu pošiljku, pa nisu dodane ovoj "
                                      "(pozicija %1). Vratite se na onu zbirnu pošiljku i ponovo pritisnite "
                                      "\"Pošiljke\".")
                           .arg(position);
        return result;
    }
    if (volb.isEmpty())
        return result;
    const QString link = ConsolidatedTotals::linkField(QString::fromUtf8(formSet.operId));

    // the header's single shipments as this session sees them
    QStringList marks;
    qint64 stored = 0;
    // The number of every row under this header goes into marks, so that none is given twice, but
    // only rows with a positive recno count as stored.
    for (bool more = items.goTop(); more && !items.eof(); more = items.skip()) {
        if (items.value(link).text().trimmed() != id)
            continue;
        marks << items.value(u"id_pojpos").text();
        if (items.recno() > 0)
            ++stored;
    }

    platform::DataSession& session = items.session();
    PartnerNad partners(session.database());
    // For use once begin has succeeded. The message is passed in complete, so lastError is read
    // before the rollback runs.
    auto fail = [&](const QString& why) {
        session.rollback();
        result.added = 0;
        result.error = why + QStringLiteral("\nNijedna pošiljka iz datoteke nije spremljena.");
        return result;
    };
    if (!session.begin()) {
        result.error = session.lastError().message;
        return result;
    }
    // From here on the totals live in this copy; the header cursor is not touched until all items
    // are in.
    ConsolidatedTotals::Header totals = ConsolidatedTotals::headerOf(header.scatter(false));
    QList<qint64> added;
    for (int i = 0; i < volb.size(); ++i) {
        // With three items the calls are (0, 3), (1, 3) and (2, 3); there is none after the last
        // item.
        if (progress && !progress(i, int(volb.size()))) {
            session.rollback();
            result.added = 0;
            result.cancelled = true;
            return result;
        }
        const VolbItem& item = volb[i];
        const QString name = QStringLiteral("Pošiljka %1 (stavka \"%2\" u datoteci)").arg(i + 1).arg(item.key);
        // Both the running count and marks already include the items before this one, which keeps
        // the numbers within one file apart.
        const auto mark = ShipmentNumbering::next(position, totals.pristiglo_posiljki.toInt64(), marks);
        if (!mark.ok())
            return fail(name + QStringLiteral(": ") + mark.error);
        Record row = rowOf(item, partners);
        row.add(link, id);
        row.add(QStringLiteral("id_pojpos"), mark.mark);
        ShipmentStamp::stamp(formSet, row);
        if (!items.append())
            return fail(name + QStringLiteral(": ") + items.lastError().message);
        // Taken right after the append, while the cursor stands on the new row; commitRecords
        // below gets just these rows.
        added << items.recno();
        if (const QString bad = put(items, row); !bad.isEmpty())
            return fail(name + QStringLiteral(": polje ") + bad);
        marks << mark.mark;
        // The last argument is the number of shipments before this one: with 3 stored rows the
        // items pass 3, 4, 5 and so on. There is no earlier state of the item, hence nullopt.
        totals = ConsolidatedTotals::apply(totals, std::nullopt, ConsolidatedTotals::itemOf(row),
                                           ConsolidatedTotals::Change::Save, stored + i);
    }
    Record h = header.scatter(false);
    ConsolidatedTotals::write(totals, h);
    if (const QString bad = put(header, h); !bad.isEmpty())
        return fail(QStringLiteral("Zbirna pošiljka: polje ") + bad);
    if (!items.commitRecords(added))
        return fail(QStringLiteral("Pošiljke iz datoteke: ") + items.lastError().message);
    if (!header.commit(false))
        return fail(QStringLiteral("Zbirna pošiljka: ") + header.lastError().message);
    if (!session.commitTransaction())
        return fail(session.lastError().message);
    result.added = int(volb.size());
    return result;
}

} // namespace shipments
