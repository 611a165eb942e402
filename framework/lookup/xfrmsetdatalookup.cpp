/*
 * Builds the two forms of a code list and drives them by keyboard. createforms() lets the base
 * make the forms, puts a grid on the browse form and sets this object as event filter on both.
 * setstartmode() then ties the grid's current cell to the data form, so moving in the grid
 * refreshes that form. Key presses reaching a form go through eventFilter() to browsekey() or
 * datakey(), which turn them into named tasks run by the form itself.
 */
#include "framework/lookup/xfrmsetdatalookup.h"

#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstd.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace framework {

xfrmsetdatalookup::xfrmsetdatalookup(platform::Database* db, QObject* parent) : xfrmsetdatastd(db, parent)
{
    lmultiform = true;
}

xfrmsetdatalookup::~xfrmsetdatalookup() = default;

void xfrmsetdatalookup::createforms()
{
    // The base runs first because the forms fetched below come from it; each is tested, so a set
    // lacking one of them still works.
    xfrmsetdatastd::createforms();
    if (xfrmstd* b = frmBrowse()) {
        browsegrid_ = makebrowsegrid(b);
        if (browsegrid_) {
            browsegrid_->setObjectName(QStringLiteral("browsegrid"));
            browsegrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
            auto* layout = new QVBoxLayout(b);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(browsegrid_);
            // wide enough for its columns, within reason; a stored profile may resize it later
            const int columns = browsegrid_->horizontalHeader()->length() + 2 * browsegrid_->frameWidth()
                                + browsegrid_->verticalScrollBar()->sizeHint().width();
            // Columns needing 300 pixels give a width of 480, and 1200 give 960.
            b->resize(qBound(480, columns, 960), 400);
        }
        b->installEventFilter(this);
    }
    if (xfrmstd* d = frmData())
        d->installEventFilter(this);
}

QTableView* xfrmsetdatalookup::makebrowsegrid(QWidget* parent)
{
    auto* grid = new xgrdstd(parent);
    // The record source is assigned before Init() runs, so an override that builds its own grid
    // should keep that order. Returning null is allowed: the browse form then stays without grid
    // and layout.
    grid->recordsource = cdatasource;
    grid->Init();
    return grid;
}

bool xfrmsetdatalookup::setstartmode()
{
    const bool ok = xfrmsetdatastd::setstartmode();
    // Repeated on every start, so a selection model that the grid received since the last one gets
    // connected too.
    watchrows();
    xfrmstd* b = frmBrowse();
    if (b && b->visible() && browsegrid_)
        browsegrid_->setFocus();
    return ok;
}

// Every change of row or column of the grid shows the record on the data form.
void xfrmsetdatalookup::watchrows()
{
    if (!browsegrid_ || !browsegrid_->selectionModel())
        return;
    QItemSelectionModel* sel = browsegrid_->selectionModel();
    // Without this test a second start would connect the same model again and refresh the data
    // form twice per move.
    if (watchedModel_ == sel)
        return;
    watchedModel_ = sel;
    connect(sel, &QItemSelectionModel::currentChanged, this, [this] {
        if (xfrmstd* d = frmData())
            d->refreshform();
    });
}

bool xfrmsetdatalookup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == frmBrowse() && browsekey(key))
            return true;
        if (watched == frmData() && datakey(key))
            return true;
    }
    return xfrmsetdatastd::eventFilter(watched, event);
}

bool xfrmsetdatalookup::browsekey(QKeyEvent* event)
{
    xfrmstd* b = frmBrowse();
    // Enter on the numeric keypad carries the keypad modifier; masking it out lets that key pass
    // the NoModifier test.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int k = event->key();
    QString task;
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // Enter picks a record only when the set has a caller and the grid is the active control.
        // Otherwise the task stays empty and the key goes on to its normal handling.
        if (caller_id && browsegrid_ && b->getactivecontrol() == browsegrid_.data())
            task = QStringLiteral("RETRESULT");
    } else if (mods == Qt::ControlModifier && k == Qt::Key_I) {
        task = QStringLiteral("EDIT");
    } else if (mods == Qt::ControlModifier && k == Qt::Key_N) {
        task = QStringLiteral("NEW");
    } else if (mods == Qt::ControlModifier && k == Qt::Key_B) {
        task = QStringLiteral("DELETE");
    } else if (k == Qt::Key_Escape) {
        // Escape counts here with any modifiers, while datakey() wants it bare.
        task = QStringLiteral("EXIT");
    }
    if (task.isEmpty())
        return false;
    b->exectask(task);
    return true;
}

bool xfrmsetdatalookup::datakey(QKeyEvent* event)
{
    xfrmstd* d = frmData();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && event->key() == Qt::Key_W) {
        d->exectask(QStringLiteral("SAVE"));
        return true;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        d->exectask(QStringLiteral("REVERT"));
        return true;
    }
    return false;
}

} // namespace framework
