#pragma once
// The six form sets of single and air shipments as rows of one table: what each
// does beyond the form-set table of ShipmentCodes (the link to its own header,
// what an add sets, the copies a save makes as lists of field pairs, how a delete
// takes the header, the width of the foreign forwarder's prefix, the list's keys,
// and the captions, names and rules of the data form's boxes that differ).

#include "shipments/ShipmentBoxLayout.h"
#include "shipments/ShipmentCodes.h"

#include <QStringList>
#include <span>

namespace shipments {

struct SingleShipmentVariant {
    // The link of the shipment row to its own header.
    enum class Link { Received, Dispatch, Either };
    // How a delete takes the header: by the rule's D, or as the form set's own step
    // (the browsers, whose rule has none; a consolidated header stays).
    enum class HeaderDelete { ByRule, OwnHeader, OwnUnlessConsolidated };

    // One field copied at save: into a field of one row from a field of either row.
    enum class Row { Shipment, Header };
    struct Copy {
        Row to;
        const char* toField;
        Row from;
        const char* fromField;
        bool whole;   // the integer part of a number
    };
    // A box of the data form that differs from the box table: its caption, its
    // name or its rule.
    using BoxChange = ShipmentBoxLayout::Change;

    const char* formSet;        // class name, as in ShipmentCodes
    Link link;
    bool air;                   // the air data form
    bool headerUnderShipment;   // data sources: ZBPOS_Z under POJPOS_Z, else the header on top
    // add
    bool adds;                  // NEW adds a shipment (the air browser adds none)
    bool addKind;               // a new shipment gets the form set's kind and direction
    bool addArrivedCount;       // the new header's pristiglo_posiljki 1 ...
    bool addDeclaredCount;      // ... and prijavljeno_posiljki 1
    const char* positionMark;   // written into positions 13-14 of the new header's position
    bool addOwnMark;            // the shipment's mark is the header's position and "/ 1"
    bool addAirDefaults;        // "41017" and "40" through the border office and transport code boxes
    // save
    std::span<const std::span<const Copy>> copies;   // groups, after the link has named the header
    bool refreshAfterSave;      // the data form redrawn from the saved rows
    HeaderDelete headerDelete;
    // list and data form
    bool multiform;             // lmultiform
    bool statusKeys;            // Space SETSTATUS, Ctrl+N and Ctrl+B nothing
    bool maximised;             // the data form opens maximised
    bool documentMark;          // the read-only header mark beside the shipment mark
    int forwarderWidth;         // characters of the foreign forwarder's key put into the position
    std::span<const BoxChange> boxChanges;

    const ShipmentFormSetInfo& info() const;
    // The shipment's link field(s), "uq_iduzbpos" and/or "uq_idizbpos".
    QStringList linkFields() const;
    // The field a new shipment names its header in (the browser's always the received link).
    QString addLinkField() const;

    static std::span<const SingleShipmentVariant> table();
    // By class or dashboard name (case ignored); nullptr for a form set not of the family.
    static const SingleShipmentVariant* of(QStringView formSet);
};

} // namespace shipments
