#pragma once
// The cells of a tick grid: a tick box in a logical field's cell, the grid's own
// drawing elsewhere, and a line editor writing into the cursor for a cell typed in.

#include "framework/grid/GridTextDelegate.h"

namespace interchange {

class TickGrid;

class TickCellDelegate : public framework::GridTextDelegate {
    Q_OBJECT
public:
    explicit TickCellDelegate(TickGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TickGrid* grid_;
};

} // namespace interchange
