#pragma once
// The cells of the print manager's list: the tick column painted as a check box in
// every row; the edited cell gets the grid's bound box.

#include <QStyledItemDelegate>

namespace framework {

class PrintFormGrid;

class PrintFormCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PrintFormCellDelegate(PrintFormGrid* grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The box reads and writes its bound field itself.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // Ends the editing of the cell.
    void finish(QWidget* editor);

private:
    PrintFormGrid* grid_;
};

} // namespace framework
