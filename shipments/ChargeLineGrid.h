#pragma once
// The charge grid obracun of every shipment form: the charge lines of the
// shipment (pojpos_z.obracun) in the work cursor pojpos_obracun, with the columns
// service code, amount without VAT, party marker, "Fiksno" and contract; a line is
// stored only with a service code.

#include "shipments/ShipmentMemoGrid.h"

namespace shipments {

class ChargeLineGrid : public ShipmentMemoGrid {
    Q_OBJECT
public:
    explicit ChargeLineGrid(QWidget* parent = nullptr);

    std::span<const Column> columntable() const override;
    bool memodatarule() override;
};

} // namespace shipments
