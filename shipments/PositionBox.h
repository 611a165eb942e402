#pragma once
// The position box POZICIJA1: an accepted position that differs from the shipment
// mark goes whole into the mark box (OZNDOK1), which checks it and runs its own
// rule, so a single shipment's mark is its position.

#include "framework/binding/xtxtbase.h"

namespace shipments {

class PositionBox : public framework::xtxtbase {
    Q_OBJECT
public:
    explicit PositionBox(QWidget* parent = nullptr);

    QString cidbox = QStringLiteral("OZNDOK1");

    bool updateruledobjects(framework::ValueArray& laData) override;
};

} // namespace shipments
