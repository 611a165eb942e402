#include "shipments/ConsolidatedFormSet.h"

#include "shipments/ConsolidatedBoxes.h"
#include "shipments/ShipmentListStyle.h"
#include "shipments/ShipmentNumbering.h"
#include "shipments/ShipmentStamp.h"
#include "shipments/ShipmentStatusSteps.h"
#include "shipments/ShipmentWorkCursors.h"
#include "shipments/StatusAfterPrint.h"
#include "shipments/VatBreakdownPrintData.h"
#include "shipments/volb_import/VolbApplication.h"
#include "shipments/zbirna/frmstatus.h"
#include "shipments/zbirna/frmvolbcodeadjust.h"
#include "shipments/zbirna/frmzbposimp.h"

#include "framework/controls/xpgfstd.h"
#include "framework/expr/ExprFilter.h"
#include "framework/forms/FormTaskDispatcher.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/grid/xgrdstdmemo.h"
#include "framework/messages/MessageSink.h"
#include "framework/procs/ScriptFunc.h"
#include "platform/db/Cursor.h"
#include "platform/db/DataSession.h"

#include <QDir>
#include <QPointer>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace shipments {

using framework::xfrmstd;
using platform::Cursor;
using platform::Record;
using platform::Value;

namespace {

bool hasRow(const Cursor* c)
{
    return c && !c->eof() && !c->bof() && c->recno() != 0;
}

framework::MessageSink* sink()
{
    return framework::FrameworkContext::instance().sink();
}

// Sets the members of the row that the stamp changed.
void writeback(Cursor& c, const Record& before, const Record& after)
{
    for (int i = 0; i < after.size(); ++i) {
        const QString& name = after.names()[i];
        if (before.indexOf(name) < 0 || !(before.get(name) == after.values()[i]))
            c.setValue(name, after.values()[i]);
    }
}

void stamp(const ShipmentFormSetInfo& info, Cursor& c)
{
    const Record before = c.scatter(true);
    Record after = before;
    if (ShipmentStamp::stamp(info, after))
        writeback(c, before, after);
}

} // namespace

ConsolidatedFormSet::Layout ConsolidatedFormSet::layoutof(const ConsolidatedVariant& v)
{
    const ShipmentFormSetInfo& fs = v.info();
    Layout l;
    l.header.alias = Header;
    l.header.table = QStringLiteral("zbpos_z");
    l.items.alias = Items;
    l.items.table = QStringLiteral("pojpos_z");
    l.condition = QString::fromLatin1(fs.ruleCondition);
    l.flags = QString::fromLatin1(fs.ruleFlags);
    l.linkfield = v.link();
    l.keyfield = QStringLiteral("uq_id");
    l.task = QStringLiteral("POSILJKE");
    l.taskcaption = QStringLiteral("Pošiljke");
    l.itembrowsecaption = QStringLiteral("Pregled pojedinačnih pošiljki");
    l.itemdatacaption = QStringLiteral("Unos / Ispravak  podataka o pojedinačnoj pošiljci");
    l.cobrasci = QString::fromLatin1(fs.printIds);
    l.itemkeypreview = false;
    return l;
}

ConsolidatedFormSet::ConsolidatedFormSet(const ConsolidatedVariant& variant, platform::Database* db, QObject* parent)
    : xfrmsetdataitems(layoutof(variant), db, parent), v_(variant)
{
    const ShipmentFormSetInfo& fs = info();
    setObjectName(QString::fromLatin1(fs.formName));
    citem_id = QString::fromLatin1(fs.itemId);
    coper_id = QString::fromLatin1(fs.operId);
    noper_sign = platform::Decimal(fs.operSign);
    caption = QString::fromUtf8(fs.caption);
    lmultiform = true;
}

ConsolidatedFormSet::~ConsolidatedFormSet() = default;

Cursor* ConsolidatedFormSet::header() const
{
    return datasession() ? datasession()->cursor(Header) : nullptr;
}

Cursor* ConsolidatedFormSet::items() const
{
    return datasession() ? datasession()->cursor(Items) : nullptr;
}

QWidget* ConsolidatedFormSet::box(const QString& alias, QStringView name) const
{
    return ShipmentBoxLayout::control(isitems(alias) ? itemdata() : frmData(), name);
}

// --- tables and forms ------------------------------------------------------------------

bool ConsolidatedFormSet::load()
{
    if (!xfrmsetdataitems::load() || !ShipmentWorkCursors::create(*datasession()))
        return false;
    platform::DataSession& s = *datasession();
    // the headers of this kind and direction only
    if (std::optional<platform::RowFilter> f = framework::ExprFilter::forCursor(s, Header, info().masterCondition()))
        header()->setFilter(*f);
    header()->goTop();
    items()->goTop();
    s.select(Header);
    return true;
}

void ConsolidatedFormSet::unload()
{
    ShipmentWorkCursors::close(*datasession());
    xfrmsetdataitems::unload();
}

void ConsolidatedFormSet::setdatasources()
{
    xfrmsetdataitems::setdatasources();
    ShipmentWorkCursors::adddatasources(*this, Items);
}

QTableView* ConsolidatedFormSet::makegrid(xfrmstd* form, const Level& level)
{
    QTableView* view = xfrmsetdataitems::makegrid(form, level);
    if (auto* grid = qobject_cast<framework::xgrdstd*>(view))
        grid->setrowstyle(&ShipmentListStyle::rowstyle);
    return view;
}

QGridLayout* ConsolidatedFormSet::makedataform(xfrmstd* form, const Level& level)
{
    const bool item = isitems(level.alias);
    const ShipmentBoxLayout boxes(item ? v_.itemBoxes() : v_.headerBoxes(), v_.boxChanges,
                                  [this](const QString& rule) { return v_.rulefor(rule); });
    auto* layout = new QVBoxLayout(form);
    if (!item) {
        boxes.place(ConsolidatedBoxes::HeaderPage, form, layout);
        return nullptr;
    }
    boxes.place(0, form, layout);
    auto* pages = new framework::xpgfstd(form);
    pages->setObjectName(QStringLiteral("Xpgfstd1"));
    for (int p = 1; p <= 2; ++p) {
        auto* page = new QWidget(pages);
        page->setObjectName(QStringLiteral("Page%1").arg(p));
        boxes.place(p, page);
        pages->addTab(page, QString::fromUtf8(ConsolidatedBoxes::ItemPageCaptions[p - 1]));
    }
    layout->addWidget(pages, 1);
    // a page shown draws its grids again
    connect(pages, &QTabWidget::currentChanged, form, [pages](int index) {
        if (QWidget* page = pages->widget(index))
            for (framework::xgrdstdmemo* g : page->findChildren<framework::xgrdstdmemo*>())
                g->viewport()->update();
    });
    return nullptr;
}

void ConsolidatedFormSet::createforms()
{
    xfrmsetdataitems::createforms();
    if (xfrmstd* d = frmData())
        if (QWidget* b = d->findChild<QWidget*>(QStringLiteral("cmdposiljke")))
            b->setObjectName(QStringLiteral("cmdPojPos"));
    if (xfrmstd* ib = itembrowse())
        ib->cobrasci = QString::fromLatin1(info().itemPrintIds);
}

bool ConsolidatedFormSet::setstartmode()
{
    const bool ok = xfrmsetdataitems::setstartmode();
    if (xfrmstd* d = frmData())
        d->setvisible(false);
    return ok;
}

// --- tasks -------------------------------------------------------------------------------

bool ConsolidatedFormSet::formtask(xfrmstd& form, const QString& task)
{
    if (task == u"SETSTATUS" && (&form == frmBrowse() || &form == itembrowse())) {
        setstatus(&form == frmBrowse() ? QStringLiteral("Z") : QStringLiteral("P"));
        return true;
    }
    if (task == u"IMPORTDATA") {
        if (&form == frmData() && v_.imports)
            importdata();
        return true;
    }
    if (&form == itemdata() && (task == u"SAVE" || task == u"REVERT")) {
        // the item form gives way to the item list beside the header form; a failed
        // save or revert keeps it in its mode with navigation locked
        QPointer<xfrmstd> self(&form);
        const bool ok = task == u"SAVE" ? form.saveform(form.cdatasource) : form.revertform(form.cdatasource);
        if (!ok || !self || isreleased())
            return true;
        setdatasourceprop(Items, QStringLiteral("NDATAMANMODE"), Value(0));
        setdatasourceprop(Items, QStringLiteral("LCANNAVIGATE"), Value(true));
        if (xfrmstd* list = itembrowse()) {
            list->refreshform();
            list->setvisible(true);
            framework::FormTaskDispatcher::focusbrowsegrid(*list);
        }
        form.setvisible(false);
        return true;
    }
    return xfrmsetdataitems::formtask(form, task);
}

bool ConsolidatedFormSet::headertasksave(xfrmstd& headerForm)
{
    if (!xfrmsetdataitems::headertasksave(headerForm))
        return false;
    applyimport();
    return true;
}

void ConsolidatedFormSet::importdata()
{
    QString format;
    QString fileName;
    const bool ok = importdialog ? importdialog(format, fileName) : frmzbposimp::ask(format, fileName, frmData());
    if (!ok || format != u"VOLB")
        return;
    Cursor* h = header();
    if (!hasRow(h))
        return;
    VolbImporter importer;
    importer.sourceurl = fileName;
    frmvolbcodeadjust::Resolver dialog(frmData());
    VolbPartyResolver* resolver = partyresolver ? partyresolver() : &dialog;
    QString error;
    QString warning;
    const QString folder = mappingfolder.isEmpty() ? QDir::currentPath() : mappingfolder;
    if (!importer.GetData(folder, *resolver, &error, &warning) || !importer.data) {
        sink()->messageBox(error, framework::MessageSink::IconExclamation);
        return;
    }
    if (!warning.isEmpty())
        sink()->messageBox(warning, framework::MessageSink::IconExclamation);
    import_ = PendingImport{*importer.data, h->value(u"uq_id").text().trimmed()};
}

bool ConsolidatedFormSet::applyimport()
{
    Cursor* h = header();
    Cursor* i = items();
    if (!import_ || !h || !i)
        return false;
    std::unique_ptr<QProgressDialog> shown;
    const auto progress = [&](int done, int total) {
        if (importprogress)
            return importprogress(done, total);
        if (total < LongImport)
            return true;
        if (!shown) {
            shown = std::make_unique<QProgressDialog>(QStringLiteral("Dodavanje pošiljaka iz datoteke..."),
                                                      QStringLiteral("Prekini"), 0, total, frmData());
            shown->setWindowTitle(QStringLiteral("Učitavanje podataka"));
            shown->setWindowModality(Qt::WindowModal);
            shown->setMinimumDuration(500);
        }
        shown->setValue(done);
        return !shown->wasCanceled();
    };
    const VolbApplication::Result r =
        VolbApplication::apply(*h, *i, import_->header, import_->items, info(), progress);
    if (r.cancelled)
        return false;   // nothing written; the import waits for the next "Pošiljke"
    if (!r.ok()) {
        // kept for the header it was read on
        sink()->messageBox(r.error, framework::MessageSink::IconExclamation);
        return false;
    }
    import_.reset();
    if (xfrmstd* d = frmData())
        d->refreshform();
    return true;
}

void ConsolidatedFormSet::setstatus(const QString& scope)
{
    Cursor* rows = scope.trimmed().compare(u"Z", Qt::CaseInsensitive) == 0 ? header() : items();
    if (!hasRow(rows))
        return;
    DialogParameter param = DialogParameter::status(rows->value(ShipmentStatusSteps::StatusField));
    if (!frmstatus::ask(param, frmBrowse()))
        return;
    ShipmentStatusSteps::setStatus(*rows, param.answer(u"statuscode").text(), sink());
    redrawlists();
}

bool ConsolidatedFormSet::openprintdata(const QString& tcIdObr)
{
    xfrmsetdataitems::openprintdata(tcIdObr);
    const std::optional<VatBreakdownPrintData::Scope> scope = VatBreakdownPrintData::scopeOf(tcIdObr);
    const QString id = tcIdObr.trimmed();
    if (!scope || !(info().printIdList().contains(id) || info().itemPrintIdList().contains(id)))
        return true;
    Cursor* h = header();
    Cursor* i = items();
    VatBreakdownPrintData::Request r;
    r.scope = *scope;
    if (hasRow(h)) {
        r.headerId = h->value(u"uq_id").text().trimmed();
        r.datum_izrade = h->value(u"datum_izrade").date();
    }
    if (hasRow(i))
        r.shipmentId = i->value(u"uq_id").text().trimmed();
    QString error;
    if (VatBreakdownPrintData::open(*datasession(), r, &error))
        return true;
    sink()->messageBox(error, framework::MessageSink::IconExclamation);
    return false;
}

bool ConsolidatedFormSet::closeprintdata(const QString& tcIdObr)
{
    xfrmsetdataitems::closeprintdata(tcIdObr);
    if (VatBreakdownPrintData::scopeOf(tcIdObr))
        VatBreakdownPrintData::close(*datasession());
    return true;
}

void ConsolidatedFormSet::printedforms(const QStringList& tcIdObr)
{
    const auto listed = [&](const QStringList& ids) {
        return std::any_of(tcIdObr.begin(), tcIdObr.end(),
                           [&](const QString& id) { return ids.contains(id.trimmed(), Qt::CaseInsensitive); });
    };
    Cursor* h = header();
    Cursor* i = items();
    if (!h || !i)
        return;
    const QString id = QString::fromLatin1(info().id);
    for (const auto& [ids, list] : {std::pair{info().printIdList(), StatusAfterPrint::List::Browse},
                                    std::pair{info().itemPrintIdList(), StatusAfterPrint::List::Browse1}})
        if (const StatusAfterPrint* move = StatusAfterPrint::of(id, list); move && listed(ids))
            ShipmentStatusSteps::afterPrinted(*move, *h, *i, sink());
    redrawlists();
}

void ConsolidatedFormSet::redrawlists()
{
    for (QTableView* v : {browsegrid(), itemgrid()})
        if (auto* g = qobject_cast<framework::xgrdstd*>(v))
            g->refreshgrid();
}

// --- hooks -------------------------------------------------------------------------------

void ConsolidatedFormSet::adddataprepare(const QString& tcAlias, Record& toRecord)
{
    if (isheader(tcAlias)) {
        toRecord.set(u"item_id", Value(citem_id));
        toRecord.set(u"oper_id", Value(coper_id));
    } else if (Cursor* h = header(); isitems(tcAlias) && hasRow(h)) {
        toRecord.set(v_.link(), h->value(u"uq_id"));
    }
}

bool ConsolidatedFormSet::afteraddbeforesuccess(const QString& tcAlias)
{
    Cursor* h = header();
    Cursor* i = items();
    if (!isitems(tcAlias) || !hasRow(h) || !hasRow(i))
        return true;
    // the marks in use under the header, stored and pending
    QStringList used;
    const qint64 at = i->recno();
    for (i->goTop(); !i->eof(); i->skip())
        used << i->value(u"id_pojpos").text().trimmed();
    i->goRecord(at);
    const ShipmentNumbering::Result mark = ShipmentNumbering::next(
        h->value(u"pozicija").text(), h->value(u"pristiglo_posiljki").number().toInt64(), used);
    if (!mark.ok()) {
        sink()->messageBox(mark.error, framework::MessageSink::IconExclamation);
        return false;
    }
    i->setValue(u"id_pojpos", Value(mark.mark));
    if (v_.copiesDeclaration)
        for (const char* f : {"ci_prijave_id", "ci_prijave_tx", "ci_pr_kontbr", "ci_pr_datum"})
            i->setValue(QString::fromLatin1(f), h->value(QString::fromLatin1(f)));
    return true;
}

bool ConsolidatedFormSet::beforesave(const QString& tcAlias)
{
    if (!xfrmsetdataitems::beforesave(tcAlias))
        return false;
    if (isheader(tcAlias)) {
        framework::ScriptFunc::Runscript(*datasession(),
                                         framework::ScriptFunc::scriptId(citem_id, coper_id,
                                                                         QStringLiteral("BEFORESAVE_Z")),
                                         *this, sink());
        if (Cursor* h = header(); hasRow(h))
            stamp(info(), *h);
    } else if (Cursor* i = items(); isitems(tcAlias) && hasRow(i)) {
        stamp(info(), *i);
    }
    return true;
}

bool ConsolidatedFormSet::beforewrite(const QString& tcAlias)
{
    Cursor* h = header();
    Cursor* i = items();
    const bool item = isitems(tcAlias);
    if ((!item && !isheader(tcAlias)) || !hasRow(h) || !i)
        return true;
    const QString id = h->value(u"uq_id").text().trimmed();
    QList<ConsolidatedHeaderUpdate::Move> moves;
    if (ccurenttaskname == u"DELETE") {
        if (!item)
            return true;   // the single shipments go with their header
        if (deleting_)
            moves.append(*deleting_);
    } else {
        moves = ConsolidatedHeaderUpdate::pendingSaves(*i, id, v_.link());
        // a header saved alone keeps its typed totals and count
        if (!item && moves.isEmpty())
            return true;
    }
    const bool edited = h->rowState() != Cursor::RowState::Unchanged;
    platform::EngineError error;
    if (!ConsolidatedHeaderUpdate::apply(*h, v_.link(), moves, &error)) {
        sink()->messageBox(error.message, framework::MessageSink::IconExclamation);
        return false;
    }
    if (!item)
        return true;   // the header's save writes its single shipments by the rule
    // the single shipment is written with its header
    return writeheaderwithitem(edited);
}

bool ConsolidatedFormSet::beforedelete(const QString& tcAlias)
{
    deleting_.reset();
    Cursor* h = header();
    if (Cursor* i = items(); isitems(tcAlias) && hasRow(h) && hasRow(i))
        deleting_ = ConsolidatedHeaderUpdate::deleteOf(*i, h->value(u"uq_id").text(), v_.link());
    return xfrmsetdataitems::beforedelete(tcAlias);
}

void ConsolidatedFormSet::afterdelete(const QString& tcAlias)
{
    deleting_.reset();
    xfrmsetdataitems::afterdelete(tcAlias);
    if (isitems(tcAlias))
        if (xfrmstd* d = frmData())
            d->refreshform();
}

void ConsolidatedFormSet::afterfaildelete(const QString& tcAlias)
{
    deleting_.reset();
    xfrmsetdataitems::afterfaildelete(tcAlias);
}

} // namespace shipments
