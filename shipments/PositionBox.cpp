/*
 * Hands the accepted value unchanged to the box that cidbox names and answers true whatever
 * becomes of it there.
 */
#include "shipments/PositionBox.h"

#include "shipments/FormBoxes.h"

namespace shipments {

PositionBox::PositionBox(QWidget* parent) : xtxtbase(parent)
{
    setObjectName(QStringLiteral("POZICIJA1"));
}

bool PositionBox::updateruledobjects(framework::ValueArray& laData)
{
    (void)laData;
    FormBoxes::put(FormBoxes::box(this, cidbox), value());
    return true;
}

} // namespace shipments
