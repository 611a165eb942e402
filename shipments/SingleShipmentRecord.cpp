/*
 * Fills the two rows of a shipment record at add and at save, steered by the flags and copy lists
 * of the form set's variant. An add goes through prepare for the bare shipment row, then afterAdd,
 * which needs the new header's key and position to be in place. At save beforeSave links the rows,
 * runs the copies and stamps both; deletesOwnHeader only answers a question and changes nothing.
 */
#include "shipments/SingleShipmentRecord.h"

#include "shipments/ShipmentNumbering.h"
#include "shipments/ShipmentStamp.h"

namespace shipments {

using platform::Record;
using platform::Value;

namespace {

// Cuts towards zero without rounding, so 12.7 packages become 12; a value that is not a number
// passes unchanged.
Value wholePart(const Value& v)
{
    return v.isNumber() ? Value(v.number().truncate(0)) : v;
}

} // namespace

void SingleShipmentRecord::prepare(const SingleShipmentVariant& v, Record& shipment)
{
    if (!v.addKind)
        return;
    const ShipmentFormSetInfo& info = v.info();
    shipment.set(u"item_id", Value(QString::fromUtf8(info.itemId)));
    shipment.set(u"oper_id", Value(QString::fromUtf8(info.operId)));
}

QString SingleShipmentRecord::positionWithMark(const QString& position, const QString& mark)
{
    // Padding to 20 characters first makes sure that index 12 exists, even for a short or empty
    // position. With "-I", "1234567890123456" becomes "123456789012-I56" and four blanks: the mark
    // overwrites "34" and shifts nothing.
    QString p = position.leftJustified(PositionWidth, u' ', true);
    return p.replace(MarkAt, mark.size(), mark).left(PositionWidth);
}

QList<SingleShipmentRecord::BoxEntry> SingleShipmentRecord::afterAdd(const SingleShipmentVariant& v,
                                                                     Record& shipment, Record& header)
{
    const QString headerId = header.get(u"uq_id").text();
    if (v.addOwnMark)
        shipment.set(u"id_pojpos",
                     Value(ShipmentNumbering::markOf(header.get(u"pozicija").text(), 1).left(PositionWidth)));
    shipment.set(v.addLinkField(), Value(headerId));
    if (v.addArrivedCount)
        header.set(u"pristiglo_posiljki", Value(1));
    if (v.addDeclaredCount)
        header.set(u"prijavljeno_posiljki", Value(1));
    const QString mark = QString::fromUtf8(v.positionMark);
    if (!mark.isEmpty())
        header.set(u"pozicija", Value(positionWithMark(header.get(u"pozicija").text(), mark)));
    if (!v.addAirDefaults)
        return {};
    return {{QStringLiteral("CI_GRANICA_SIFRA1"), Value(BorderOffice)},
            {QStringLiteral("VOZILO_VRSTA_ID1"), Value(TransportCode)}};
}

bool SingleShipmentRecord::beforeSave(const SingleShipmentVariant& v, Record& shipment, Record& header)
{
    const ShipmentFormSetInfo& info = v.info();
    if (info.browser)
        return false;
    // a shipment whose header is gone is only stamped
    if (header.has(u"uq_id")) {
        shipment.set(v.addLinkField(), header.get(u"uq_id"));
        // Each copy reads the rows as the earlier copies left them, so the order counts. On the
        // air forms a prijavljeno_brutto of 250 goes into the header's pristiglo_brutto and from
        // there into the shipment's brutto in the same pass; the other way round the shipment
        // would get the previous arrived weight.
        for (const std::span<const SingleShipmentVariant::Copy>& group : v.copies)
            for (const SingleShipmentVariant::Copy& c : group) {
                Record& to = c.to == SingleShipmentVariant::Row::Shipment ? shipment : header;
                const Record& from = c.from == SingleShipmentVariant::Row::Shipment ? shipment : header;
                const Value value = from.get(QString::fromLatin1(c.fromField));
                to.set(QString::fromLatin1(c.toField), c.whole ? wholePart(value) : value);
            }
        ShipmentStamp::stamp(info, header);
    }
    ShipmentStamp::stamp(info, shipment);
    return true;
}

bool SingleShipmentRecord::deletesOwnHeader(const SingleShipmentVariant& v, const Record& header)
{
    // A blank key means there is no header row to delete, whatever the variant says.
    if (header.get(u"uq_id").text().trimmed().isEmpty())
        return false;
    switch (v.headerDelete) {
    case SingleShipmentVariant::HeaderDelete::ByRule: return false;
    case SingleShipmentVariant::HeaderDelete::OwnHeader: return true;
    case SingleShipmentVariant::HeaderDelete::OwnUnlessConsolidated:
        return !ShipmentCodes::sameCode(header.get(u"item_id").text(), ShipmentCodes::Consolidated);
    }
    return false;
}

} // namespace shipments
