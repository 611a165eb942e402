/*
 * Opens, guards and closes the cell controls of a memo grid. The grid makes the control, and
 * eventFilter asks the grid before a key or a loss of focus may end the editing; a refusal
 * swallows the event, so the base class never sees it.
 */
#include "framework/grid/MemoCellDelegate.h"

#include "framework/grid/xgrdstdmemo.h"

#include <QKeyEvent>

namespace framework {

MemoCellDelegate::MemoCellDelegate(xgrdstdmemo* grid) : GridTextDelegate(grid), grid_(grid) {}

QWidget* MemoCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    (void)option;
    return grid_->createcell(index.column(), parent);
}

void MemoCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    (void)editor;
    (void)index;
}

void MemoCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    (void)editor;
    (void)model;
    (void)index;
}

void MemoCellDelegate::finish(QWidget* editor)
{
    // The order is that of Qt's own delegates: commit first, while the editor is still open, then
    // close. NoHint keeps the view from opening a neighbouring cell.
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool MemoCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    bool leaving = event->type() == QEvent::FocusOut;
    if (event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        // The keypad flag is masked out so that the keypad's Down arrow counts as a plain one.
        if (key == Qt::Key_Down && (press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            grid_->downpastlast())
            return true;
        leaving = key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter ||
                  key == Qt::Key_Up || key == Qt::Key_Down;
    }
    if (editor && leaving && !grid_->cellleave(editor))
        return true;
    return GridTextDelegate::eventFilter(object, event);
}

} // namespace framework
