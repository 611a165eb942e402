/*
 * Turns the keys typed in a grid cell into a search that narrows with each character. handlekey
 * gathers them in cSearchString, and search looks the text up through a tag or by scanning the
 * column, then moves the grid to the record found. Keys that handlekey does not use go on to the
 * base box.
 */
#include "framework/grid/xtxtsearchgrid.h"

#include "framework/forms/DataSourceAccess.h"
#include "framework/grid/xclmnstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/procs/Funkcije.h"
#include "framework/procs/KeepSelection.h"
#include "framework/procs/TextUtil.h"
#include "platform/db/DataSession.h"

#include <QKeyEvent>

using platform::Cursor;
using platform::Value;

namespace framework {

namespace {

// Shift pressed for a capital letter arrives as a key of its own and must not clear the text typed
// so far.
bool modifieronly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return true;
    default: return false;
    }
}

} // namespace

xtxtsearchgrid::xtxtsearchgrid(xclmnstd* column, QWidget* parent) : xtxtgrid(parent), column_(column)
{
    tLastPress = clock();
    if (column_)
        controlsource = column_->controlsource;
}

const PropertyTable<xtxtsearchgrid>& xtxtsearchgrid::searchsettings()
{
    using P = PropertyTable<xtxtsearchgrid>;
    using T = xtxtsearchgrid;
    static const P table{
        P::member("CTAG", &T::cTag),
        P::member("NTIMEOUT", &T::nTimeOut),
    };
    return table;
}

bool xtxtsearchgrid::setsetting(const QString& name, const Value& v)
{
    return xtxtgrid::setsetting(name, v) || searchsettings().set(*this, name.toUpper(), v);
}

void xtxtsearchgrid::Init(const std::optional<QString>& tcIniStr)
{
    xtxtgrid::Init(tcIniStr);
    settag();
}

void xtxtsearchgrid::settag()
{
    xgrdstd* g = column_ ? column_->grid() : grid();
    Cursor* c = g ? g->gridmodel()->cursor() : nullptr;
    if (!c || !column_ || !column_->bound || column_->field < 0 || column_->field >= c->def().fields.size())
        return;
    const QString field = c->def().fields[column_->field].name;
    // Only a field that is itself a tag name sets cTag; otherwise a tag given in the settings
    // stays.
    if (Funkcije::IsTag(Value(field), &c->def()))
        cTag = field;
}

bool xtxtsearchgrid::handlekey(const QKeyEvent& event)
{
    const int key = event.key();
    if (modifieronly(key))
        return false;
    const QString typed = event.text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
    // An arrow, Tab or Enter ends the search text and is left to the base box.
    if (!printable && key != Qt::Key_Backspace && key != Qt::Key_Delete) {
        cSearchString.clear();
        return false;
    }
    const QDateTime now = clock();
    // Whole seconds are compared, and only more than nTimeOut starts anew: with 2, a key after 2
    // seconds continues the text and one after 3 begins a new one.
    if (platform::Decimal(now.toSecsSinceEpoch() - tLastPress.toSecsSinceEpoch()) > nTimeOut)
        cSearchString.clear();
    if (key == Qt::Key_Delete) {
        cSearchString.clear();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        // Backspace turns "ABC" into "AB" and searches again, but removing the last character only
        // clears the text and leaves the row where it is.
        if (cSearchString.size() <= 1) {
            cSearchString.clear();
            return true;
        }
        cSearchString.chop(1);
    } else {
        cSearchString += typed;
    }
    search();
    // The time taken before the search is stored, so a slow search uses up part of the timeout.
    tLastPress = now;
    return true;
}

void xtxtsearchgrid::search()
{
    xgrdstd* g = column_ ? column_->grid() : grid();
    Cursor* c = g ? g->gridmodel()->cursor() : nullptr;
    if (!c || !column_ || column_->field < 0 || column_->field >= c->def().fields.size())
        return;
    if (!DataSourceAccess::maymove(g->thisform(), g->recordsource))
        return;
    // Painting is held back so that positions passed during the search, and the return after a
    // miss, are not shown.
    g->setUpdatesEnabled(false);
    const qint64 was = c->eof() ? 0 : c->recno();
    const QString want = cSearchString.toUpper();
    bool found = false;
    if (!cTag.trimmed().isEmpty()) {
        found = c->seek(Value(want), cTag.trimmed());
    } else {
        KeepSelection keep(c->session());
        const int field = column_->field;
        const platform::SessionSettings settings = c->session().settings();
        platform::RowFilter begins;
        // Compares beginnings without regard to case; a value that is not text is compared by its
        // text form, so "12" finds the number 125.
        begins.test = [field, want, settings](const platform::RowView& row) {
            const Value v = row.value(field);
            return (v.isText() ? v.text() : settings.toText(v)).toUpper().startsWith(want);
        };
        found = c->locate(begins);
    }
    // A miss returns to the starting record; 0 means the cursor stood at end of file.
    if (!found && was != 0)
        c->goRecord(was);
    const qint64 now = c->eof() ? 0 : c->recno();
    g->syncrow();
    // Typing on while the same record still matches must not run the row change again.
    if (now != was)
        g->afterrowcolchange(column_->section());
    g->setUpdatesEnabled(true);
}

void xtxtsearchgrid::focusInEvent(QFocusEvent* event)
{
    startsearch();
    notecurrentrow();
    // Calls xtxt directly, past xtxtgrid, whose handler would select the whole text.
    xtxt::focusInEvent(event);
    deselect();
}

void xtxtsearchgrid::keyPressEvent(QKeyEvent* event)
{
    if (handlekey(*event)) {
        event->accept();
        return;
    }
    xtxtgrid::keyPressEvent(event);
}

void xtxtsearchgrid::mouseReleaseEvent(QMouseEvent* event)
{
    xtxtgrid::mouseReleaseEvent(event);
    setSelection(0, int(TextUtil::trimBlanks(text()).size()));
}

} // namespace framework
