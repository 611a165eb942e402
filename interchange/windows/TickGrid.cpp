/*
 * Shows a work cursor as a grid and writes the clerk's changes straight back to it. Each view
 * column leads to a cursor field through fieldof, and the field's type decides whether the cell is
 * a tick, takes typing or stays closed. Clicks and the space bar go to toggle and typed text comes
 * from the delegate; both end in write, which moves the cursor to the row's record. The cursor's
 * position is therefore shared state that any change moves.
 */
#include "interchange/windows/TickGrid.h"

#include "framework/grid/CursorTableModel.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xhdrstd.h"
#include "interchange/windows/TickCellDelegate.h"
#include "platform/db/DataSession.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace interchange {

using platform::FieldType;
using platform::Value;

TickGrid::TickGrid(platform::DataSession* session, const QString& alias, QWidget* parent) : xgrdstd(parent)
{
    setdatasession(session);
    recordsource = alias;
    setItemDelegate(new TickCellDelegate(this));
}

void TickGrid::seteditable(bool on)
{
    editable_ = on;
    // Ticks need no edit trigger, since the mouse and key handlers change them, so they still work
    // with all triggers off.
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

// The base sets up the columns first, then captions, widths and the readonly flags are adjusted,
// and bindcolumns comes last so that it works on the adjusted columns.
void TickGrid::setgrid()
{
    xgrdstd::setgrid();
    for (framework::xclmnstd* c : columns()) {
        const platform::FieldDef* f = fieldof(c->section());
        // a caption of blanks heads the tick column as it is
        if (f && !f->caption.isEmpty() && f->caption.trimmed().isEmpty())
            c->hdr()->caption = f->caption;
        if (f && f->type == FieldType::Logical)
            c->width = std::max(c->width, 28);
        // keys and numbers shown whole
        if (f && f->type == FieldType::Character && f->width <= 20)
            c->width = std::max(c->width, fontMetrics().horizontalAdvance(QString(f->width, u'0')) + 12);
        // In a grid that is not editable only the logical columns stay open.
        c->readonly = !(editable_ || (f && f->type == FieldType::Logical));
    }
    bindcolumns();
}

// A column's place in the view may differ from its field number, as when a field is omitted, so
// the column's own field number is used. The result is nullptr without a column, a cursor or a
// field in range, and callers must test it.
const platform::FieldDef* TickGrid::fieldof(int column) const
{
    const framework::xclmnstd* c = xgrdstd::column(column);
    platform::Cursor* cur = gridmodel()->cursor();
    if (!c || !cur || c->field < 0 || c->field >= cur->def().fields.size())
        return nullptr;
    return &cur->def().fields[c->field];
}

bool TickGrid::istick(int column) const
{
    const platform::FieldDef* f = fieldof(column);
    return f && f->type == FieldType::Logical;
}

std::optional<Value> TickGrid::valueof(int column, const QString& text) const
{
    const platform::FieldDef* f = fieldof(column);
    if (!f)
        return std::nullopt;
    // The trimmed copy serves logical and date fields; character and memo fields keep the text as
    // typed, blanks included.
    const QString t = text.trimmed();
    switch (f->type) {
    case FieldType::Character:
    case FieldType::Memo: return Value(text);
    // Any text other than .T. or T, in either case, counts as false, so a logical field never
    // refuses a text.
    case FieldType::Logical: return Value(t.compare(u".T.", Qt::CaseInsensitive) == 0 || t == u"T" || t == u"t");
    case FieldType::Date: {
        if (t.isEmpty() || t == u"  .  .    ")
            return Value(QDate());
        // 05.03.2024 is read as day, month and year; 31.02.2024 is no real day and yields nothing.
        const QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
        return d.isValid() ? std::optional<Value>(Value(d)) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

bool TickGrid::write(int row, int column, const Value& value)
{
    platform::Cursor* cur = gridmodel()->cursor();
    const framework::xclmnstd* c = xgrdstd::column(column);
    const qint64 recno = gridmodel()->recnoAt(row);
    // The tests run from left to right: setValue works on the current record, so goRecord must
    // come first. Record number 0 means the view row has no record.
    if (!cur || !c || recno == 0 || !cur->goRecord(recno) || !cur->setValue(c->field, value))
        return false;
    gridmodel()->reloadRow(row);
    return true;
}

bool TickGrid::toggle(int row, int column)
{
    if (!istick(column) || !isEnabled())
        return false;
    // The cursor may stand on another row, so it is moved to this one before the old value is read
    // and turned over.
    platform::Cursor* cur = gridmodel()->cursor();
    const qint64 recno = gridmodel()->recnoAt(row);
    if (!cur || recno == 0 || !cur->goRecord(recno))
        return false;
    const int field = xgrdstd::column(column)->field;
    if (!write(row, column, Value(!cur->value(field).logical())))
        return false;
    // The signal goes out only after the value is written, so a listener reading the cursor finds
    // the new tick.
    Q_EMIT tickchanged(row);
    return true;
}

void TickGrid::mousePressEvent(QMouseEvent* event)
{
    // The cell is taken before the base handles the press, which may scroll the view under the
    // pointer.
    const QModelIndex at = indexAt(event->position().toPoint());
    xgrdstd::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && at.isValid() && istick(at.column()))
        toggle(at.row(), at.column());
}

void TickGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        // the row's tick, whichever of its cells is current
        for (int col = 0; col < gridmodel()->columnCount(); ++col)
            if (istick(col)) {
                toggle(currentIndex().row(), col);
                event->accept();
                return;
            }
    }
    xgrdstd::keyPressEvent(event);
}

} // namespace interchange
