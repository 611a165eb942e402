/*
 * Carries the forwarder's key into the start of the position, then writes the NAD text, in that
 * order.
 */
#include "shipments/ForeignForwarderBox.h"

#include "shipments/FormBoxes.h"

#include <algorithm>

namespace shipments {

namespace {

constexpr int PositionWidth = 20;

} // namespace

ForeignForwarderBox::ForeignForwarderBox(QWidget* parent, int width)
    : PartnerBox(parent, QStringLiteral("inosped_tx")), nwidth(width)
{
    setObjectName(QStringLiteral("INOSPED_ID1"));
}

QString ForeignForwarderBox::positionwith(const QString& position, const QString& key, int width)
{
    width = std::clamp(width, 0, PositionWidth);
    const QString prefix = key.left(width).leftJustified(width, u' ');
    // Both parts have fixed widths, so the rest stays in its columns: "XYZ1234" with key "AB" and
    // width 4 gives "AB  234", blank-filled to 20. A position longer than 20 is cut.
    const QString p = position.leftJustified(PositionWidth, u' ', true);
    return p.left(width) == prefix ? p : prefix + p.mid(width);
}

bool ForeignForwarderBox::updateruledobjects(framework::ValueArray& laData)
{
    if (framework::DataBoundControl* pos = FormBoxes::box(this, cpositionbox))
        FormBoxes::put(pos, platform::Value(positionwith(pos->value().text(), value().text(), nwidth)));
    writenad(laData);
    return true;
}

} // namespace shipments
