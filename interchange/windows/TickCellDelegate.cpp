/*
 * Draws and edits the cells of a TickGrid, asking the grid what each column holds. Logical cells
 * are painted as check boxes and get no editor, because the grid itself changes them on a click or
 * the space bar. Other cells that accept typing get a line editor, whose text goes through the
 * grid's valueof and then its write, so the cursor receives a typed value and not raw text.
 */
#include "interchange/windows/TickCellDelegate.h"

#include "interchange/windows/TickGrid.h"
#include "interchange/windows/WindowParts.h"
#include "platform/db/DataSession.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace interchange {

TickCellDelegate::TickCellDelegate(TickGrid* grid) : GridTextDelegate(grid), grid_(grid) {}

void TickCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!grid_->istick(index.column())) {
        GridTextDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    // The text is taken out before the style draws the cell, so the background and selection
    // appear without the logical value's letters under the box. The copy kept in text still
    // decides the tick.
    cell.text.clear();
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, w);

    QStyleOptionButton box;
    // A cell for which the grid finds no value is drawn unticked.
    box.state = QStyle::State_Enabled | (grid_->valueof(index.column(), text).value_or(platform::Value(false)).logical()
                                             ? QStyle::State_On
                                             : QStyle::State_Off);
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, w);
    // The box is centred in the cell: with the centre at x 50 and an indicator 16 wide, its left
    // edge falls at 42.
    box.rect = QRect(QPoint(option.rect.center().x() - indicator.width() / 2,
                            option.rect.center().y() - indicator.height() / 2),
                     indicator.size());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
}

QWidget* TickCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    (void)option;
    // The trial call to valueof shows whether the field's type takes typing: character, memo and
    // date fields do, and types it does not convert get no editor.
    if (!grid_->editable() || grid_->istick(index.column()) || !grid_->valueof(index.column(), QString()))
        return nullptr;
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("cell"));
    e->setFrame(false);
    return e;
}

void TickCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        e->setText(index.data(Qt::EditRole).toString().trimmed());
}

void TickCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    (void)model;
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e)
        return;
    const std::optional<platform::Value> v = grid_->valueof(index.column(), e->text());
    // Among the fields that get an editor only a date can fail here, hence the wording. Returning
    // before write keeps the old value in the cursor.
    if (!v) {
        WindowParts::tell(QStringLiteral(APP_NAME),
                          QStringLiteral("\"%1\" nije ispravan datum (dd.mm.gggg); ostaje prijašnja vrijednost.")
                              .arg(e->text()),
                          true);
        return;
    }
    // The value goes through the grid to the cursor, and write then reloads the row, so the model
    // passed in is not needed.
    grid_->write(index.row(), index.column(), *v);
}

} // namespace interchange
