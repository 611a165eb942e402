/*
 * Paints and edits the cells of the print form list on the grid's behalf. Painting asks the grid
 * whether a row is ticked, and editing goes back to the grid too: createcell builds the box and
 * cellclosed is called when it goes. The model's data never passes through the delegate, so both
 * editor data overrides are empty.
 */
#include "framework/print/PrintFormCellDelegate.h"

#include "framework/print/PrintFormGrid.h"

#include <QApplication>
#include <QPainter>

namespace framework {

PrintFormCellDelegate::PrintFormCellDelegate(PrintFormGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void PrintFormCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (index.column() != PrintFormGrid::ColTick) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The text would be the raw logical value, such as .T., so only the cell's background and
    // selection are drawn before the box.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (grid_->ticked(index.row()) ? QStyle::State_On : QStyle::State_Off);
    // where the cell's check box, once the row is current, draws its own
    box.rect = opt.rect;
    // Set before subElementRect, which needs the direction and the whole cell's rectangle to place
    // the indicator.
    box.direction = opt.direction;
    box.rect = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, opt.widget);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, opt.widget);
}

QWidget* PrintFormCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    (void)option;
    return grid_->createcell(index.column(), parent);
}

void PrintFormCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    (void)editor;
    (void)index;
}

void PrintFormCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    (void)editor;
    (void)model;
    (void)index;
}

void PrintFormCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The grid compares this pointer with the box it remembers, so it is told before the base
    // class disposes of the editor.
    grid_->cellclosed(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

void PrintFormCellDelegate::finish(QWidget* editor)
{
    // Committing ends in the empty setModelData; closing makes the view drop the box, which leads
    // to destroyEditor. NoHint keeps it from opening a neighbouring cell.
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace framework
