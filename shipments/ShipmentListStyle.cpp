/*
 * Maps a row's status to a font and two colours through a constant table and hands the result to
 * the grid as its row style. The status is read from the row at each call, so a changed status
 * shows at the next drawing.
 */
#include "shipments/ShipmentListStyle.h"

#include "platform/db/Cursor.h"

namespace shipments {

namespace {

// The codes are those of the status table in ShipmentCodes; one added only there would be drawn
// like a blank status. The blank entry must stay first, since the lookup falls back on it.
const ShipmentListStyle Styles[] = {
    {"", false, false, QColor(0, 0, 0), QColor(255, 255, 255)},
    {"010", true, false, QColor(0, 0, 0), QColor(255, 255, 255)},
    {"020", true, false, QColor(0, 0, 0), QColor(255, 255, 128)},
    {"030", true, false, QColor(128, 64, 0), QColor(255, 255, 255)},
    {"040", true, false, QColor(0, 128, 128), QColor(255, 255, 255)},
    {"050", false, false, QColor(0, 0, 128), QColor(255, 255, 255)},
    {"CAN", false, true, QColor(0, 0, 0), QColor(255, 255, 255)},
    {"ERR", false, false, QColor(0, 0, 0), QColor(255, 128, 128)},
};

} // namespace

std::span<const ShipmentListStyle> ShipmentListStyle::table()
{
    return Styles;
}

// Trims the padding of the stored code but minds letter case. The reference points into the
// constant table.
const ShipmentListStyle& ShipmentListStyle::of(const QString& status)
{
    const QString s = status.trimmed();
    for (const ShipmentListStyle& st : Styles)
        if (s == QLatin1StringView(st.status))
            return st;
    return Styles[0];
}

framework::CursorTableModel::Style ShipmentListStyle::rowstyle(const platform::Cursor& row)
{
    // A cursor without the status field is drawn in the blank style instead of failing.
    const int f = row.def().fieldIndex(QStringLiteral("logstatcode"));
    const ShipmentListStyle& s = of(f < 0 ? QString() : row.value(f).text());
    framework::CursorTableModel::Style out;
    out.bold = s.bold;
    out.struck = s.struck;
    out.fore = s.text;
    out.back = s.background;
    return out;
}

} // namespace shipments
