#pragma once
// The arrived gross or packages box of a consolidated shipment's single shipment
// (BRUTTO1, BROJKOLETA1): an accepted value, typed again or set by a rule, goes
// into its warehouse box (sklbrutto1, sklbrkol1) when that holds another value,
// which checks it as entered there; the warehouse value can then be overwritten.

#include "framework/binding/xtxtbase.h"

namespace shipments {

class WarehouseBox : public framework::xtxtbase {
    Q_OBJECT
public:
    explicit WarehouseBox(QWidget* parent = nullptr, const QString& warehouseBox = QString());

    QString cwarehousebox;

    bool updateruledobjects(framework::ValueArray& laData) override;
};

} // namespace shipments
