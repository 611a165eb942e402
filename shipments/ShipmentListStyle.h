#pragma once
// How the shipment lists draw a row by its status: font and colours. Any status
// not in the table is drawn like a blank one.

#include "framework/grid/CursorTableModel.h"

#include <QColor>
#include <QString>
#include <span>

namespace shipments {

struct ShipmentListStyle {
    const char* status;
    bool bold;
    bool struck;
    QColor text;
    QColor background;

    static std::span<const ShipmentListStyle> table();
    static const ShipmentListStyle& of(const QString& status);
    // A list grid's row style: the style of the row's status (logstatcode).
    static framework::CursorTableModel::Style rowstyle(const platform::Cursor& row);
};

} // namespace shipments
