#include "invoices/InvoiceFormSet.h"

#include "invoices/ContractLineContext.h"
#include "invoices/DocumentForm.h"
#include "invoices/DueDateRules.h"
#include "invoices/FormRuleBoxes.h"
#include "invoices/HeaderRules.h"
#include "invoices/InvoicePrintData.h"
#include "invoices/InvoiceRate.h"
#include "invoices/LineRules.h"
#include "invoices/PickedShipmentCopy.h"
#include "invoices/PrintFormList.h"
#include "invoices/ProviderCodes.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/forms/FormTaskDispatcher.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstdmemo.h"
#include "framework/procs/ScriptFunc.h"
#include "framework/session/app.h"
#include "masterdata/DPImenik.h"
#include "masterdata/DPPosiljka.h"
#include "masterdata/NonVisualReader.h"
#include "platform/db/Database.h"
#include "platform/db/ReadRow.h"
#include "shipments/GoodsValueMemo.h"
#include "shipments/zbirna/frminvstatus.h"

#include <QGridLayout>
#include <QScrollBar>
#include <QTableView>
#include <QPointer>
#include <QTime>

namespace invoices {

using framework::xfrmstd;
using platform::Cursor;
using platform::Decimal;
using platform::Record;
using platform::Value;

namespace {

const char* const TotalFields[] = {"uk_iznbp", "uk_iznpor", "uk_iznfak", "uk_iznupl", "uk_iznpla"};

// The amounts of an item row.
ItemAmounts amountsof(const platform::RowView& r)
{
    const auto get = [&](const char* name) { return r.value(QString::fromLatin1(name)).number(); };
    return {get("iznbp"), get("iznpor"), get("iznos")};
}

} // namespace

InvoiceFormSet::Layout InvoiceFormSet::layoutof(const InvoiceVariant& v)
{
    Layout l;
    l.header.alias = v.headerAlias;
    l.header.table = v.headerTable;
    l.header.gridomit = v.headerGridOmit;
    l.items.alias = v.itemAlias;
    l.items.table = v.itemTable;
    l.items.gridomit = v.itemGridOmit;
    l.condition = QStringLiteral("ID_PARENT=%1.UQ_ID").arg(v.headerAlias);
    l.flags = QStringLiteral("MUDR");
    l.linkfield = QStringLiteral("id_parent");
    l.keyfield = QStringLiteral("uq_id");
    l.task = v.itemsTask;
    if (!l.task.isEmpty())
        l.taskcaption = QStringLiteral("Stavke");
    l.itembrowsecaption = v.itemBrowseCaption;
    l.itemdatacaption = v.itemDataCaption;
    l.cobrasci = v.printIds;
    return l;
}

InvoiceFormSet::InvoiceFormSet(const InvoiceVariant& variant, platform::Database* db, QObject* parent)
    : xfrmsetdataitems(layoutof(variant), db, parent), v_(variant)
{
    setObjectName(v_.form);
    citem_id = v_.kind;
    coper_id.clear();
    noper_sign = Decimal(v_.sign);
    caption = v_.caption;
    lmultiform = true;
}

InvoiceFormSet::~InvoiceFormSet() = default;

Cursor* InvoiceFormSet::header() const
{
    return datasession() ? datasession()->cursor(v_.headerAlias) : nullptr;
}

Cursor* InvoiceFormSet::items() const
{
    return datasession() ? datasession()->cursor(v_.itemAlias) : nullptr;
}

bool InvoiceFormSet::posted() const
{
    Cursor* h = header();
    return v_.postedProtection && h && !h->eof() && h->def().fieldIndex(u"accounted") >= 0
           && h->value(u"accounted").logical();
}

QWidget* InvoiceFormSet::box(const QString& alias, const QString& field) const
{
    return dynamic_cast<QWidget*>(FormRuleBoxes::boxof(isitems(alias) ? itemdata() : frmData(), field));
}

void InvoiceFormSet::wait(const QString& text, int seconds)
{
    framework::FrameworkContext::instance().sink()->waitwindow(text, seconds);
}

// --- tables and forms --------------------------------------------------------------

bool InvoiceFormSet::load()
{
    if (!xfrmsetdataitems::load())
        return false;
    platform::DataSession& s = *datasession();
    if (!s.createCursor(v_.goodsCursor, shipments::GoodsValueMemo::fields()))
        return false;
    Cursor* h = header();
    // the invoices of this kind only
    h->setFilter(masterdata::NonVisualReader::keyEquals(h->def().fieldIndex(u"item_id"), v_.kind));
    h->goTop();
    items()->goTop();
    s.select(v_.headerAlias);
    return true;
}

void InvoiceFormSet::unload()
{
    if (datasession()->isOpen(v_.goodsCursor))
        datasession()->close(v_.goodsCursor);
    xfrmsetdataitems::unload();
}

void InvoiceFormSet::setdatasources()
{
    xfrmsetdataitems::setdatasources();
    setdatasourceprop(v_.goodsCursor.toUpper(), QStringLiteral("PARENTALIAS"), Value(v_.itemAlias));
}

QGridLayout* InvoiceFormSet::makedataform(xfrmstd* form, const Level& level)
{
    const DocumentLayout& l = isitems(level.alias) ? v_.items : v_.header;
    return DocumentForm::build(form, datasession(), level.alias, level.table, l);
}

QTableView* InvoiceFormSet::makegrid(xfrmstd* form, const Level& level)
{
    QTableView* grid = xfrmsetdataitems::makegrid(form, level);
    // a long text shows its beginning, so that the amounts after it stay in view
    const int widest = grid->fontMetrics().averageCharWidth() * 32;
    int length = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->columnWidth(c) > widest)
            grid->setColumnWidth(c, widest);
        length += grid->columnWidth(c);
    }
    form->resize(qBound(480, length + 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width() + 24, 960),
                 form->height());
    return grid;
}

void InvoiceFormSet::createforms()
{
    xfrmsetdataitems::createforms();
    DocumentForm::place(frmBrowse(), frmData(), itembrowse(), itemdata());
}

// --- tasks ---------------------------------------------------------------------------

bool InvoiceFormSet::formtask(xfrmstd& form, const QString& task)
{
    if (&form == frmBrowse() && task == u"SETSTATUS") {
        if (v_.statusTask)
            setstatus(QStringLiteral("Z"));
        return true;
    }
    if (&form == itemdata() && (task == u"SAVE" || task == u"REVERT")) {
        // the item form gives way to the item list, beside the header form; a failed
        // save or revert keeps it in its mode with navigation locked
        QPointer<xfrmstd> self(&form);
        const bool ok = task == u"SAVE" ? form.saveform(form.cdatasource) : form.revertform(form.cdatasource);
        if (!ok || !self || isreleased())
            return true;
        setdatasourceprop(v_.itemAlias, QStringLiteral("NDATAMANMODE"), Value(0));
        setdatasourceprop(v_.itemAlias, QStringLiteral("LCANNAVIGATE"), Value(true));
        if (xfrmstd* list = itembrowse()) {
            list->setvisible(true);
            framework::FormTaskDispatcher::focusbrowsegrid(*list);
        }
        form.setvisible(false);
        return true;
    }
    return xfrmsetdataitems::formtask(form, task);
}

bool InvoiceFormSet::headertasksave(xfrmstd& headerForm)
{
    // a posted invoice shows its items without a save
    return posted() || xfrmsetdataitems::headertasksave(headerForm);
}

bool InvoiceFormSet::formbeforesave(xfrmstd& form, const QString& alias)
{
    Cursor* h = header();
    if (&form == frmData() && v_.positionCheck && h && !h->eof()
        && HeaderRules::positionDiffers(h->value(u"pozicija").text(), h->value(u"id_pojpos").text()))
        wait(HeaderRules::PositionWarning, 2);
    return xfrmsetdataitems::formbeforesave(form, alias);
}

void InvoiceFormSet::setstatus(const QString& scope)
{
    Cursor* h = header();
    if (!h || h->eof())
        return;
    const bool invoice = scope.trimmed().compare(u"Z", Qt::CaseInsensitive) == 0;
    shipments::DialogParameter p =
        shipments::DialogParameter::status(invoice ? Value(h->value(u"accounted").logical()) : Value(QString()));
    if (!shipments::frminvstatus::ask(p, frmBrowse()) || !invoice)
        return;
    if (!h->writeField(u"accounted", Value(p.answer(u"statuscode").logical())))
        framework::FrameworkContext::instance().sink()->messageBox(h->lastError().message,
                                                                   framework::MessageSink::IconExclamation);
    refreshform();
}

bool InvoiceFormSet::openprintdata(const QString& tcIdObr)
{
    Cursor* h = header();
    if (v_.openPrint)
        return h && !h->eof() && v_.openPrint(*datasession(), tcIdObr, h->value(u"uq_id").text());
    if (!v_.printData.contains(tcIdObr.trimmed()))
        return true;
    QString why;
    const bool ok = InvoicePrintData::open(*datasession(), tcIdObr, h && !h->eof() ? h->value(u"uq_id").text() : QString(),
                                           &why, v_.printsHnbRate);
    if (!why.isEmpty())
        framework::FrameworkContext::instance().sink()->messageBox(why, framework::MessageSink::IconExclamation);
    return ok;
}

bool InvoiceFormSet::closeprintdata(const QString& tcIdObr)
{
    if (v_.closePrint)
        v_.closePrint(*datasession(), tcIdObr);
    else if (v_.printData.contains(tcIdObr.trimmed()))
        InvoicePrintData::close(*datasession());
    return true;
}

QString InvoiceFormSet::printlist(const QString& tcObrasci) const
{
    Cursor* h = header();
    if (!v_.printByPosition || !h || h->eof())
        return tcObrasci;
    return PrintFormList::forPosition(tcObrasci, h->value(u"pozicija").text());
}

// --- hooks -----------------------------------------------------------------------------

void InvoiceFormSet::adddataprepare(const QString& alias, Record& r)
{
    if (isitems(alias)) {
        if (Cursor* h = header(); h && !h->eof())
            r.set(u"id_parent", h->value(u"uq_id"));
        return;
    }
    if (!isheader(alias))
        return;
    r.set(u"item_id", Value(v_.kind));
    if (v_.stampsTime)
        r.set(u"doctime", Value(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))));
    if (v_.paymentTerm) {
        r.set(u"rok_plac", Value(*v_.paymentTerm));
        r.set(u"datum_val", Value(DueDateRules::dueDate(r.get(u"datum_dvo").date(), Decimal(*v_.paymentTerm))));
    }
    const framework::app* a = framework::app::current();
    if (v_.stampsIssuer)
        r.set(u"issuerrep", Value(a ? a->cCurrentUserName : QString()));
    if (v_.stampsIssuerOib)
        r.set(u"issuerrepoib", Value(a && a->user ? a->user->text(u"oib").trimmed() : QString()));
    if (!v_.paymentCode.isEmpty())
        r.set(u"fispaycode", Value(v_.paymentCode));
}

bool InvoiceFormSet::afteraddbeforesuccess(const QString& alias)
{
    if (isheader(alias) && !v_.newBoxes.isEmpty()) {
        FormRuleBoxes boxes(frmData(), header());
        for (const auto& [field, value] : v_.newBoxes)
            boxes.set(field, Value(value));
    }
    return xfrmsetdataitems::afteraddbeforesuccess(alias);
}

bool InvoiceFormSet::raterefused(Cursor& h)
{
    const QString bank = h.value(u"id_banke").text();
    const QDate date = h.value(u"datum_dok").date();
    const auto rate = InvoiceRate::of(datasession()->database(), bank, date, h.value(u"nid_val").text(),
                                      h.value(u"cid_val").text());
    if (!rate) {
        // a save without the rate of its currency would bill at a stale or no rate
        framework::FrameworkContext::instance().sink()->messageBox(
            InvoiceRate::missing(h.value(u"cid_val").text(), bank, date), framework::MessageSink::IconExclamation);
        return true;
    }
    if (compare(h.value(u"tecaj").number(), *rate) != 0)
        h.setValue(u"tecaj", *rate);
    return false;
}

bool InvoiceFormSet::beforesave(const QString& alias)
{
    if ((isheader(alias) || isitems(alias)) && posted()) {
        wait(PostedMessage, 1);
        return false;
    }
    if (Cursor* h = header(); isheader(alias) && v_.foreignCurrency && h && !h->eof() && raterefused(*h))
        return false;
    if (isheader(alias)) {
        platform::DataSession& s = *datasession();
        framework::ScriptFunc::Runscript(s, framework::ScriptFunc::scriptId(citem_id, coper_id, QStringLiteral("BEFORESAVE_Z")),
                                         *this, framework::FrameworkContext::instance().sink());
        Cursor* h = header();
        if (h && !h->eof()) {
            h->setValue(u"item_id", Value(citem_id));
            h->setValue(u"oper_id", Value(coper_id));
            h->setValue(u"oper_sign", Value(noper_sign));
        }
    }
    return xfrmsetdataitems::beforesave(alias);
}

QList<InvoiceTotals::PendingItem> InvoiceFormSet::pendingitems() const
{
    QList<InvoiceTotals::PendingItem> out;
    Cursor* i = items();
    if (!i || !i->hasPendingChanges())
        return out;
    // the rows of this invoice's items (the filter) changed or appended; a deleted
    // item moved the totals when it was deleted
    i->eachPending([&](Cursor::RowState state, const platform::RowView& now, const platform::RowView* read) {
        if (state != Cursor::RowState::Deleted) {
            InvoiceTotals::PendingItem p;
            if (read)
                p.stored = amountsof(*read);
            p.now = amountsof(now);
            out.append(p);
        }
        return true;
    });
    return out;
}

void InvoiceFormSet::movetotals(Cursor& h, const QList<InvoiceTotals::PendingItem>& moves)
{
    if (moves.isEmpty())
        return;
    Record before;
    for (const char* f : TotalFields)
        before.add(QString::fromLatin1(f), h.value(QString::fromLatin1(f)));
    InvoiceTotals t = InvoiceTotals::of(before);
    for (const InvoiceTotals::PendingItem& m : moves)
        t.move(m);
    const Record after = t.record();
    for (const char* f : TotalFields) {
        const QString name = QString::fromLatin1(f);
        if (compare(before.get(name).number(), after.get(name).number()) != 0 || !before.get(name).isNumber())
            h.setValue(name, after.get(name));
    }
}

bool InvoiceFormSet::beforewrite(const QString& alias)
{
    Cursor* h = header();
    if (!h || h->eof())
        return true;
    const bool item = isitems(alias);
    const bool edited = h->rowState() != Cursor::RowState::Unchanged;
    QList<InvoiceTotals::PendingItem> moves;
    if (ccurenttaskname == u"DELETE") {
        if (!item)
            return true;   // the items go with their header, the totals with them
        moves.append({deleting_, std::nullopt});
    } else {
        // the picked shipment's lines become items in this write; a write that fails
        // rolls them back with the totals, and they stay pending
        if (!item && !takeover(*h))
            return false;
        moves = pendingitems();
    }
    movetotals(*h, moves);
    if (!item)
        return true;   // the header's save writes its items by the rule
    // an item is written with its header, and the header with its items
    return writeheaderwithitem(edited);
}

bool InvoiceFormSet::aftersave(const QString& alias)
{
    if (Cursor* h = header(); isheader(alias) && h && !h->eof() && pending_
        && pending_->headerKey == h->value(u"uq_id").text()) {
        // the lines are consumed, whether or not any was the customer's
        pending_.reset();
        if (Cursor* i = items())
            i->goTop();
    }
    return xfrmsetdataitems::aftersave(alias);
}

bool InvoiceFormSet::beforerevert(const QString& alias)
{
    Cursor* h = header();
    if (isheader(alias))
        reverting_ = h && !h->eof() ? h->value(u"uq_id").text() : QString();
    return xfrmsetdataitems::beforerevert(alias);
}

bool InvoiceFormSet::afterrevert(const QString& alias)
{
    if (isheader(alias) && pending_ && pending_->headerKey == reverting_)
        pending_.reset();
    return xfrmsetdataitems::afterrevert(alias);
}

bool InvoiceFormSet::beforedelete(const QString& alias)
{
    if ((isheader(alias) || isitems(alias)) && posted()) {
        wait(PostedMessage, 1);
        return false;
    }
    deleting_.reset();
    if (Cursor* i = items(); isitems(alias) && i && !i->eof() && i->rowState() != Cursor::RowState::Appended)
        deleting_ = amountsof(platform::ReadRow(*i));
    return xfrmsetdataitems::beforedelete(alias);
}

void InvoiceFormSet::afterdelete(const QString& alias)
{
    deleting_.reset();
    xfrmsetdataitems::afterdelete(alias);
    if (isitems(alias))
        if (xfrmstd* d = frmData())
            d->refreshform();
}

void InvoiceFormSet::afterfaildelete(const QString& alias)
{
    deleting_.reset();
    xfrmsetdataitems::afterfaildelete(alias);
}

// --- box rules ---------------------------------------------------------------------------

LineRules& InvoiceFormSet::linerules()
{
    if (!lineRules_) {
        context_ = std::make_unique<ContractLineContext>(
            datasession()->database(),
            [this](const QString& field) {
                Cursor* h = header();
                return h && !h->eof() && h->def().fieldIndex(field) >= 0 ? h->value(field) : Value();
            },
            framework::FrameworkContext::instance().sink());
        const LineRules::Variant* lv = LineRules::variant(v_.lineKind);
        lineRules_ = std::make_unique<LineRules>(lv ? *lv : LineRules::variants().first(), context_.get());
    }
    return *lineRules_;
}

void InvoiceFormSet::boxaccepted(framework::DataBoundControl& box, const Record& pick)
{
    xfrmstd* form = box.thisform();
    const QString field = FormRuleBoxes::fieldof(box);
    if (form && form == itemdata()) {
        FormRuleBoxes boxes(form, items());
        linerules().accepted(field, pick, boxes);
    } else if (form && form == frmData() && field == v_.pickBox && v_.pick) {
        FormRuleBoxes boxes(form, header());
        pickshipment(pick, boxes);
    } else if (form && form == frmData()) {
        FormRuleBoxes boxes(form, header());
        const bool noPayments = v_.foreignCurrency && boxes.blank(QStringLiteral("uplate"));
        if (v_.headerRules)
            v_.headerRules(field, pick, boxes);
        else
            HeaderRules::accepted(field, pick, boxes);
        if (v_.foreignCurrency)
            foreignrules(field, noPayments, boxes);
    }
}

void InvoiceFormSet::boxchecked(framework::DataBoundControl& box, bool accepted)
{
    (void)accepted;
    xfrmstd* form = box.thisform();
    const QString field = FormRuleBoxes::fieldof(box);
    if (!v_.markColour || !form || form != frmData() || (field != u"id_pojpos" && field != u"pozicija"))
        return;
    framework::DataBoundControl* mark = FormRuleBoxes::boxof(form, QStringLiteral("id_pojpos"));
    framework::DataBoundControl* position = FormRuleBoxes::boxof(form, QStringLiteral("pozicija"));
    if (mark && position && HeaderRules::markDiffers(mark->value().text(), position->value().text())) {
        if (v_.markValidatedOnly) {
            box.setTextColor(*v_.markColour);
            return;
        }
        mark->setTextColor(*v_.markColour);
        position->setTextColor(*v_.markColour);
    }
}

// --- a picked shipment ----------------------------------------------------------------

bool InvoiceFormSet::storeditems() const
{
    Cursor* i = items();
    if (!i)
        return false;
    const qint64 at = i->eof() ? 0 : i->recno();
    bool any = false;
    for (i->goTop(); !i->eof() && !any; i->skip())
        any = i->rowState() != Cursor::RowState::Appended;
    if (at != 0)
        i->goRecord(at);
    return any;
}

void InvoiceFormSet::foreignrules(const QString& field, bool noPayments, RuleBoxes& boxes)
{
    if (field == u"id_kupca" && v_.contactPerson) {
        // the customer's contact person
        masterdata::DPImenik partners(datasession()->database());
        if (!partners.PostaviAktivniZapis(boxes.value(field).text()).isEmpty())
            boxes.set(QStringLiteral("ref_kupca"), partners.UzmiObjekt().get(u"osoba_1"));
    } else if (field == u"uk_iznupl" && noPayments) {
        const bool croatian =
            !v_.advanceByLanguage || boxes.value(QStringLiteral("lang_id")).text().trimmed() == u"191";
        boxes.set(QStringLiteral("uplate"),
                  Value(croatian ? HeaderRules::AdvanceText : QStringLiteral("Payment in advance on ")));
    }
}

void InvoiceFormSet::pickshipment(const Record& pick, RuleBoxes& boxes)
{
    Cursor* h = header();
    if (!h || h->eof())
        return;
    const QString mark = boxes.value(v_.pickBox).text();
    Record shipment = pick;
    const PickedShipmentCopy* copy = v_.pick;
    if (v_.shipmentFromProvider) {
        masterdata::DPPosiljka provider(datasession()->database());
        provider.PostaviAktivniZapis(mark);
        shipment = provider.UzmiObjekt();
        if (v_.pickDispatched && shipment.get(u"OPER_ID").text().trimmed() == u"IZLAZ")
            copy = v_.pickDispatched;
    }
    copy->apply(shipment, boxes);
    // the goods-value grid shows the shipment's values, and writes them back at the save
    if (xfrmstd* d = frmData())
        for (framework::xgrdstdmemo* grid : d->findChildren<framework::xgrdstdmemo*>())
            grid->readmemodata();
    const QString key = h->value(u"uq_id").text();
    ChargeLineTransfer::Picked r = ChargeLineTransfer::pick(shipment, mark, key, storeditems(), pending_);
    // lines waiting for another invoice stay its own
    if (r.pending || !pending_ || pending_->headerKey == key)
        pending_ = r.pending;
    if (r.customer)
        boxes.set(QStringLiteral("id_kupca"), Value(*r.customer));
    if (v_.costCentre)
        boxes.set(QStringLiteral("costcenter_id"), Value(r.costCentre));
}

bool InvoiceFormSet::takeover(Cursor& h)
{
    Cursor* i = items();
    if (!pending_ || !i || pending_->headerKey != h.value(u"uq_id").text())
        return true;
    ChargeLineTransfer::Pending lines = *pending_;
    if (v_.foreignCurrency) {
        // the shipment's lines are in kuna: billed in the invoice currency at its rate
        const auto rate = InvoiceRate::of(datasession()->database(), h.value(u"id_banke").text(),
                                          h.value(u"datum_dok").date(), h.value(u"nid_val").text(),
                                          h.value(u"cid_val").text());
        if (!rate || rate->isZero())
            return false;
        for (ChargeLineTransfer::Line& l : lines.lines)
            l.charge.iznbp = (l.charge.iznbp / *rate).round(2);
    }
    ProviderCodes codes(datasession()->database());
    const ChargeLineTransfer::Texts texts{h.value(u"lang_id").text(), true};
    const ChargeLineTransfer::TakenOver t =
        ChargeLineTransfer::takeOver(lines, h.value(u"id_kupca").text(), codes, texts, InvoiceTotals());
    const bool domestic = v_.domesticText && i->def().fieldIndex(u"tekst_dom") >= 0;
    for (const ChargeLineTransfer::Item& it : t.items) {
        if (!i->append())
            return false;
        const Record r = it.record(domestic);
        for (int f = 0; f < r.size(); ++f)
            if (!i->setValue(r.names().at(f), r.values().at(f)))
                return false;
    }
    return true;
}

} // namespace invoices
