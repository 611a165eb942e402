#pragma once
// The two consolidated form sets, received and dispatched, as rows of one table:
// beyond the form-set table of ShipmentCodes (codes, rule, print ids, caption),
// the link of a single shipment to its header, whether a new single shipment takes
// the header's declaration, whether the header form imports a partner file, the
// box tables of the header and single shipment forms and the boxes whose caption,
// name or rule differ.

#include "shipments/ShipmentBoxLayout.h"
#include "shipments/ShipmentCodes.h"

#include <span>

namespace shipments {

struct ConsolidatedVariant {
    const char* formSet;           // class name, as in ShipmentCodes
    const char* linkField;         // of pojpos_z, naming the header
    bool copiesDeclaration;        // a new single shipment takes the header's declaration office
    bool imports;                  // IMPORTDATA reads a partner file, "Pošiljke" applies it
    const QList<ShipmentBoxRow>& (*headerBoxes)();
    const QList<ShipmentBoxRow>& (*itemBoxes)();
    std::span<const ShipmentBoxLayout::Change> boxChanges;

    const ShipmentFormSetInfo& info() const;
    QString link() const { return QString::fromLatin1(linkField); }
    // A table's rule with this form set's parameters.
    QString rulefor(const QString& rule) const;

    static std::span<const ConsolidatedVariant> table();
    // By class or dashboard name (case ignored); nullptr for another form set.
    static const ConsolidatedVariant* of(QStringView formSet);
};

} // namespace shipments
