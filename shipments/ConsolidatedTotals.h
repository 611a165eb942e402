#pragma once
// The running totals and the count of a consolidated header: arrived gross and
// packages, warehouse gross and packages, and the number of its single shipments.
// A save adds the single shipment's change against its stored values, a delete
// takes its stored values off; the count is the header's other stored single
// shipments plus the one saved. Computed from stored values every time, so a
// failed save that is retried counts once.

#include "platform/db/Record.h"
#include "platform/value/Decimal.h"

#include <QString>
#include <optional>

namespace shipments {

class ConsolidatedTotals {
public:
    struct Header {
        platform::Decimal pristiglo_brutto;
        platform::Decimal pristiglo_koleta;
        platform::Decimal sklbrutto;
        platform::Decimal sklbrkol;
        platform::Decimal pristiglo_posiljki;
        friend bool operator==(const Header&, const Header&) = default;
    };
    struct Item {
        platform::Decimal brutto;
        platform::Decimal brkoleta;
        platform::Decimal sklbrutto;
        platform::Decimal sklbrkol;
    };
    enum class Change { Save, Delete };

    // The header's new values. storedItem: the single shipment as stored under this
    // header, none when it is new; newValues: its values as saved (not read for a
    // delete); otherItems: the header's stored single shipments besides this one.
    static Header apply(const Header& stored, const std::optional<Item>& storedItem, const Item& newValues,
                        Change change, qint64 otherItems);

    // The link of a single shipment to its header of that direction: uq_iduzbpos
    // for "ULAZ", uq_idizbpos for "IZLAZ".
    static QString linkField(const QString& direction);

    // The values of stored rows (a missing value read as 0).
    static Header headerOf(const platform::Record& header);
    static Item itemOf(const platform::Record& item);
    // The stored single shipment's values when it is stored under the header by the
    // link of the direction; none for a row of another header.
    static std::optional<Item> storedUnder(const platform::Record& storedItem, const QString& headerId,
                                           const QString& direction);
    // Writes the totals and the count into a header row.
    static void write(const Header& totals, platform::Record& header);
};

} // namespace shipments
