/*
 * Reads a header and a single shipment from records into plain number structs, moves the header's
 * numbers by the shipment's change and puts them back into a record. The pieces fit together in
 * the order headerOf, storedUnder, apply, write. No state is kept between calls, and only write
 * changes a record.
 */
#include "shipments/ConsolidatedTotals.h"

#include "shipments/ShipmentCodes.h"

namespace shipments {

using platform::Decimal;
using platform::Record;
using platform::Value;

ConsolidatedTotals::Header ConsolidatedTotals::apply(const Header& stored, const std::optional<Item>& storedItem,
                                                     const Item& newValues, Change change, qint64 otherItems)
{
    // A new shipment counts as zeros before and a deleted one as zeros after, so one formula
    // serves all cases. With 100 on the header and 30 on the stored row, a save at 45 gives 115
    // and a delete gives 70.
    const Item was = storedItem.value_or(Item{});
    const Item now = change == Change::Save ? newValues : Item{};
    Header h = stored;
    h.pristiglo_brutto = stored.pristiglo_brutto + now.brutto - was.brutto;
    // The difference is truncated, not the two values, so going from 2.5 to 4 packages adds 1.
    h.pristiglo_koleta = stored.pristiglo_koleta + (now.brkoleta - was.brkoleta).truncate(0);
    h.sklbrutto = stored.sklbrutto + now.sklbrutto - was.sklbrutto;
    h.sklbrkol = stored.sklbrkol + (now.sklbrkol - was.sklbrkol).truncate(0);
    // The header's stored count is not used: with 3 others, a save gives 4 and a delete 3.
    h.pristiglo_posiljki = Decimal(static_cast<long long>(otherItems + (change == Change::Save ? 1 : 0)));
    return h;
}

QString ConsolidatedTotals::linkField(const QString& direction)
{
    return ShipmentCodes::sameCode(direction, ShipmentCodes::Dispatched) ? QStringLiteral("uq_idizbpos")
                                                                          : QStringLiteral("uq_iduzbpos");
}

ConsolidatedTotals::Header ConsolidatedTotals::headerOf(const Record& r)
{
    return {r.get(u"pristiglo_brutto").number(), r.get(u"pristiglo_koleta").number(), r.get(u"sklbrutto").number(),
            r.get(u"sklbrkol").number(), r.get(u"pristiglo_posiljki").number()};
}

ConsolidatedTotals::Item ConsolidatedTotals::itemOf(const Record& r)
{
    return {r.get(u"brutto").number(), r.get(u"brkoleta").number(), r.get(u"sklbrutto").number(),
            r.get(u"sklbrkol").number()};
}

std::optional<ConsolidatedTotals::Item> ConsolidatedTotals::storedUnder(const Record& storedItem, const QString& headerId,
                                                                       const QString& direction)
{
    const QString id = headerId.trimmed();
    const QString link = storedItem.get(linkField(direction)).text().trimmed();
    // Without the empty check, a header with a blank id would claim rows whose link is blank.
    if (id.isEmpty() || link != id)
        return std::nullopt;
    return itemOf(storedItem);
}

void ConsolidatedTotals::write(const Header& t, Record& header)
{
    header.set(u"pristiglo_brutto", Value(t.pristiglo_brutto));
    header.set(u"pristiglo_koleta", Value(t.pristiglo_koleta));
    header.set(u"sklbrutto", Value(t.sklbrutto));
    header.set(u"sklbrkol", Value(t.sklbrkol));
    header.set(u"pristiglo_posiljki", Value(t.pristiglo_posiljki));
}

} // namespace shipments
