/*
 * Builds a lookup form set from a descriptor: load opens the table, createforms has the base make
 * the forms and then fills the data form, and setstartmode sizes a maximised browse form. Grid and
 * boxes are bound to the session's selected alias, so the table has to be open and selected before
 * they are made. Derived lists change single boxes through newbox or makeboxwidget, which
 * builddataform reaches through virtual calls.
 */
#include "framework/lookup/CodeListFormSet.h"

#include "framework/binding/xtxtbase.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/lookup/BoxBuilder.h"
#include "framework/procs/DataFunc.h"
#include "platform/db/Database.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace framework {

// The body reads d_, since the parameter has been moved from by then.
CodeListFormSet::CodeListFormSet(CodeListDescriptor descriptor, platform::Database* db, QObject* parent)
    : xfrmsetdatalookup(db, parent), d_(std::move(descriptor))
{
    setObjectName(d_.form);
    caption = d_.caption;
    cdatasource = d_.datasource;
}

// A table that does not open ends the load with false, before the cursor is touched.
bool CodeListFormSet::load()
{
    platform::DataSession& s = *datasession();
    if (!DataFunc::DBOpenAlias(s, QStringLiteral("data!") + d_.table, d_.table))
        return false;
    platform::Cursor* c = s.cursor(d_.table);
    if (d_.buffermode != c->bufferMode())
        c->setBufferMode(d_.buffermode);
    c->goTop();
    return true;
}

void CodeListFormSet::unload()
{
    DataFunc::DBCloseAlias(*datasession(), d_.table);
}

QTableView* CodeListFormSet::makebrowsegrid(QWidget* parent)
{
    platform::DataSession* s = datasession();
    auto* grid = new xgrdstd(parent);
    // Source and omitted fields are in place before Init runs.
    grid->recordsource = s ? s->selectedAlias() : d_.table;
    grid->omittedfields = hiddenfields();
    grid->Init();
    return grid;
}

// The base call comes first because the forms it makes are filled and titled here. A table
// captioned "Valute" gives "Valute - pregled" and "Valute - unos/izmjena".
void CodeListFormSet::createforms()
{
    xfrmsetdatalookup::createforms();
    if (xfrmstd* d = frmData())
        builddataform(d);
    // a list without a caption of its own titles its windows with its table's
    platform::DataSession* s = datasession();
    const auto def = s && d_.caption.trimmed().isEmpty() ? s->database().table(d_.table) : nullptr;
    if (def && !def->caption.trimmed().isEmpty()) {
        if (xfrmstd* b = frmBrowse())
            b->setcaption(def->caption + QStringLiteral(" - pregled"));
        if (xfrmstd* d = frmData())
            d->setcaption(def->caption + QStringLiteral(" - unos/izmjena"));
    }
}

bool CodeListFormSet::setstartmode()
{
    const bool ok = xfrmsetdatalookup::setstartmode();
    // a browse form that opens maximised fills the work area when first shown
    xfrmstd* b = frmBrowse();
    QMdiSubWindow* sw = b && b->visible() ? b->subwindow() : nullptr;
    // Done once per form set: filled_ keeps a later call from undoing a size the user has chosen.
    // A browse form still hidden leaves it unset, so a later call can do it.
    if (d_.browsemaximized && !filled_ && sw && sw->mdiArea()) {
        sw->setGeometry(QRect(QPoint(0, 0), sw->mdiArea()->viewport()->size()));
        filled_ = true;
    }
    return ok;
}

QString CodeListFormSet::labelof(const Box& b) const
{
    return BoxBuilder::labelof(b, datasession(), d_.table);
}

QWidget* CodeListFormSet::newbox(const Box& b, Kind kind, QWidget* parent)
{
    return BoxBuilder::newbox(b, kind, parent);
}

// Runs the steps of BoxBuilder::makebox itself, so that an overridden newbox supplies the control.
QWidget* CodeListFormSet::makeboxwidget(const Box& b, QWidget* parent)
{
    platform::DataSession* s = datasession();
    const QString alias = s ? s->selectedAlias() : QString();
    const platform::FieldDef* f = nullptr;
    const Kind kind = BoxBuilder::kindof(b, s, alias, &f);
    return BoxBuilder::bind(newbox(b, kind, parent), b, kind, f, alias);
}

void CodeListFormSet::builddataform(xfrmstd* form)
{
    layout_ = BoxBuilder::build(
        form, d_.boxes, [this](const Box& b, QWidget* parent) { return makeboxwidget(b, parent); },
        [this](const Box& b) { return labelof(b); });
    // At least 420 wide; the height is the hint's own: 300 by 200 becomes 420 by 200.
    form->resize(form->sizeHint().expandedTo(QSize(420, 0)));
}

// Finds text boxes alone; for a field shown as a check box or memo use control.
xtxtbase* CodeListFormSet::box(const QString& field) const
{
    xfrmstd* d = frmData();
    return d ? d->findChild<xtxtbase*>(QStringLiteral("txt") + field) : nullptr;
}

QWidget* CodeListFormSet::control(const QString& field) const
{
    return BoxBuilder::control(frmData(), field);
}

// Empty until the data form has been built, as layout_ is null before.
QStringList CodeListFormSet::labels() const
{
    return BoxBuilder::labels(layout_, true);
}

} // namespace framework
