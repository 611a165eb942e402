#pragma once
// The editing cells of a memo grid: the column's cell control (a bound text box or
// check box) is created for the cell being edited, writes straight into the grid's
// cursor and may not be left while the grid refuses its value. Cells not being
// edited are drawn as the browse grid draws them.

#include "framework/grid/GridTextDelegate.h"

namespace framework {

class xgrdstdmemo;

class MemoCellDelegate : public GridTextDelegate {
    Q_OBJECT
public:
    explicit MemoCellDelegate(xgrdstdmemo* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The cell reads and writes its bound field itself.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Ends the editing of the cell.
    void finish(QWidget* editor);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    xgrdstdmemo* grid_;
};

} // namespace framework
