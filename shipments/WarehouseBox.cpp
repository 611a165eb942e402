/*
 * Copies the box's own value into the box named by cwarehousebox, looked up anew at each update,
 * and returns true.
 */
#include "shipments/WarehouseBox.h"

#include "shipments/FormBoxes.h"

namespace shipments {

WarehouseBox::WarehouseBox(QWidget* parent, const QString& warehouseBox) : xtxtbase(parent), cwarehousebox(warehouseBox)
{
}

bool WarehouseBox::updateruledobjects(framework::ValueArray& laData)
{
    (void)laData;
    FormBoxes::put(FormBoxes::box(this, cwarehousebox), value());
    return true;
}

} // namespace shipments
