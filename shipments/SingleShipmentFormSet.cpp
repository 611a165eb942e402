/*
 * Runs one variant of the shipment form set, from opening its tables to printing. The shipment and
 * header cursors in the data session are the shared state: load opens them, setfilters ties the
 * header to the current shipment, and the hooks for add, save, delete and print work on their
 * current rows. The add and save hooks copy a row into a record, let SingleShipmentRecord change
 * the copy and write back only what differs. A delete may add a temporary rule for the header,
 * which must be dropped again afterwards. Status changes go through ShipmentStatusSteps, and the
 * list is then redrawn.
 */
#include "shipments/SingleShipmentFormSet.h"

#include "shipments/ShipmentListForm.h"
#include "shipments/ShipmentStatusSteps.h"
#include "shipments/SingleShipmentDataForm.h"
#include "shipments/ShipmentWorkCursors.h"
#include "shipments/SingleShipmentRecord.h"
#include "shipments/StatusAfterPrint.h"
#include "shipments/VatBreakdownPrintData.h"
#include "shipments/zbirna/frmstatus.h"

#include "framework/binding/DataBoundControl.h"
#include "framework/expr/ExprFilter.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/grid/xgrdstd.h"
#include "framework/messages/MessageSink.h"
#include "framework/procs/DataFunc.h"
#include "platform/db/Cursor.h"
#include "platform/db/DataSession.h"

#include <QRegularExpression>

namespace shipments {

using platform::Cursor;
using platform::Record;
using platform::Value;

namespace {

const QString ShipmentTable = QStringLiteral("pojpos_z");
const QString HeaderTable = QStringLiteral("zbpos_z");

// Stricter than a test for the end alone: a null cursor, a pointer before the first or after the
// last row and record number 0 all count as no row.
bool hasRow(const Cursor* c)
{
    return c && !c->eof() && !c->bof() && c->recno() != 0;
}

// Writes back the members of the row that the steps changed.
void writeback(Cursor& c, const Record& before, const Record& after)
{
    // Setting only what differs keeps untouched fields from becoming pending edits. If a step
    // changes one field of twenty, setValue runs once. A name that the earlier copy lacks is
    // written as well.
    for (int i = 0; i < after.size(); ++i) {
        const QString& name = after.names()[i];
        if (before.indexOf(name) < 0 || !(before.get(name) == after.values()[i]))
            c.setValue(name, after.values()[i]);
    }
}

} // namespace

// The variant is kept by reference and must live as long as the form set, since the later hooks
// read it again.
SingleShipmentFormSet::SingleShipmentFormSet(const SingleShipmentVariant& variant, platform::Database* db,
                                             QObject* parent)
    : xfrmsetdatastd(db, parent), v_(variant)
{
    const ShipmentFormSetInfo& fs = info();
    setObjectName(QString::fromLatin1(fs.formName));
    citem_id = QString::fromLatin1(fs.itemId);
    coper_id = QString::fromLatin1(fs.operId);
    noper_sign = platform::Decimal(fs.operSign);
    cdatasource = Shipment;
    caption = QString::fromUtf8(fs.caption);
    lmultiform = v_.multiform;
}

// Gives null when there is no browse form or it is of another class, so callers test the result.
ShipmentListForm* SingleShipmentFormSet::list() const
{
    return qobject_cast<ShipmentListForm*>(frmBrowse());
}

SingleShipmentDataForm* SingleShipmentFormSet::dataform() const
{
    return qobject_cast<SingleShipmentDataForm*>(frmData());
}

Cursor* SingleShipmentFormSet::shipments() const
{
    return datasession() ? datasession()->cursor(ShipmentTable) : nullptr;
}

Cursor* SingleShipmentFormSet::headers() const
{
    return datasession() ? datasession()->cursor(HeaderTable) : nullptr;
}

bool SingleShipmentFormSet::isshipment(const QString& alias) const
{
    return alias.trimmed().compare(Shipment, Qt::CaseInsensitive) == 0;
}

// --- life ---------------------------------------------------------------------------

bool SingleShipmentFormSet::load()
{
    // The steps run in this order and stop at the first failure, which makes load return false.
    platform::DataSession& s = *datasession();
    if (!framework::DataFunc::DBOpenAlias(s, QStringLiteral("data!") + HeaderTable, HeaderTable)
        || !framework::DataFunc::DBOpenAlias(s, QStringLiteral("data!") + ShipmentTable, ShipmentTable)
        || !ShipmentWorkCursors::create(s))
        return false;
    s.select(ShipmentTable);
    return true;
}

void SingleShipmentFormSet::unload()
{
    platform::DataSession& s = *datasession();
    framework::DataFunc::DBCloseAlias(s, ShipmentTable);
    framework::DataFunc::DBCloseAlias(s, HeaderTable);
    ShipmentWorkCursors::close(s);
}

// Both forms are added to the form set before either is built, because their boxes and grids need
// its data session. The list gets its variant settings and the status callback before its own
// build, and learns of the data form last.
void SingleShipmentFormSet::createforms()
{
    auto* browse = new ShipmentListForm;
    browse->lstatuskeys = v_.statusKeys;
    browse->ladds = v_.adds;
    browse->cobrasci = QString::fromLatin1(info().printIds);
    browse->setstatus = [this](const QString& scope) { setstatus(scope); };
    addform(browse, QStringLiteral("frmBrowse"));
    auto* data = new SingleShipmentDataForm(v_);
    addform(data, QStringLiteral("frmData"));
    browse->build(ShipmentTable);
    data->build();
    browse->odetailform = data;
}

bool SingleShipmentFormSet::Init(framework::CtrlArray* taCtrlArray)
{
    if (!xfrmsetdatastd::Init(taCtrlArray))
        return false;
    // The filters need the open cursors, so they come after the base Init. The forms are refreshed
    // only once the pointer stands on the first shipment, so that they show that row and its
    // header.
    setfilters();
    movefirst(Shipment);
    for (framework::xfrmstd* f : forms())
        f->refreshform();
    return true;
}

void SingleShipmentFormSet::setfilters()
{
    platform::DataSession* s = datasession();
    Cursor* shipment = shipments();
    Cursor* header = headers();
    if (!s || !shipment || !header)
        return;
    // An empty condition means that all shipments are shown, so a filter set earlier has to be
    // removed.
    const QString condition = info().masterCondition();
    if (condition.isEmpty())
        shipment->clearFilter();
    else if (std::optional<platform::RowFilter> f = framework::ExprFilter::forCursor(*s, ShipmentTable, condition))
        shipment->setFilter(*f);
    shipment->goTop();

    // The header whose key one of the shipment's links names, compared exactly: a
    // link that names nothing shows no header.
    const int key = header->def().fieldIndex(u"uq_id");
    const QStringList links = v_.linkFields();
    // Reads the link from the current shipment row each time it is called. The header filter
    // therefore follows the shipment pointer without being set again. At the end of the table it
    // gives an empty text.
    const auto linkValue = [s](const QString& field) {
        const Cursor* c = s->cursor(ShipmentTable);
        return c && !c->eof() ? c->value(field).text().trimmed() : QString();
    };
    platform::RowFilter f;
    f.text = QString::fromLatin1(info().ruleCondition);
    // A header passes when its trimmed key equals any one of the links: with links "A1" and "B2",
    // header "B2" passes and "B20" does not. The check for an empty key comes first, because an
    // empty link would otherwise match a header without a key.
    f.test = [linkValue, links, key](const platform::RowView& r) {
        const QString id = r.value(key).text().trimmed();
        if (id.isEmpty())
            return false;
        for (const QString& l : links)
            if (linkValue(l) == id)
                return true;
        return false;
    };
    platform::SqlCondition sql;
    // States the same choice as a condition for the database, one equality per link joined by Or.
    // The values are functions too, so they are read from the shipment row when asked for and not
    // fixed here.
    sql.op = platform::SqlCondition::Op::Or;
    for (const QString& l : links)
        sql.terms << platform::SqlCondition::compare(platform::SqlCondition::Op::Eq, key,
                                                     [linkValue, l] { return Value(linkValue(l)); });
    f.sql = std::make_shared<platform::SqlCondition>(sql);
    header->setFilter(f);
    header->goTop();
}

// --- data sources and rules ------------------------------------------------------------

void SingleShipmentFormSet::setdatasources()
{
    // The old list is cleared first so that no earlier parent remains. The variant decides which
    // of the two tables is the root with an empty parent; the work cursors hang under the shipment
    // either way.
    aDataSources.clear();
    const auto add = [this](const QString& alias, const QString& parent) {
        setdatasourceprop(alias, QStringLiteral("PARENTALIAS"), Value(parent));
    };
    if (v_.headerUnderShipment) {
        add(Shipment, QString());
        add(Header, Shipment);
    } else {
        add(Header, QString());
        add(Shipment, Header);
    }
    ShipmentWorkCursors::adddatasources(*this, Shipment);
}

void SingleShipmentFormSet::setrefintrules()
{
    const ShipmentFormSetInfo& fs = info();
    addrefintrule(QString::fromLatin1(fs.ruleParent), QString::fromLatin1(fs.ruleChild),
                  QString::fromLatin1(fs.ruleCondition), QString::fromLatin1(fs.ruleFlags));
}

// --- add ---------------------------------------------------------------------------------

void SingleShipmentFormSet::adddataprepare(const QString& tcAlias, Record& toRecord)
{
    // Only a new shipment is prepared; records of the other sources pass unchanged.
    if (isshipment(tcAlias))
        SingleShipmentRecord::prepare(v_, toRecord);
}

bool SingleShipmentFormSet::afteraddbeforesuccess(const QString& tcAlias)
{
    Cursor* shipment = shipments();
    Cursor* header = headers();
    if (!isshipment(tcAlias) || !hasRow(shipment) || !header)
        return true;
    // Each row is held twice: ps and hs stay as read, p and h are changed, and writeback compares
    // the pairs. At the end of the header table an empty record stands in, and nothing is written
    // to the header.
    const Record ps = shipment->scatter(true);
    const Record hs = header->eof() ? Record() : header->scatter(true);
    Record p = ps;
    Record h = hs;
    const QList<SingleShipmentRecord::BoxEntry> boxes = SingleShipmentRecord::afterAdd(v_, p, h);
    // The rows are written before the boxes are set, so the rules that the boxes run already find
    // the new values in the cursors.
    writeback(*shipment, ps, p);
    if (!header->eof())
        writeback(*header, hs, h);
    // as if picked in the box: checked there, its own rule run
    if (SingleShipmentDataForm* d = dataform())
        for (const SingleShipmentRecord::BoxEntry& e : boxes)
            if (auto* box = dynamic_cast<framework::DataBoundControl*>(d->control(e.box)))
                box->setvalue(e.value);
    return true;
}

// --- save --------------------------------------------------------------------------------

bool SingleShipmentFormSet::beforesave(const QString& tcAlias)
{
    Cursor* shipment = shipments();
    Cursor* header = headers();
    if (!isshipment(tcAlias) || !hasRow(shipment))
        return true;
    const Record ps = shipment->scatter(true);
    Record p = ps;
    if (header && !header->eof()) {
        const Record hs = header->scatter(true);
        Record h = hs;
        // The header is written back only when the step returns true; the shipment is compared and
        // written in any case.
        if (SingleShipmentRecord::beforeSave(v_, p, h))
            writeback(*header, hs, h);
    } else {
        // Without a header row the step still runs for the shipment, with an empty record whose
        // changes are discarded.
        Record none;
        SingleShipmentRecord::beforeSave(v_, p, none);
    }
    writeback(*shipment, ps, p);
    return true;
}

bool SingleShipmentFormSet::aftersave(const QString& tcAlias)
{
    if (isshipment(tcAlias) && v_.refreshAfterSave)
        if (SingleShipmentDataForm* d = dataform())
            d->refreshform();
    return true;
}

// --- delete ------------------------------------------------------------------------------

bool SingleShipmentFormSet::beforedelete(const QString& tcAlias)
{
    // Removes a rule left from an earlier delete, so that it cannot take the header of that
    // shipment into this one.
    dropheaderdelete();
    Cursor* header = headers();
    if (!isshipment(tcAlias) || !hasRow(header))
        return true;
    const Record h = header->scatter(false);
    if (!SingleShipmentRecord::deletesOwnHeader(v_, h))
        return true;
    // The key is placed between quotes in the rule's expression, so only letters, digits,
    // underscore and hyphen are accepted. Key "A-17" gives UQ_ID == 'A-17'; an empty key or one
    // with a quote or space adds no rule.
    static const QRegularExpression plainKey(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QString key = h.get(u"uq_id").text().trimmed();
    if (!plainKey.match(key).hasMatch())
        return true;
    // deleted with the shipment in the delete's transaction, before it
    addrefintrule(Shipment, Header, QStringLiteral("UQ_ID == '%1'").arg(key), QStringLiteral("D"));
    // Remembers that the rule list holds an extra entry; both outcomes of the delete come to
    // dropheaderdelete, which acts on this flag.
    headerDeleteRule_ = true;
    return true;
}

void SingleShipmentFormSet::afterdelete(const QString& tcAlias)
{
    (void)tcAlias;
    dropheaderdelete();
}

void SingleShipmentFormSet::afterfaildelete(const QString& tcAlias)
{
    (void)tcAlias;
    dropheaderdelete();
}

// Can be called at any time, since without the flag it does nothing. The list is put back to one
// blank entry and the variant's usual rule is added again, which leaves out the rule for the
// single header.
void SingleShipmentFormSet::dropheaderdelete()
{
    if (!headerDeleteRule_)
        return;
    headerDeleteRule_ = false;
    aRefIntRules = {RefIntRule{}};
    setrefintrules();
}

// --- print and status ----------------------------------------------------------------------

bool SingleShipmentFormSet::openprintdata(const QString& tcIdObr)
{
    xfrmsetdatastd::openprintdata(tcIdObr);
    const std::optional<VatBreakdownPrintData::Scope> scope = VatBreakdownPrintData::scopeOf(tcIdObr);
    // An id without a known scope also differs from Shipment here, so it ends with true like the
    // forms that need no VAT data.
    if (scope != VatBreakdownPrintData::Scope::Shipment || !info().printIdList().contains(tcIdObr.trimmed()))
        return true;
    Cursor* shipment = shipments();
    Cursor* header = headers();
    VatBreakdownPrintData::Request r;
    r.scope = *scope;
    // The ids stay empty when there is no such row, and the request is still sent.
    if (shipment && !shipment->eof())
        r.shipmentId = shipment->value(u"uq_id").text().trimmed();
    if (hasRow(header)) {
        r.headerId = header->value(u"uq_id").text().trimmed();
        r.datum_izrade = header->value(u"datum_izrade").date();
    }
    QString error;
    if (VatBreakdownPrintData::open(*datasession(), r, &error))
        return true;
    // A failure is told to the user here, and false is returned to the caller.
    framework::FrameworkContext::instance().sink()->messageBox(error, framework::MessageSink::IconExclamation);
    return false;
}

bool SingleShipmentFormSet::closeprintdata(const QString& tcIdObr)
{
    xfrmsetdatastd::closeprintdata(tcIdObr);
    // Closes for any scope that is recognised, not only for the shipment scope that openprintdata
    // opens.
    if (VatBreakdownPrintData::scopeOf(tcIdObr))
        VatBreakdownPrintData::close(*datasession());
    return true;
}

void SingleShipmentFormSet::printedforms(const QStringList& tcIdObr)
{
    const QStringList ofList = info().printIdList();
    // One printed form from the list's own ids is enough to start the move; spaces around the id
    // and letter case are ignored.
    const bool listed = std::any_of(tcIdObr.begin(), tcIdObr.end(), [&](const QString& id) {
        return ofList.contains(id.trimmed(), Qt::CaseInsensitive);
    });
    const StatusAfterPrint* move = StatusAfterPrint::of(QString::fromLatin1(info().id), StatusAfterPrint::List::Browse);
    Cursor* shipment = shipments();
    Cursor* header = headers();
    // With no move defined for this form set, printing leaves the status alone.
    if (!listed || !move || !shipment || !header)
        return;
    ShipmentStatusSteps::afterPrinted(*move, *header, *shipment, framework::FrameworkContext::instance().sink());
    redrawlist();
}

void SingleShipmentFormSet::setstatus(const QString& lcScope)
{
    // Scope "Z" in either letter case means the header row; every other text means the shipment
    // row.
    Cursor* rows = lcScope.trimmed().compare(u"Z", Qt::CaseInsensitive) == 0 ? headers() : shipments();
    if (!hasRow(rows))
        return;
    // The dialog starts from the status now stored in the row, and leaving it without an answer
    // changes nothing.
    DialogParameter param = DialogParameter::status(rows->value(ShipmentStatusSteps::StatusField));
    if (!frmstatus::ask(param, list()))
        return;
    ShipmentStatusSteps::setStatus(*rows, param.answer(u"statuscode").text(),
                                   framework::FrameworkContext::instance().sink());
    redrawlist();
}

// Refreshes only the grid of the list, and does nothing while the list or its grid does not exist.
void SingleShipmentFormSet::redrawlist()
{
    if (ShipmentListForm* l = list())
        if (framework::xgrdstd* g = l->browsegrid())
            g->refreshgrid();
}

} // namespace shipments
