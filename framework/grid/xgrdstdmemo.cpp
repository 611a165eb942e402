/*
 * Carries a small table from the text of a memo field into the record source's cursor, through
 * edits in cell controls, and back into the text. readmemodata empties and refills the cursor, and
 * writerows turns the cursor into text again. In between, opencell makes a row current and starts
 * the edit, createcell notes the control with its place and previous value, and cellleave checks
 * the result and may put that value back. Adding a row first closes the open cell, so a refused
 * value also stops the new row.
 */
#include "framework/grid/xgrdstdmemo.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/core/HookCall.h"
#include "framework/grid/MemoCellDelegate.h"
#include "framework/procs/MemoRows.h"
#include "framework/messages/MessageSink.h"
#include "framework/binding/xchkstd.h"
#include "framework/grid/xclmnstd.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/binding/xtxtbase.h"
#include "platform/db/DataSession.h"

#include <QApplication>
#include <QScopeGuard>
#include <QKeyEvent>

#include <algorithm>

using platform::Cursor;
using platform::Value;

namespace framework {

xgrdstdmemo::xgrdstdmemo(QWidget* parent) : xgrdstd(parent), delegate_(new MemoCellDelegate(this))
{
    lLocalNavigation = true;
    setItemDelegate(delegate_);
    // A cell opens on a double click, the platform's edit key or a typed key; a single click only
    // moves the current cell.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

void xgrdstdmemo::Init()
{
    xgrdstd::Init();
    // Registered after the base start, when the columns already exist; a grid outside a form is
    // not registered.
    if (xfrmstd* f = thisform())
        f->addmemogrid(this);
}

// --- memo ---------------------------------------------------------------------------------

void xgrdstdmemo::readmemodata()
{
    const QString source = cdatasource.trimmed();
    if (source.isEmpty()) {
        refreshgrid();
        return;
    }
    // "docs.items" reads field items of cursor docs. A source without a dot, or with nothing
    // before it, finds no cursor.
    const qsizetype dot = source.indexOf(u'.');
    platform::DataSession* s = datasession();
    Cursor* memo = s && dot > 0 ? s->cursor(source.left(dot)) : nullptr;
    // At end of file the empty text is read all the same, so the rows of the previously shown
    // document do not stay in the cursor.
    readmemodata(memo && !memo->eof() ? memo->value(source.mid(dot + 1)).text() : QString());
}

void xgrdstdmemo::readmemodata(const QString& text)
{
    platform::DataSession* s = datasession();
    Cursor* c = s ? s->cursor(recordsource) : nullptr;
    std::optional<MemoRows::Format> fmt = MemoRows::formatFromName(cdataformat);
    if (!c || !fmt)
        return;
    // Emptied only once the cursor and the format are known: an unknown format name leaves the
    // rows as they are.
    c->zap();
    QString error;
    if (!MemoRows(*fmt, cflddelimiter, s->settings()).read(*c, text, &error))
        FrameworkContext::instance().sink()->error(error);
    c->goTop();
    refreshgrid();
}

bool xgrdstdmemo::writememodata(const QString& field)
{
    return writerows(field) == Written::Yes;
}

bool xgrdstdmemo::writememodata()
{
    return writerows(QString()) != Written::Refused;
}

// Keeps "nothing to write" apart from "refused" because the two writememodata overloads treat it
// differently: the one with a field returns false for both, the one run before a save only for a
// refusal.
xgrdstdmemo::Written xgrdstdmemo::writerows(const QString& field)
{
    platform::DataSession* s = datasession();
    Cursor* c = s ? s->cursor(recordsource) : nullptr;
    std::optional<MemoRows::Format> fmt = MemoRows::formatFromName(cdataformat);
    const QString target = field.trimmed().isEmpty() ? cdatasource.trimmed() : field.trimmed();
    const qsizetype dot = target.indexOf(u'.');
    Cursor* memo = s && dot > 0 ? s->cursor(target.left(dot)) : nullptr;
    if (!c || !fmt || !memo || memo->eof())
        return Written::Nothing;
    // Writing makes each row current in turn for memodatarule, so the record is noted here and
    // restored before the result is looked at, on failure too. 0 means there is no record to
    // return to.
    const qint64 saved = c->recno();
    QString error;
    std::optional<QString> text =
        MemoRows(*fmt, cflddelimiter, s->settings()).write(*c, [this](const Cursor&) {
            return HookCall::ask([this] { return memodatarule(); }, false);
        }, &error);
    if (saved != 0)
        c->goRecord(saved);
    // Without a text the memo field is not touched, so it keeps its former content.
    if (!text) {
        FrameworkContext::instance().sink()->error(error);
        return Written::Refused;
    }
    if (!memo->setValue(target.mid(dot + 1), *text)) {
        FrameworkContext::instance().sink()->error(memo->lastError().message);
        return Written::Refused;
    }
    return Written::Yes;
}

void xgrdstdmemo::leavegrid()
{
    if (xfrmsetdatastd* fs = formset()) {
        fs->setdatasourceprop(recordsource, QStringLiteral("NDATAMANMODE"), Value(0));
        fs->setdatasourceprop(recordsource, QStringLiteral("LCANNAVIGATE"), Value(true));
    }
}

void xgrdstdmemo::focusOutEvent(QFocusEvent* event)
{
    xgrdstd::focusOutEvent(event);
    // the edits of a grid without a memo wait in its table's buffer for the save
    QWidget* to = QApplication::focusWidget();
    // Focus that moves to a cell control inside the grid does not count as leaving. No focus
    // widget at all, as when the application loses the focus, does.
    if (!cdatasource.trimmed().isEmpty() && (!to || (to != this && !isAncestorOf(to))))
        leavegrid();
}

void xgrdstdmemo::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is masked out so that the Down key of the numeric pad works too; with
    // Shift, Ctrl or Alt the key goes to the base grid.
    if (event->key() == Qt::Key_Down && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        downpastlast()) {
        event->accept();
        return;
    }
    xgrdstd::keyPressEvent(event);
}

// --- rows ------------------------------------------------------------------------------------

bool xgrdstdmemo::canaddrow() const
{
    if (!allowaddnew || !isEnabled() || editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    const QList<xclmnstd*> cols = columns();
    // none_of is also true for an empty list, so a grid without columns adds no row.
    if (std::none_of(cols.begin(), cols.end(), [](const xclmnstd* c) { return !c->readonly; }))
        return false;
    const QString source = cdatasource.trimmed();
    const qsizetype dot = source.indexOf(u'.');
    platform::DataSession* s = datasession();
    Cursor* memo = s && dot > 0 ? s->cursor(source.left(dot)) : nullptr;
    return memo && !memo->eof() && gridmodel()->cursor();
}

bool xgrdstdmemo::downpastlast()
{
    CursorTableModel* m = gridmodel();
    const int row = currentrow();
    if (row < 0 || row != m->total() - 1)
        return false;
    // The total may not be exact yet, so the row after the current one is asked for and the test
    // repeated. With row 9 and a total of 10 the first test passes; if more rows turn up, the
    // total grows and Down moves on as usual.
    m->hold(row, row + 1);
    if (!m->countExact() || row != m->total() - 1)
        return false;
    if (!canaddrow())
        return false;
    addrow();
    return true;
}

bool xgrdstdmemo::addrow()
{
    if (!canaddrow())
        return false;
    // Read before closecell clears cell_. Without an open cell the current index decides, and
    // without that column 0.
    int column = cell_ ? cellColumn_ : (currentIndex().isValid() ? currentIndex().column() : 0);
    if (!closecell())
        return false;
    Cursor* c = gridmodel()->cursor();
    if (!c || !c->append())
        return false;
    refreshgrid();
    // Looked up by record number, since the cursor's order may place the new row elsewhere than
    // last.
    const int row = gridmodel()->rowOf(c->recno());
    if (row < 0)
        return false;
    xclmnstd* col = xgrdstd::column(column);
    if (!col || col->readonly) {
        const QList<xclmnstd*> cols = columns();
        auto editable = std::find_if(cols.begin(), cols.end(), [](const xclmnstd* k) { return !k->readonly; });
        // canaddrow has already found an editable column. If columns 0 and 1 are read-only and 2
        // is not, the cell opens in column 2.
        column = editable != cols.end() ? int(editable - cols.begin()) : column;
    }
    // The answer is true even when no cell control is made, because the row has been added.
    opencell(row, column);
    return true;
}

// --- cells -----------------------------------------------------------------------------------

QWidget* xgrdstdmemo::defaultcell(xclmnstd* col, QWidget* parent) const
{
    platform::DataSession* s = datasession();
    Cursor* c = s ? s->cursor(recordsource) : nullptr;
    if (!c || col->field < 0 || col->field >= c->def().fields.size())
        return nullptr;
    // Without a cell class the field's type decides; with one, only the name "xchkstd" in any case
    // gives a check box, and any other name the text box.
    const bool logical = col->cellclass.isEmpty() ? c->def().fields[col->field].type == platform::FieldType::Logical
                                                  : col->cellclass.compare(u"xchkstd", Qt::CaseInsensitive) == 0;
    QString ini = col->cellini;
    // The column keeps its settings on one line: "A=1;B=2" reaches Init as two lines.
    ini.replace(u';', u'\n');
    const QString source = recordsource + u'.' + c->def().fields[col->field].name;
    if (logical) {
        auto* box = new xchkstd(parent);
        box->controlsource = source;
        box->Init(ini);
        return box;
    }
    auto* box = new xtxtbase(parent);
    box->controlsource = source;
    box->Init(ini);
    return box;
}

QWidget* xgrdstdmemo::createcell(int column, QWidget* parent)
{
    xclmnstd* col = xgrdstd::column(column);
    Cursor* c = gridmodel()->cursor();
    if (!col || col->readonly || !c)
        return nullptr;
    const int row = currentrow();
    // The control is bound to the cursor's current record, so the cursor must stand on the grid's
    // current row first; otherwise another record would be edited and its value kept in cellOld_.
    if (row >= 0 && c->recno() != gridmodel()->recnoAt(row))
        c->goRecord(gridmodel()->recnoAt(row));
    QWidget* w = factory_ ? factory_(col, parent) : defaultcell(col, parent);
    if (!w)
        return nullptr;
    w->setObjectName(QStringLiteral("cell"));
    col->currentcontrol = QStringLiteral("cell");
    cell_ = w;
    cellColumn_ = column;
    cellRow_ = row;
    cellOld_ = c->value(col->field);
    return w;
}

QWidget* xgrdstdmemo::opencell(int row, int column)
{
    if (!setcurrentrow(row, column))
        return nullptr;
    edit(indexof(row, column));
    // edit() returns nothing, so the control is taken from cell_, which createcell fills.
    return cell_.data();
}

bool xgrdstdmemo::cellleave(QWidget* cell)
{
    // A control that is no longer the open cell has nothing left to check.
    if (!cell || cell != cell_.data())
        return true;
    // the focus that a message of the check takes leaves the cell again: the check
    // under way answers for it
    if (leaving_)
        return false;
    leaving_ = true;
    // The check can run code that destroys the grid, so the flag is reset only while the grid
    // still exists.
    const auto done = qScopeGuard([self = QPointer<xgrdstdmemo>(this)] {
        if (self)
            self->leaving_ = false;
    });
    QPointer<QWidget> guard(cell);
    if (auto* bound = dynamic_cast<DataBoundControl*>(cell))
        bound->valid();
    else if (auto* entry = dynamic_cast<DataEntryControl*>(cell); entry && entry->lUpdated())
        entry->procdataentry();
    // The check destroyed the control: the cell counts as left, and the pointer must not be used
    // again.
    if (!guard)
        return true;
    xclmnstd* col = xgrdstd::column(cellColumn_);
    Cursor* c = gridmodel()->cursor();
    if (col && c && !cdatasource.trimmed().isEmpty()
        && MemoRows::formatFromName(cdataformat) == MemoRows::Format::Delimited) {
        // The value is tested in the cursor, after the box's own check. With the delimiter "|",
        // "a|b" would come back as two fields, so cellOld_ is restored before the message is
        // shown.
        const QString why = MemoRows::refusal(c->value(col->field), cflddelimiter);
        if (!why.isEmpty()) {
            c->setValue(col->field, cellOld_);
            if (auto* bound = dynamic_cast<DataBoundControl*>(cell)) {
                bound->refreshme();
                bound->setTextColor(QColor(255, 0, 0));
            } else if (auto* entry = dynamic_cast<DataEntryControl*>(cell)) {
                entry->setTextColor(QColor(255, 0, 0));
            }
            FrameworkContext::instance().sink()->messageBox(why, MessageSink::IconExclamation);
            return false;
        }
    }
    // the cell is left: its check is not repeated as it loses the focus
    if (auto* bound = dynamic_cast<DataBoundControl*>(cell))
        bound->setlUpdated(false);
    // Makes the model read the row again, so the grid shows the value now stored.
    gridmodel()->reloadRow(cellRow_);
    return true;
}

bool xgrdstdmemo::closecell()
{
    QWidget* cell = cell_.data();
    if (!cell)
        return true;
    if (!cellleave(cell))
        return false;
    // cellleave may have destroyed the control, so only a living one is handed to the delegate.
    if (cell_)
        delegate_->finish(cell);
    cell_.clear();
    return true;
}

} // namespace framework
