#include "framework/document/xfrmsetdataitems.h"

#include "framework/document/KeepEdits.h"

#include "framework/controls/xcmdstddisable.h"
#include "framework/controls/xcmdstddisableedit.h"
#include "framework/controls/xcmdstddisablenew.h"
#include "framework/controls/xcmdstddisablesave.h"
#include "framework/controls/xcmdstddisableundo.h"
#include "framework/controls/xcmdstdexit.h"
#include "framework/document/xfrmstdpart.h"
#include "framework/expr/ExprFilter.h"
#include "framework/forms/FormTaskDispatcher.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/messages/MessageSink.h"
#include "framework/grid/xgrdstd.h"
#include "framework/lookup/BoxBuilder.h"
#include "framework/procs/DataFunc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QVBoxLayout>

using platform::Value;

namespace framework {

namespace {

bool same(const QString& a, const QString& b)
{
    return !a.trimmed().isEmpty() && a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

xfrmsetdataitems::xfrmsetdataitems(Layout layout, platform::Database* db, QObject* parent)
    : xfrmsetdatastd(db, parent), layout_(std::move(layout))
{
    cdatasource = layout_.header.alias;
}

xfrmsetdataitems::~xfrmsetdataitems() = default;

xfrmsetdataitems::Box xfrmsetdataitems::box(const char* field, const char* label, bool sameRow)
{
    Box b;
    b.field = QString::fromLatin1(field);
    if (label)
        b.label = QString::fromUtf8(label);
    b.sameRow = sameRow;
    return b;
}

xfrmstd* xfrmsetdataitems::itembrowse() const
{
    return form(QStringLiteral("frmBrowse1"));
}

xfrmstd* xfrmsetdataitems::itemdata() const
{
    return form(QStringLiteral("frmdata1"));
}

bool xfrmsetdataitems::isheader(const QString& alias) const
{
    return same(alias, layout_.header.alias);
}

bool xfrmsetdataitems::isitems(const QString& alias) const
{
    return same(alias, layout_.items.alias);
}

QWidget* xfrmsetdataitems::control(const QString& alias, const QString& field) const
{
    return BoxBuilder::control(isitems(alias) ? itemdata() : frmData(), field);
}

QStringList xfrmsetdataitems::labels(const QString& alias) const
{
    return BoxBuilder::labels(isitems(alias) ? itemLayout_ : headerLayout_);
}

// --- tables and sources ----------------------------------------------------------

bool xfrmsetdataitems::load()
{
    platform::DataSession& s = *datasession();
    const Level& h = layout_.header;
    const Level& i = layout_.items;
    if (!DataFunc::DBOpenAlias(s, QStringLiteral("data!") + i.table, i.alias)
        || !DataFunc::DBOpenAlias(s, QStringLiteral("data!") + h.table, h.alias))
        return false;
    // the items of the header's current row, whichever it is
    if (std::optional<platform::RowFilter> f = ExprFilter::forCursor(s, i.alias, layout_.condition))
        s.cursor(i.alias)->setFilter(*f);
    s.cursor(h.alias)->goTop();
    s.cursor(i.alias)->goTop();
    s.select(h.alias);
    return true;
}

void xfrmsetdataitems::unload()
{
    DataFunc::DBCloseAlias(*datasession(), layout_.items.alias);
    DataFunc::DBCloseAlias(*datasession(), layout_.header.alias);
}

void xfrmsetdataitems::setdatasources()
{
    xfrmsetdatastd::setdatasources();
    adddatasource(layout_.items.alias);
    setdatasourceprop(layout_.items.alias, QStringLiteral("PARENTALIAS"), Value(layout_.header.alias.toUpper()));
}

void xfrmsetdataitems::setrefintrules()
{
    addrefintrule(layout_.header.alias, layout_.items.alias, layout_.condition, layout_.flags);
}

// --- forms -------------------------------------------------------------------------

xfrmstdpart* xfrmsetdataitems::makeform(const QString& name, const QString& alias, bool closable)
{
    auto* f = new xfrmstdpart(closable);
    addform(f, name);
    f->cdatasource = alias;
    return f;
}

QTableView* xfrmsetdataitems::makegrid(xfrmstd* form, const Level& level)
{
    auto* grid = new xgrdstd(form);
    grid->setObjectName(QStringLiteral("browsegrid"));
    grid->recordsource = level.alias;
    grid->omittedfields = level.gridomit;
    grid->Init();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(grid);
    // wide enough for its columns, within reason; a stored profile may resize it later
    const int columns = grid->horizontalHeader()->length() + 2 * grid->frameWidth()
                        + grid->verticalScrollBar()->sizeHint().width() + 24;
    form->resize(qBound(480, columns, 960), 400);
    return grid;
}

QGridLayout* xfrmsetdataitems::makedataform(xfrmstd* form, const Level& level)
{
    platform::DataSession* s = datasession();
    QGridLayout* grid = BoxBuilder::build(
        form, level.boxes,
        [s, &level](const Box& b, QWidget* parent) {
            return BoxBuilder::makebox(b, s, level.alias, parent, level.copies.value(b.field));
        },
        [s, &level](const Box& b) { return BoxBuilder::labelof(b, s, level.table); });
    return grid;
}

void xfrmsetdataitems::buttons(xfrmstd* form, const QList<QWidget*>& list)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : list) {
        if (auto* c = qobject_cast<xcmdstd*>(b))
            c->Init();
        row->addWidget(b);
    }
    if (auto* grid = qobject_cast<QGridLayout*>(form->layout()))
        grid->addLayout(row, grid->rowCount(), 0, 1, 2);
    else if (auto* box = qobject_cast<QBoxLayout*>(form->layout()))
        box->addLayout(row);
}

void xfrmsetdataitems::createforms()
{
    xfrmstdpart* b = makeform(QStringLiteral("frmBrowse"), layout_.header.alias, true);
    xfrmstdpart* d = makeform(QStringLiteral("frmData"), layout_.header.alias, true);
    xfrmstdpart* ib = makeform(QStringLiteral("frmBrowse1"), layout_.items.alias, false);
    xfrmstdpart* id = makeform(QStringLiteral("frmdata1"), layout_.items.alias, false);
    b->cobrasci = layout_.cobrasci;
    ib->setcaption(layout_.itembrowsecaption);
    id->setcaption(layout_.itemdatacaption);
    id->keypreview = layout_.itemkeypreview;

    headerGrid_ = makegrid(b, layout_.header);
    buttons(b, {new xcmdstdexit(b), new xcmdstddisablenew(b), new xcmdstddisableedit(b)});
    headerLayout_ = makedataform(d, layout_.header);
    QList<QWidget*> headerButtons = {new xcmdstddisablesave(d), new xcmdstddisableundo(d)};
    // a form set without a header task has no button for it
    if (!layout_.task.isEmpty()) {
        auto* task = new xcmdstddisable(d);
        task->setObjectName(QStringLiteral("cmd") + layout_.task.toLower());
        task->setText(layout_.taskcaption);
        task->setaction([d, t = layout_.task] { return d->exectask(t); });
        headerButtons << task;
    }
    buttons(d, headerButtons);
    itemGrid_ = makegrid(ib, layout_.items);
    buttons(ib, {new xcmdstddisablenew(ib), new xcmdstddisableedit(ib), new xcmdstdexit(ib)});
    itemLayout_ = makedataform(id, layout_.items);
    buttons(id, {new xcmdstddisablesave(id), new xcmdstddisableundo(id)});
    for (xfrmstd* f : {static_cast<xfrmstd*>(d), static_cast<xfrmstd*>(id)})
        f->resize(f->sizeHint().expandedTo(QSize(420, 0)));

    // a row change in the headers' grid brings the items and the header form along;
    // the grid finding its row again after it read its rows anew is no change
    if (QItemSelectionModel* sel = headerGrid_->selectionModel())
        connect(sel, &QItemSelectionModel::currentChanged, this, [this] {
            if (!shownheader_ || !(*shownheader_ == headerkey()))
                showitems();
        });
    // and one in the items' grid the item form
    if (QItemSelectionModel* sel = itemGrid_->selectionModel())
        connect(sel, &QItemSelectionModel::currentChanged, this, [this] {
            if (xfrmstd* f = itemdata())
                f->refreshform();
        });
}

bool xfrmsetdataitems::setstartmode()
{
    const bool ok = xfrmsetdatastd::setstartmode();
    // the items show only through the header task
    for (xfrmstd* f : {itembrowse(), itemdata()})
        if (f)
            f->setvisible(false);
    if (xfrmstd* b = frmBrowse(); b && b->visible())
        FormTaskDispatcher::focusbrowsegrid(*b);
    return ok;
}

Value xfrmsetdataitems::headerkey() const
{
    platform::Cursor* h = datasession() ? datasession()->cursor(layout_.header.alias) : nullptr;
    return h && !h->eof() && !h->bof() ? h->value(layout_.keyfield) : Value();
}

void xfrmsetdataitems::showitems()
{
    shownheader_ = headerkey();
    for (xfrmstd* f : {frmData(), itembrowse(), itemdata()})
        if (f)
            f->refreshform();
}

// --- tasks -------------------------------------------------------------------------

bool xfrmsetdataitems::formtask(xfrmstd& form, const QString& task)
{
    QPointer<xfrmsetdataitems> self(this);
    if (&form == frmBrowse()) {
        FormTaskDispatcher::browsetask(form, task);
        if (self && !isreleased()
            && (task == u"NEW" || task == u"DELETE" || task == u"MOVEFIRST" || task == u"MOVEPREV"
                || task == u"MOVENEXT" || task == u"MOVELAST" || task == u"FINDNEXT"))
            showitems();
    } else if (&form == frmData()) {
        if (!layout_.task.isEmpty() && task == layout_.task)
            headertask();
        else
            FormTaskDispatcher::datatask(form, task);
    } else if (&form == itembrowse()) {
        if (task == u"DELETE") {
            // the item goes; the header form keeps what the clerk has not saved there
            KeepEdits keep(frmData());
            deleteitem(form);
        } else {
            FormTaskDispatcher::itembrowsetask(form, task, itemdata(), frmData());
        }
    } else if (&form == itemdata()) {
        if (task == u"REVERT") {
            KeepEdits keep(frmData());
            FormTaskDispatcher::itemdatatask(form, task, itembrowse());
        } else {
            FormTaskDispatcher::itemdatatask(form, task, itembrowse());
        }
    }
    return true;
}

bool xfrmsetdataitems::deleteitem(xfrmstd& form)
{
    const int answer = FrameworkContext::instance().sink()->messageBox(
        QString::fromUtf8(FormTaskDispatcher::DeleteQuestion), FormTaskDispatcher::DeleteQuestionType, QString());
    if (answer != FormTaskDispatcher::AnswerYes)
        return false;
    return FormTaskDispatcher::itembrowsetask(form, QStringLiteral("DELETE"), itemdata(), frmData());
}

bool xfrmsetdataitems::headertask()
{
    xfrmstd* d = frmData();
    xfrmstd* ib = itembrowse();
    platform::Cursor* h = datasession() ? datasession()->cursor(layout_.header.alias) : nullptr;
    // no header, no items of its own
    if (!d || !ib || !h || h->eof() || h->bof())
        return false;
    QPointer<xfrmstd> guard(ib);
    // a failed save keeps the form, its edits and the navigation lock
    if (!headertasksave(*d) || !guard || isreleased())
        return false;
    setdatasourceprop(layout_.header.alias, QStringLiteral("NDATAMANMODE"), Value(0));
    setdatasourceprop(layout_.header.alias, QStringLiteral("LCANNAVIGATE"), Value(true));
    movefirst(layout_.items.alias);
    ib->refreshform();
    ib->setvisible(true);
    if (!lmultiform)
        d->setvisible(false);
    FormTaskDispatcher::focusbrowsegrid(*ib);
    return true;
}

bool xfrmsetdataitems::headertasksave(xfrmstd& headerForm)
{
    return headerForm.saveform(headerForm.cdatasource);
}

// --- hooks ---------------------------------------------------------------------------

bool xfrmsetdataitems::writeheaderwithitem(bool headerEdited)
{
    const bool ok = datasave(layout_.header.alias);
    platform::Cursor* h = datasession() ? datasession()->cursor(layout_.header.alias) : nullptr;
    staleHeader_ = !ok && !headerEdited && h && h->lastError().code == platform::EngineError::Code::Conflict;
    return ok;
}

void xfrmsetdataitems::rereadstaleheader()
{
    if (!staleHeader_)
        return;
    staleHeader_ = false;
    platform::Cursor* h = datasession() ? datasession()->cursor(layout_.header.alias) : nullptr;
    if (!h || h->eof() || h->bof() || h->hasPendingChanges())
        return;
    h->goRecord(h->recno());
    if (xfrmstd* d = frmData())
        d->refreshform();
}

void xfrmsetdataitems::aftersavefail(const QString& tcAlias)
{
    xfrmsetdatastd::aftersavefail(tcAlias);
    rereadstaleheader();
}

void xfrmsetdataitems::afterfaildelete(const QString& tcAlias)
{
    xfrmsetdatastd::afterfaildelete(tcAlias);
    rereadstaleheader();
}

bool xfrmsetdataitems::beforesave(const QString& tcAlias)
{
    platform::DataSession* s = datasession();
    if (!s)
        return false;
    if (isitems(tcAlias) && !layout_.linkfield.isEmpty()) {
        platform::Cursor* h = s->cursor(layout_.header.alias);
        platform::Cursor* i = s->cursor(layout_.items.alias);
        if (!h || !i || h->eof() || i->eof())
            return false;
        i->setValue(layout_.linkfield, h->value(layout_.keyfield));
    }
    const QString why = rowerror(tcAlias.trimmed().toUpper());
    if (!why.isEmpty()) {
        FrameworkContext::instance().sink()->messageBox(why, MessageSink::IconExclamation);
        return false;
    }
    return true;
}

bool xfrmsetdataitems::aftersave(const QString& tcAlias)
{
    if (xfrmstd* id = itemdata(); id && tcAlias == id->cdatasource)
        if (xfrmstd* d = frmData())
            d->refreshform();
    return true;
}

} // namespace framework
