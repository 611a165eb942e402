/*
 * Runs a list form and a data form over one shared cursor, so the order selected in the list is
 * the one the data form shows and edits. Loading opens the table and narrows it to one kind of
 * document; the same kind is stamped on a row when it is added and again before it is saved, which
 * keeps it inside that filter. A value accepted in the data form is passed, with the record its
 * lookup picked, to TransportOrderRules, which changes other boxes and fields through a
 * FormRuleBoxes made for that one event. Setting a box there can start the next rule before the
 * first one has returned.
 */
#include "invoices/TransportOrderFormSet.h"

#include "invoices/DocumentBoxes.h"
#include "invoices/DocumentForm.h"
#include "invoices/FormRuleBoxes.h"
#include "invoices/TransportOrderRules.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/controls/xcmdstddisableedit.h"
#include "framework/controls/xcmdstddisablenew.h"
#include "framework/controls/xcmdstddisablesave.h"
#include "framework/controls/xcmdstddisableundo.h"
#include "framework/controls/xcmdstdexit.h"
#include "framework/document/xfrmsetdataitems.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/procs/DataFunc.h"
#include "framework/procs/ScriptFunc.h"
#include "framework/session/app.h"
#include "masterdata/NonVisualReader.h"
#include "platform/db/DataSession.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace invoices {

using framework::xfrmstd;
using platform::Cursor;
using platform::Record;
using platform::Value;

namespace {

using K = DocumentBox::Kind;
using namespace boxes;

// The field names given to box() tie the layout to TransportOrderRules: a rule that sets
// "adresautovara" or "rep_tel" means the box bound to that field here. Renaming a field in one
// place only breaks that link, while labels and the names given through named() can differ from
// the field.
DocumentLayout orderLayout()
{
    DocumentLayout l;
    l.top = {box("ozn_dok", "Broj naloga:")};
    DocumentPage basic{QStringLiteral("Osnovni podaci"),
                       {box("datum_dok", "Datum izrade:"),
                        box("pozicija", "Pozicija:"),
                        named(box("lang_id", "Oznaka jezika:"), "lang_id1"),
                        named(box("id_utov", "Adresa utovara:"), "ID_UTOV"),
                        beside("adresautovara", ""),
                        box("ref_utov", "Kontakt:"),
                        named(box("datum_utov", "Datum utovara:"), "datum_utov1"),
                        box("id_primat", "Primatelj:"),
                        box("id_istov", "Adresa isporuke:"),
                        beside("adresaistovara", ""),
                        named(box("datum_pris", "Datum prispjeća:"), "datum_pris1"),
                        named(box("id_inootpr", "Izvozno carinjenje:", 1), "ID_INOOTPR"),
                        named(box("id_otpr", "Uvozno carinjenje:", 1), "id_otpr1"),
                        named(box("id_prev", "Prijevoznik", 1), "ID_PREV"),
                        box("id_plat", "Platitelj prijevoza:", 1),
                        named(kind(box("popr_dok", "Vezni dokument", 1), K::Edit), "popr_dok1")}};
    DocumentPage other{QStringLiteral("Ostali podaci"),
                       {kind(box("opirobe", "Opis robe:"), K::Edit),
                        box("brkoleta", "Broj koleta:"),
                        kind(box("opikoleta", "Opis koleta:"), K::Edit),
                        box("brutto", "Brutto:"),
                        named(box("iznprev", "Cijena prijevoza:"), "iznprev1"),
                        box("cid_val", "Valuta:"),
                        named(box("rok_plac", "Rok plaćanja:"), "rok_plac1"),
                        box("rep_name", "Nalog izradio:", 1),
                        box("rep_tel", "tel:", 1),
                        box("rep_fax", "fax:", 1),
                        box("rep_gsm", "gsm:", 1),
                        box("rep_email", "e-mail:", 1),
                        kind(box("napomena", "Napomena:", 1), K::Edit)}};
    l.pages = {basic, other};
    return l;
}

} // namespace

TransportOrderFormSet::TransportOrderFormSet(platform::Database* db, QObject* parent) : xfrmsetdatastd(db, parent)
{
    setObjectName(QStringLiteral("nalprev"));
    // Together with the empty coper_id this makes up the id of the script that beforesave runs;
    // Kind is also the value that load filters on.
    citem_id = Kind;
    coper_id.clear();
    noper_sign = platform::Decimal(1);
    cdatasource = Alias;
    caption = QStringLiteral("Nalog za prijevoz");
    lmultiform = true;
}

// Null without a data session, so callers outside load test the result before they use it.
Cursor* TransportOrderFormSet::order() const
{
    return datasession() ? datasession()->cursor(Alias) : nullptr;
}

// The bound control is reached through its binding interface, so the widget has to be found by a
// dynamic cast; the result is null when the control is no widget.
QWidget* TransportOrderFormSet::box(const QString& field) const
{
    return dynamic_cast<QWidget*>(FormRuleBoxes::boxof(frmData(), field));
}

// A failed open returns before the cursor is touched, because order() has nothing to give until
// the alias is open.
bool TransportOrderFormSet::load()
{
    platform::DataSession& s = *datasession();
    if (!framework::DataFunc::DBOpenAlias(s, QStringLiteral("data!nalprev_z"), Alias))
        return false;
    Cursor* c = order();
    // the transport orders only
    c->setFilter(masterdata::NonVisualReader::keyEquals(c->def().fieldIndex(u"item_id"), Kind));
    // The filter is set first, so that the top is the first transport order and not the first row
    // of the whole table.
    c->goTop();
    s.select(Alias);
    return true;
}

void TransportOrderFormSet::unload()
{
    framework::DataFunc::DBCloseAlias(*datasession(), Alias);
}

void TransportOrderFormSet::createforms()
{
    auto* list = new xfrmstd;
    addform(list, QStringLiteral("frmBrowse"));
    list->cdatasource = Alias;
    list->cobrasci = Kind;
    auto* grid = new framework::xgrdstd(list);
    grid->setObjectName(QStringLiteral("browsegrid"));
    grid->recordsource = Alias;
    // item_id would show the same value on every row, since load filters on it; the tx_ texts and
    // the descriptions are left to the data form or to the rules that fill them.
    grid->omittedfields = {QStringLiteral("uq_id"),     QStringLiteral("item_id"),  QStringLiteral("tx_inootpr"),
                           QStringLiteral("tx_otpr"),   QStringLiteral("tx_prev"),  QStringLiteral("tx_plat"),
                           QStringLiteral("tx_primat"), QStringLiteral("tx_istov"), QStringLiteral("tx_utov"),
                           QStringLiteral("popr_dok"),  QStringLiteral("opikoleta"), QStringLiteral("opirobe"),
                           QStringLiteral("napomena")};
    grid->Init();
    // Orders are changed in the data form only, where the box rules run; typing into the list
    // would go past them.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* layout = new QVBoxLayout(list);
    layout->addWidget(grid);
    // Kept as a QPointer, which turns null when the form destroys its grid, so browsegrid() does
    // not hand out a dangling pointer.
    grid_ = grid;
    framework::xfrmsetdataitems::buttons(list, {new framework::xcmdstdexit(list), new framework::xcmdstddisablenew(list),
                     new framework::xcmdstddisableedit(list)});
    // The width follows the columns, frame and scroll bar within 480 to 960: a sum of 300 gives
    // 480, a sum of 700 stays 700 and a sum of 2000 gives 960.
    list->resize(qBound(480, grid->horizontalHeader()->length() + 2 * grid->frameWidth()
                                 + grid->verticalScrollBar()->sizeHint().width() + 24, 960),
                 360);

    auto* data = new xfrmstd;
    addform(data, QStringLiteral("frmData"));
    data->cdatasource = Alias;
    DocumentForm::build(data, datasession(), Alias, QStringLiteral("nalprev_z"), orderLayout());
    framework::xfrmsetdataitems::buttons(data, {new framework::xcmdstddisablesave(data), new framework::xcmdstddisableundo(data)});
    // The size hint decides, but the form is at least 420 wide; the 0 leaves the height to the
    // hint.
    data->resize(data->sizeHint().expandedTo(QSize(420, 0)));
    // the order form at the bottom, the list above it
    QMdiArea* area = framework::FrameworkContext::instance().mdiArea();
    // Without an MDI area the forms are placed as if there were 1200 by 700 to fill.
    const QSize room = area ? area->viewport()->size() : QSize(1200, 700);
    const int title = 32;   // a subwindow's title bar and frame
    // In a room 700 high, a data form of 400 starts at 700 - 400 - 32 = 268, and the list above it
    // gets 268 - 32 = 236. A data form taller than the room starts at 0, and the list keeps its
    // minimum of 160.
    data->move(0, qMax(0, room.height() - data->height() - title));
    list->resize(qMax(list->width(), data->width()), qMax(160, data->y() - title));
    list->move(0, 0);

    // a row change in the list shows that order
    if (QItemSelectionModel* sel = grid->selectionModel())
        connect(sel, &QItemSelectionModel::currentChanged, this, [this] {
            // The form is looked up at each row change instead of being captured, so a change that
            // comes when there is no data form does nothing.
            if (xfrmstd* d = frmData())
                d->refreshform();
        });
}

// --- hooks -----------------------------------------------------------------------

void TransportOrderFormSet::adddataprepare(const QString& alias, Record& r)
{
    (void)alias;
    // Without this value the new row would fall outside the filter that load sets.
    r.set(u"item_id", Value(Kind));
}

// Fills the clerk boxes through the rules, so the values count as edits of the new order; the add
// is never refused here.
bool TransportOrderFormSet::afteraddbeforesuccess(const QString& alias)
{
    (void)alias;
    // the clerk who makes the order; an order that exists keeps its clerk
    const framework::app* a = framework::app::current();
    // Stays empty when there is no current application object; newOrder then sets all five clerk
    // boxes to empty texts.
    TransportOrderRules::Clerk clerk;
    if (a) {
        clerk = {a->cCurrentUserName, a->cCurrentUserTel, a->cCurrentUserFax, a->cCurrentUserGsm,
                 a->cCurrentUserEmail};
    }
    FormRuleBoxes boxes(frmData(), order());
    TransportOrderRules::newOrder(clerk, boxes);
    return true;
}

bool TransportOrderFormSet::beforesave(const QString& alias)
{
    Cursor* c = order();
    // Another table's save, or a cursor that stands on no order, passes through without the script
    // or the stamp.
    if (alias.trimmed().compare(Alias, Qt::CaseInsensitive) != 0 || !c || c->eof())
        return true;
    // the script's answer does not stop the save
    framework::ScriptFunc::Runscript(*datasession(),
                                     framework::ScriptFunc::scriptId(citem_id, coper_id, QStringLiteral("BEFORESAVE_Z")),
                                     *this, framework::FrameworkContext::instance().sink());
    // Stamped after the script has run, so the kind holds whatever the script may have written to
    // the field.
    c->setValue(u"item_id", Value(Kind));
    return true;
}

void TransportOrderFormSet::boxaccepted(framework::DataBoundControl& box, const Record& pick)
{
    // Only the data form has rules; a control of another form, such as the list, is left alone.
    if (box.thisform() != frmData())
        return;
    FormRuleBoxes boxes(frmData(), order());
    // The answer is dropped on purpose: false only says that the box has no rule, which is no
    // error here.
    TransportOrderRules::accepted(FormRuleBoxes::fieldof(box), pick, boxes);
}

// Required by the rule host; transport orders act on accepted values alone, so the outcome of a
// check changes nothing.
void TransportOrderFormSet::boxchecked(framework::DataBoundControl& box, bool accepted)
{
    (void)box;
    (void)accepted;
}

} // namespace invoices
