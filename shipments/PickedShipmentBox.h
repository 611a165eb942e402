#pragma once
// The shipment mark box OZNDOK1 of a dispatch or an export: an accepted mark of a
// recorded shipment fills the row under edit from the picked row by its form
// set's PickedShipmentCopy table. Each value goes into its box as if typed there
// (checked, its own rule run: partners write their NAD texts, the scheme box
// rebuilds the charge lines); the goods grid is filled from the picked memo and
// redrawn. The empty result set copies nothing.

#include "shipments/PickedShipmentCopy.h"

#include "framework/binding/xtxtbase.h"

namespace shipments {

class PickedShipmentBox : public framework::xtxtbase {
    Q_OBJECT
public:
    explicit PickedShipmentBox(QWidget* parent = nullptr, const QString& formSet = QString());

    // The form set whose table copies (class or dashboard name).
    QString cformset;

    bool updateruledobjects(framework::ValueArray& laData) override;
};

} // namespace shipments
