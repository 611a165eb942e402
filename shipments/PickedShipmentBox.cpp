/*
 * Spreads a picked shipment over the form: the form set chooses the table, the table yields the
 * copies, and each goes to a box or, failing that, a grid of that name.
 */
#include "shipments/PickedShipmentBox.h"

#include "shipments/FormBoxes.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/grid/xgrdstdmemo.h"

#include <QPointer>

namespace shipments {

PickedShipmentBox::PickedShipmentBox(QWidget* parent, const QString& formSet) : xtxtbase(parent), cformset(formSet)
{
    setObjectName(QStringLiteral("OZNDOK1"));
}

bool PickedShipmentBox::updateruledobjects(framework::ValueArray& laData)
{
    // Rules run by setting a box may destroy this one, so it is checked before each copy.
    QPointer<QWidget> self(this);
    for (const PickedShipmentCopy::Copy& copy : PickedShipmentCopy::copies(PickedShipmentCopy::table(cformset), laData)) {
        if (!self)
            break;
        if (framework::DataBoundControl* box = FormBoxes::box(this, copy.box))
            box->setvalue(copy.value);
        else if (framework::xgrdstdmemo* grid = FormBoxes::grid(this, copy.box))
            grid->readmemodata(copy.value.text());
    }
    return true;
}

} // namespace shipments
