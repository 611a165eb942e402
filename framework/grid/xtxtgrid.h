#pragma once
// The grid cell box: entering it selects its whole text (the toolkit does not),
// and before it takes the focus the grid notes the record number of its table's
// current row.

#include "framework/binding/xtxtbase.h"

namespace framework {

class xgrdstd;

class xtxtgrid : public xtxtbase {
    Q_OBJECT
public:
    explicit xtxtgrid(QWidget* parent = nullptr) : xtxtbase(parent) {}

    // The grid the box belongs to; nullptr when none.
    xgrdstd* grid() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    // The record number of the grid's current row into its nRecNo.
    void notecurrentrow();
};

} // namespace framework
