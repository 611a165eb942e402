#pragma once
// What a dispatch or an export copies from a picked shipment: a table of the
// picked row's columns and the boxes (or the goods grid) of the form that take
// each, per form set. The copies follow the lookup result set's column order (the
// field order of pojpos_z); columns the table does not name are skipped.

#include "framework/core/ValueArray.h"

#include <QList>
#include <QStringList>
#include <span>

namespace shipments {

class PickedShipmentCopy {
public:
    struct Column {
        const char* column;         // of the picked row, upper case
        QList<const char*> boxes;   // the boxes that take its value, in order
    };
    // The table of a form set (class or dashboard name); empty for one that copies nothing.
    static std::span<const Column> table(QStringView formSet);
    static std::span<const Column> singleDispatch();   // pojpos_iz
    static std::span<const Column> airExport();        // awbpos_iz
    static std::span<const Column> consolidatedDispatch();   // izbpos_z

    struct Copy {
        QString box;
        platform::Value value;
    };
    // The copies of a lookup result set, in its column order; none for the empty set.
    static QList<Copy> copies(std::span<const Column> table, const framework::ValueArray& laData);
};

} // namespace shipments
