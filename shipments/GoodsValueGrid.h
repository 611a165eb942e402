#pragma once
// The goods grid fakvripos of every shipment form: the declared goods values of
// the shipment (pojpos_z.fakvripos) in the work cursor pojpos_fakvripos, amount and
// letter currency; a row is stored only with an amount above 0 and a currency. The
// amount cell takes the nine whole digits that the cursor's column holds. On the
// single, air and browser forms (lgoodssummary) writing the memo also writes the
// shipment's vrijednost and cid_val (GoodsSummary).

#include "shipments/GoodsSummary.h"
#include "shipments/ShipmentMemoGrid.h"

namespace shipments {

class GoodsValueGrid : public ShipmentMemoGrid {
    Q_OBJECT
public:
    explicit GoodsValueGrid(QWidget* parent = nullptr);

    bool lgoodssummary = false;

    std::span<const Column> columntable() const override;
    bool memodatarule() override;
    // The memo, then the summary when the form set asks for it.
    bool writememodata() override;
    // The rows of the cursor as they stand, from the top; the cursor keeps its row.
    QList<GoodsValue> rows() const;
    // The summary into the current row of the memo's table; false without one.
    bool writesummary();
};

} // namespace shipments
