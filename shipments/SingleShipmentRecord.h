#pragma once
// What the single and air form sets write into the two rows of a shipment record
// (the pojpos_z row and its own zbpos_z header) when a shipment is added and when
// it is saved, and whether a delete takes the header, by the form set's variant.
// Rows in, rows out; the boxes a new air shipment fills are named, not set.

#include "shipments/SingleShipmentVariant.h"

#include "platform/db/Record.h"

namespace shipments {

class SingleShipmentRecord {
public:
    static constexpr int PositionWidth = 20;   // zbpos_z.pozicija, pojpos_z.id_pojpos
    static constexpr int MarkAt = 12;          // positions 13-14 hold "-I" or "-E"
    static inline const QString BorderOffice = QStringLiteral("41017");
    static inline const QString TransportCode = QStringLiteral("40");

    // A new shipment row (adddataprepare): the form set's kind and direction.
    static void prepare(const SingleShipmentVariant& v, platform::Record& shipment);

    // A box of the data form and the value entered there.
    struct BoxEntry {
        QString box;
        platform::Value value;
        friend bool operator==(const BoxEntry&, const BoxEntry&) = default;
    };
    // The new shipment and its new header (afteraddbeforesuccess): the link, the
    // counters, the mark in the position or the shipment's own mark; the values the
    // new air shipment's boxes take, in order.
    static QList<BoxEntry> afterAdd(const SingleShipmentVariant& v, platform::Record& shipment,
                                    platform::Record& header);

    // The position with the mark in positions 13-14, the other characters kept
    // (blank-filled to its width).
    static QString positionWithMark(const QString& position, const QString& mark);

    // The save's copies between the rows and the stamps of both (beforesave); a
    // header without a key (none) takes nothing and gives nothing. The browsers
    // write nothing: false.
    static bool beforeSave(const SingleShipmentVariant& v, platform::Record& shipment, platform::Record& header);

    // Whether a delete takes the header as the form set's own step (the rule's D does
    // it otherwise): the browsers' own header, the air browser's always, the shipment
    // browser's unless it is a consolidated header.
    static bool deletesOwnHeader(const SingleShipmentVariant& v, const platform::Record& header);
};

} // namespace shipments
