/*
 * Drives a browse form and a data form over the aliases of one data session. Init loads the data,
 * sets up aDataSources and aRefIntRules and shows the forms; release takes the forms down and then
 * unloads. An operation such as save or delete takes the task lock, asks the hooks, works on the
 * aliases and on the children their rules name, shows the data and frees the lock. Saves and
 * deletes run through intransaction, which keeps the first error in dataError_ and reports it at
 * the outermost level. Moves go through move, which takes child aliases along.
 */
#include "framework/forms/xfrmsetdatastd.h"

#include "framework/forms/DataTask.h"
#include "framework/expr/ExprFilter.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/LookupResult.h"
#include "framework/forms/PrintRequest.h"
#include "framework/core/HookCall.h"
#include "framework/procs/LookTemplate.h"
#include "framework/core/Refreshable.h"
#include "framework/core/SearchableGrid.h"
#include "framework/core/RowHighlighter.h"
#include "framework/procs/ScriptFunc.h"
#include "framework/forms/xfrmstd.h"
#include "platform/db/Database.h"

#include <array>

using namespace platform;

namespace framework {

namespace {

// Ends the recursion when rules form a circle, such as A to B and B to A. At the limit a save or
// delete fails as a whole, while a revert or a move merely goes no deeper.
constexpr int MaxRuleDepth = 16;

// The position of a name is its column in a row of aDataSources, so this order must agree with the
// Ds column constants and with newDataSourceRow.
const std::array<QString, 6>& dataSourceNames()
{
    static const std::array<QString, 6> names{QStringLiteral("ALIAS"),        QStringLiteral("LCANNAVIGATE"),
                                              QStringLiteral("LUPDATED"),     QStringLiteral("LMULTISELECT"),
                                              QStringLiteral("NDATAMANMODE"), QStringLiteral("PARENTALIAS")};
    return names;
}

// Case and outer blanks do not count: " lupdated " gives column 2. An unknown name gives -1, which
// callers must test before indexing.
int dataSourceColumn(const QString& name)
{
    const QString n = name.trimmed().toUpper();
    const auto& names = dataSourceNames();
    for (int i = 0; i < int(names.size()); ++i)
        if (names[i] == n)
            return i;
    return -1;
}

// Just the value is put in upper case, so mode has to be passed in upper case. A longer text such
// as "flt1" still counts as FLT.
bool startsWithMode(const QString& value, const char16_t* mode)
{
    return value.trimmed().toUpper().startsWith(QStringView(mode));
}

// The values follow the order of dataSourceNames: a new alias may navigate, is not updated, has no
// multiple selection, mode 0 and no parent.
QList<Value> newDataSourceRow(const QString& alias)
{
    return {Value(alias), Value(true), Value(false), Value(false), Value(0), Value(QString())};
}

} // namespace

// The empty rule is a placeholder that keeps one entry in the list; addrefintrule drops it when
// the first real rule arrives.
xfrmsetdatastd::xfrmsetdatastd(Database* db, QObject* parent) : xfrmsetdata(db, parent)
{
    aRefIntRules.append(RefIntRule{});
}

xfrmsetdatastd::xfrmsetdatastd(SharedSession shared, QObject* parent) : xfrmsetdata(shared, parent)
{
    aRefIntRules.append(RefIntRule{});
}

xfrmsetdatastd::~xfrmsetdatastd() = default;

// --- life ---------------------------------------------------------------------

bool xfrmsetdatastd::Init(CtrlArray* taCtrlArray)
{
    // A repeated call succeeds at once and does not read its parameters.
    if (initialised_)
        return true;
    DataSession* s = datasession();
    if (!s || released_)
        return false;
    if (!loaded_) {
        if (!HookCall::ask([this] { return load(); }, false))
            return false;
        // Set after load has agreed, so release runs unload only for a load that succeeded, and a
        // refused load can be tried again by another Init.
        loaded_ = true;
    }
    // The forms are made after the load, so a refused load returns before this point without
    // making them.
    ensureforms();
    for (xfrmstd* f : forms())
        f->Init(nullptr);

    // 1. the caller's parameters
    if (taCtrlArray)
        parseparam(*taCtrlArray);
    // 2. data sources, 3. rules
    HookCall::run([this] { setdatasources(); });
    // Back to the placeholder before the hook runs: rules added earlier, for example during load,
    // do not survive this line.
    aRefIntRules = {RefIntRule{}};
    HookCall::run([this] { setrefintrules(); });
    // 4. order of the selected alias
    if (!showorder.trimmed().isEmpty())
        if (Cursor* c = s->selected())
            c->setOrder(showorder.trimmed());
    // 5. show mode: FLT limits the master's rows; HLT draws them bold in the browse grid
    if (startsWithMode(showmode, u"FLT") && !cdatasource.trimmed().isEmpty()) {
        if (Cursor* c = s->cursor(cdatasource.trimmed())) {
            if (std::optional<RowFilter> f = ExprFilter::forCursor(*s, c->alias(), showcriteria)) {
                // The filter can exclude the row the cursor stands on, hence the move to the top.
                // When no filter can be built from showcriteria, the rows and the position stay as
                // they were.
                c->setFilter(*f);
                c->goTop();
            }
        }
    } else if (startsWithMode(showmode, u"HLT")) {
        // The grid is found by its object name and must also implement RowHighlighter; with no
        // such grid the mode has no effect.
        if (xfrmstd* b = frmBrowse())
            if (auto* g = dynamic_cast<RowHighlighter*>(b->findChild<QObject*>(QStringLiteral("browsegrid"))))
                HookCall::run([g] { g->sethighlight(); });
    }
    // 6. forms take the master alias and show the data; 7. captions
    for (xfrmstd* f : forms()) {
        // A form that names its own source keeps it. This has to follow setdatasources, which may
        // fill an empty cdatasource from the selected alias.
        if (f->cdatasource.trimmed().isEmpty())
            f->cdatasource = cdatasource;
    }
    // A caption the form already has is kept; otherwise a form set captioned "Kupci" gives "Kupci
    // - pregled" here and "Kupci - unos/izmjena" below.
    if (xfrmstd* b = frmBrowse(); b && b->caption().trimmed().isEmpty())
        b->setcaption(caption + QStringLiteral(" - pregled"));
    if (xfrmstd* d = frmData(); d && d->caption().trimmed().isEmpty())
        d->setcaption(caption + QStringLiteral(" - unos/izmjena"));
    for (xfrmstd* f : forms())
        f->refreshform();
    // 8. start mode, 9. the caller link
    setstartmode();
    // release works out the link mode from clinkmode again, so changing clinkmode in between would
    // make it unregister under another mode than the one used here.
    if (caller_id)
        CallerLink::registerin(caller_id.data(), CallerLink::linkmode(clinkmode, true), this);
    initialised_ = true;
    return true;
}

void xfrmsetdatastd::release()
{
    if (released_)
        return;
    // Set before anything is taken down, so a call that comes back here from a linked object or a
    // form returns at once. returnresult also hands this flag on.
    released_ = true;
    releaselinkedobject();
    if (caller_id) {
        // The caller is unlinked while the forms still exist, and the pointer is cleared so that
        // nothing later reaches the caller through it.
        CallerLink::unregisterfrom(caller_id.data(), CallerLink::linkmode(clinkmode, true), this);
        caller_id.clear();
    }
    for (xfrmstd* f : forms())
        f->release();
    // The forms go first, so unload does not take the data away from under forms still in use.
    if (loaded_) {
        HookCall::run([this] { unload(); });
        loaded_ = false;
    }
    lvisible = false;
    // Deletion waits for the event loop, because methods of this object may still be running
    // further up the call stack.
    deleteLater();
}

// The forms release their linked objects before the form set releases its own. A slot whose object
// has already been destroyed reads as null and is passed over. caller_id is not in the list: the
// caller is unlinked in release, not released.
void xfrmsetdatastd::releaselinkedobject()
{
    for (xfrmstd* f : forms())
        f->releaselinkedobject();
    for (QPointer<QObject>* slot : {&olinkedobject, &osearchobject, &oprintobject, &odataexportobject,
                                    &odataimportobject, &osetingsobject, &oLookUpObject, &oUnderlayObject})
        if (QObject* o = slot->data())
            Releasable::releaseobject(o);
}

// The mode is matched by its beginning. BROWSE shows the browse form alone, DATAENTRY the data
// form alone, STEALTH neither. Other text, the empty one included, shows the browse form and
// leaves the data form visible only if lmultiform is set and it was visible already.
bool xfrmsetdatastd::setstartmode()
{
    xfrmstd* b = frmBrowse();
    xfrmstd* d = frmData();
    // the form that goes is hidden before the one that comes is shown
    const auto set = [](xfrmstd* first, bool firstVisible, xfrmstd* second, bool secondVisible) {
        if (first)
            first->setvisible(firstVisible);
        if (second)
            second->setvisible(secondVisible);
    };
    const QString m = startmode.trimmed().toUpper();
    lvisible = !m.startsWith(u"STEALTH");
    if (m.startsWith(u"BROWSE"))
        set(d, false, b, true);
    else if (m.startsWith(u"DATAENTRY"))
        set(b, false, d, true);
    else if (!lvisible)
        set(b, false, d, false);
    else
        set(b, true, d, lmultiform && d && d->visible());
    return true;
}

// Reads the state of the forms themselves; lvisible plays no part in the answer.
bool xfrmsetdatastd::anyformvisible() const
{
    for (xfrmstd* f : forms())
        if (f->visible())
            return true;
    return false;
}

// Gives null when the active form belongs to something else. The pointers are merely compared, so
// the foreign form is not touched.
xfrmstd* xfrmsetdatastd::activeform() const
{
    xfrm* active = FrameworkContext::instance().activeForm();
    for (xfrmstd* f : forms())
        if (f == active)
            return f;
    return nullptr;
}

void xfrmsetdatastd::hideforms()
{
    for (xfrmstd* f : forms())
        f->setvisible(false);
    lvisible = false;
}

const QPointer<QObject>* xfrmsetdatastd::objectslot(const QString& upperName) const
{
    return properties().slot(*this, upperName);
}

QPointer<QObject>* xfrmsetdatastd::objectslot(const QString& upperName)
{
    return properties().slot(*this, upperName);
}

// A mode for which linkmode gives an empty text has no slot; for others the property name of the
// mode is looked up in the property table.
QPointer<QObject>* xfrmsetdatastd::linkslot(const QString& mode)
{
    return CallerLink::linkmode(mode, false).isEmpty() ? nullptr : objectslot(CallerLink::objectproperty(mode));
}

// Leaves exactly one row. With no alias to be had, it holds six empty texts, so the table keeps
// its width, and no lookup by a non-empty alias matches it.
void xfrmsetdatastd::setdatasources()
{
    DataSession* s = datasession();
    if (cdatasource.trimmed().isEmpty() && s)
        cdatasource = s->selectedAlias();
    aDataSources.clear();
    if (!cdatasource.trimmed().isEmpty())
        aDataSources.append(newDataSourceRow(cdatasource));
    else
        aDataSources.append(QList<Value>(6, Value(QString())));
}

void xfrmsetdatastd::addrefintrule(const QString& parent, const QString& child, const QString& condition,
                                   const QString& flags)
{
    // A single rule without parent, child and flags is the placeholder. Leaving it in place would
    // keep an empty rule in front of the real ones.
    if (aRefIntRules.size() == 1 && aRefIntRules[0].parent.isEmpty() && aRefIntRules[0].child.isEmpty()
        && aRefIntRules[0].flags.isEmpty())
        aRefIntRules.clear();
    aRefIntRules.append(RefIntRule{parent, child, condition, flags});
}

// --- properties ---------------------------------------------------------------

const PropertyTable<xfrmsetdatastd>& xfrmsetdatastd::properties()
{
    using P = PropertyTable<xfrmsetdatastd>;
    using T = xfrmsetdatastd;
    // Built once and shared by all form sets, since it holds pointers to members and no values.
    // Reading, writing and objectslot go through it, so a new property needs a line here. TEMPLATE
    // and VISIBLE map to members of another name, templatename and lvisible.
    static const P table{
        P::member("CITEM_ID", &T::citem_id),
        P::member("COPER_ID", &T::coper_id),
        P::member("NOPER_SIGN", &T::noper_sign),
        P::member("CDATASOURCE", &T::cdatasource),
        P::member("CAPTION", &T::caption),
        P::member("LMULTIFORM", &T::lmultiform),
        P::member("LINTASK", &T::lintask),
        P::member("CCURENTTASKNAME", &T::ccurenttaskname),
        P::member("CALLER_ID", &T::caller_id),
        P::member("CLINKMODE", &T::clinkmode),
        P::member("STARTMODE", &T::startmode),
        P::member("SHOWMODE", &T::showmode),
        P::member("SHOWCRITERIA", &T::showcriteria),
        P::member("SHOWORDER", &T::showorder),
        P::member("RETMODE", &T::retmode),
        P::member("AFTERRETRESMODE", &T::afterretresmode),
        P::member("SEARCHMODE", &T::searchmode),
        P::member("SEARCHFLD", &T::searchfld),
        P::member("SEARCHVAL", &T::searchval),
        P::member("OLINKEDOBJECT", &T::olinkedobject),
        P::member("OSEARCHOBJECT", &T::osearchobject),
        P::member("OPRINTOBJECT", &T::oprintobject),
        P::member("ODATAEXPORTOBJECT", &T::odataexportobject),
        P::member("ODATAIMPORTOBJECT", &T::odataimportobject),
        P::member("OSETINGSOBJECT", &T::osetingsobject),
        P::member("OLOOKUPOBJECT", &T::oLookUpObject),
        P::member("OUNDERLAYOBJECT", &T::oUnderlayObject),
        P::member("RETFLD", &T::retfld),
        P::member("SEARCHORDER", &T::searchorder),
        P::member("SEARCHEXP", &T::searchexp),
        P::member("TEMPLATE", &T::templatename),
        P::member("MASTERALIAS", &T::masteralias),
        P::member("NDATAMANMODE", &T::ndatamanmode),
        P::member("LCANNAVIGATE", &T::lcannavigate),
        P::member("VISIBLE", &T::lvisible),
    };
    return table;
}

bool xfrmsetdatastd::settypedproperty(const QString& n, const Value& v, QObject* o)
{
    return properties().set(*this, n, v, o);
}

std::optional<Value> xfrmsetdatastd::gettypedproperty(const QString& n) const
{
    return properties().get(*this, n);
}

// --- data sources -------------------------------------------------------------

int xfrmsetdatastd::rowof(const QString& alias) const
{
    const QString a = alias.trimmed();
    for (int i = 0; i < aDataSources.size(); ++i) {
        // value() gives a default Value for a row that is too short, and entries that are not text
        // are skipped. Names match without regard to case or outer blanks, so "kupci " finds
        // "KUPCI".
        const Value& v = aDataSources[i].value(DsAlias);
        if (v.isText() && v.text().trimmed().compare(a, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// True means that the alias has a row afterwards, whether new or old, so callers may then index
// with rowof without testing for -1.
bool xfrmsetdatastd::adddatasource(const QString& tcAlias)
{
    if (tcAlias.trimmed().isEmpty())
        return false;
    if (rowof(tcAlias) < 0)
        aDataSources.append(newDataSourceRow(tcAlias));
    return true;
}

// An alias may move when its own flag allows it and so does that of the aliases naming it as
// parent, down the levels. If KUPCI has true, but RACUNI with parent KUPCI has false, the answer
// for KUPCI is false. An alias not yet listed is added with the default true.
bool xfrmsetdatastd::cannavigate(const QString& alias, int depth)
{
    int r = rowof(alias);
    if (r < 0) {
        adddatasource(alias);
        r = rowof(alias);
    }
    if (r < 0)
        return false;
    const Value own = aDataSources[r].value(DsCanNavigate);
    bool ok = own.isLogical() && own.logical();
    // At the depth limit the alias's own flag decides alone, which also ends a circle of parents.
    if (!ok || depth >= MaxRuleDepth)
        return ok;
    const QString upper = alias.trimmed().toUpper();
    // Works on a copy, because the recursive call can append a row to aDataSources while the loop
    // runs.
    const auto rows = aDataSources;
    for (const QList<Value>& row : rows) {
        const Value parent = row.value(DsParentAlias);
        if (parent.isText() && parent.text().trimmed() == upper && !upper.isEmpty()
            && !cannavigate(row.value(DsAlias).text(), depth + 1))
            return false;
    }
    return true;
}

Value xfrmsetdatastd::getdatasourceprop(const QString& tcAliasName, const QString& tcPropertyName)
{
    // A null name stands for the master alias; a name that is empty but not null does not, and
    // gives false below.
    const QString alias = (tcAliasName.isNull() ? cdatasource : tcAliasName).trimmed();
    const int col = dataSourceColumn(tcPropertyName);
    if (alias.isEmpty() || col < 0)
        return Value(false);
    if (rowof(alias) < 0)
        adddatasource(alias);
    // This one property is worked out from the child aliases too; the others are returned as
    // stored.
    if (col == DsCanNavigate)
        return Value(cannavigate(alias, 0));
    return aDataSources[rowof(alias)].value(col);
}

bool xfrmsetdatastd::setdatasourceprop(const QString& tcAliasName, const QString& tcPropertyName,
                                       const Value& tePropertyValue)
{
    const QString alias = (tcAliasName.isNull() ? cdatasource : tcAliasName).trimmed();
    const int col = dataSourceColumn(tcPropertyName);
    if (col < 0 || !adddatasource(alias))
        return false;
    // The reference is taken after adddatasource, since an append can move the rows in memory.
    QList<Value>& row = aDataSources[rowof(alias)];
    // A row can be shorter than six columns, and assigning to a column past its end would be out
    // of range.
    while (row.size() < 6)
        row.append(Value(QString()));
    // Stored without a check of its kind. A value for LCANNAVIGATE that is not logical later
    // counts as false.
    row[col] = tePropertyValue;
    return true;
}

// --- lock, errors, edited state -------------------------------------------------

bool xfrmsetdatastd::takelock(const QString& task)
{
    // The lock does not count: a second request is refused even under the same task name. Code
    // that calls another locking method must free the lock first, as add and deleteform do.
    if (lintask)
        return false;
    lintask = true;
    ccurenttaskname = task;
    return true;
}

// Does not ask which task holds the lock, so it is for the holder to call; add and deleteform
// track this in held.
void xfrmsetdatastd::freelock()
{
    lintask = false;
    ccurenttaskname.clear();
}

void xfrmsetdatastd::noteerror(const EngineError& e)
{
    // The first error wins. Nested levels note theirs before the outer level does, so the cause is
    // kept and not the failure that follows from it.
    if (dataError_.ok() && !e.ok())
        dataError_ = e;
}

void xfrmsetdatastd::reporterror()
{
    // Taken out and cleared before the message is shown, so the same error is not reported twice
    // and work started while the box is open begins without it.
    const EngineError e = dataError_;
    dataError_ = EngineError::none();
    if (!e.ok() && !e.message.isEmpty())
        FrameworkContext::instance().sink()->messageBox(e.message, MessageSink::IconExclamation);
}

// Save, revert and delete come here after success; after a failure the marks stay, so the edits
// still count as pending.
void xfrmsetdatastd::cleareditstate()
{
    for (xfrmstd* f : forms()) {
        f->setlupdated(false);
        DataTask::cleareditstate(f);
    }
}

std::optional<QString> xfrmsetdatastd::getitem(const QString& tcList, int tnItem) const
{
    return DataTask::getitem(tcList, tnItem);
}

int xfrmsetdatastd::getbuffermode(const QString& tcAlias) const
{
    DataSession* s = datasession();
    // Without a session the answer is 0, with no error.
    return s ? DataTask::getbuffermode(*s, tcAlias) : 0;
}

QString xfrmsetdatastd::getallused() const
{
    DataSession* s = datasession();
    return s ? DataTask::getallused(*s) : QString();
}

bool xfrmsetdatastd::procdataentry(QObject* loParam1)
{
    // With an object given, just that object is handled; without one, the forms in turn, up to the
    // first that fails.
    if (loParam1)
        return DataTask::procdataentry(loParam1);
    for (xfrmstd* f : forms())
        if (!DataTask::procdataentry(f))
            return false;
    return true;
}

// --- save -----------------------------------------------------------------------

bool xfrmsetdatastd::saveform(const QString& tcAlias)
{
    const QStringList aliases = DataTask::aliaslist(tcAlias, cdatasource);
    DataSession* s = datasession();
    // The lock is asked for last, so a missing session cannot leave it taken.
    if (!s || !takelock(QStringLiteral("SAVE")))
        return false;
    MessageSink* sink = FrameworkContext::instance().sink();
    // The steps before the write run in a fixed order: the BEFORESAVE script, beforesave per
    // alias, procdataentry, then datasave. The first false skips the rest, so nothing is written
    // after a refusal.
    bool ok = HookCall::ask(
        [&] { return ScriptFunc::Runscript(*s, ScriptFunc::scriptId(citem_id, coper_id, QStringLiteral("BEFORESAVE")),
                                           *this, sink); },
        false);
    if (ok)
        ok = HookCall::askeach(aliases, [&](const QString& a) { return beforesave(a); });
    if (ok)
        ok = procdataentry();
    if (ok)
        ok = datasave(tcAlias.isNull() ? cdatasource : tcAlias);
    // Kept apart from ok, because the AFTERSAVE script or aftersave can still turn the result to
    // false when the data is already written; the forms must then show the new state all the same.
    const bool committed = ok;
    if (ok) {
        cleareditstate();
        ok = HookCall::ask(
            [&] { return ScriptFunc::Runscript(*s, ScriptFunc::scriptId(citem_id, coper_id, QStringLiteral("AFTERSAVE")),
                                               *this, sink); },
            false);
        if (ok)
            ok = HookCall::askeach(aliases, [&](const QString& a) { return aftersave(a); });
    } else {
        // Runs after a refusal by a script or a hook as well, not just after a failed write.
        HookCall::runeach(aliases, [&](const QString& a) { aftersavefail(a); });
    }
    // A failed save leaves the forms as the clerk left them.
    if (committed)
        showdata();
    freelock();
    return ok;
}

bool xfrmsetdatastd::intransaction(const QString& tcAlias, const DataTask::AliasWork& perItem)
{
    DataSession* s = datasession();
    if (!s || dataDepth_ >= MaxRuleDepth)
        return false;
    // Decided by the session's transaction level and not by dataDepth_: inside a transaction begun
    // elsewhere, this call neither clears the earlier error nor reports one.
    const bool outer = s->transactionLevel() == 0;
    if (outer)
        dataError_ = EngineError::none();
    // Raised around the work, so that work at the outermost level sees 1; writehook relies on that
    // number.
    ++dataDepth_;
    EngineError err;
    const bool ok = DataTask::intransaction(*s, tcAlias, perItem, &err);
    --dataDepth_;
    noteerror(err);
    // The message comes after the transaction call has returned, so it is not left open while the
    // user reads.
    if (outer && !ok)
        reporterror();
    return ok;
}

// Asks beforewrite at the outermost level alone. With a U rule from RACUNI to STAVKE, saving
// RACUNI asks for RACUNI at depth 1 and writes STAVKE at depth 2 without asking.
bool xfrmsetdatastd::writehook(const QString& alias)
{
    // the rows the hook writes itself go through the rules below the outermost level
    return dataDepth_ > 1 || HookCall::ask([&] { return beforewrite(alias); }, false);
}

// For each item the parent is written first, then the children of its U rules through a nested
// call. A child that fails makes the parent's item fail too, and with it the whole save.
bool xfrmsetdatastd::datasave(const QString& tcAlias)
{
    return intransaction(tcAlias, [this](DataSession& s, const QString& item, EngineError* err) {
        bool ok = writehook(item) && DataTask::commitalias(s, item, err);
        // A copy, here and in the other rule loops: hooks run inside the loop and may add rules,
        // which would upset a loop over the member itself.
        const auto rules = aRefIntRules;
        for (const RefIntRule& r : rules)
            if (ok && r.appliesTo(item) && r.has(u'U'))
                ok = datasave(r.childAlias());
        return ok;
    });
}

// --- revert ---------------------------------------------------------------------

bool xfrmsetdatastd::revertform(const QString& tcAlias)
{
    const QStringList aliases = DataTask::aliaslist(tcAlias, cdatasource);
    if (!takelock(QStringLiteral("REVERT")))
        return false;
    bool ok = HookCall::askeach(aliases, [&](const QString& a) { return beforerevert(a); });
    // Kept apart from ok: once the hooks have agreed, some aliases may be reverted before a later
    // one fails, and the forms must show that.
    const bool allowed = ok;
    for (const QString& a : aliases)
        if (ok)
            ok = datarevert(a);
    if (ok)
        ok = HookCall::askeach(aliases, [&](const QString& a) { return afterrevert(a); });
    if (allowed)
        showdata();
    freelock();
    return ok;
}

bool xfrmsetdatastd::datarevert(const QString& tcAlias)
{
    DataSession* s = datasession();
    if (!s || dataDepth_ >= MaxRuleDepth)
        return false;
    ++dataDepth_;
    bool ok = true;
    // Items count from 1. An empty item is passed over, while no item at all ends the list.
    for (int i = 1; ok; ++i) {
        const std::optional<QString> item = DataTask::getitem(tcAlias, i);
        if (!item)
            break;
        if (item->isEmpty())
            continue;
        ok = DataTask::revertalias(*s, *item);
        const auto rules = aRefIntRules;
        // The answer of a child's revert is not used, so unlike in a save it does not decide the
        // parent's result.
        for (const RefIntRule& r : rules)
            if (ok && r.appliesTo(*item) && r.has(u'R'))
                datarevert(r.childAlias());
    }
    --dataDepth_;
    if (ok)
        cleareditstate();
    return ok;
}

// --- add ------------------------------------------------------------------------

bool xfrmsetdatastd::add(const QString& tcAlias)
{
    const QStringList aliases = DataTask::aliaslist(tcAlias, cdatasource);
    DataSession* s = datasession();
    if (!s || !takelock(QStringLiteral("ADD")))
        return false;
    // Tells whether this call still owns the lock. It is given up around child aliases and may not
    // be got back, and then it must not be freed here.
    bool held = true;
    bool ok = HookCall::askeach(aliases, [&](const QString& a) { return beforeadd(a); });
    bool appended = false;
    if (ok) {
        for (const QString& a : aliases) {
            if (a.isEmpty())
                continue;
            // Asked anew for each alias, before a row is appended, so a refusal leaves that alias
            // without a new row.
            ok = HookCall::ask([this] { return addwhen(); });
            if (ok) {
                // The append or the hook may select another alias; the selection from before is
                // restored below.
                const QString selected = s->selectedAlias();
                Cursor* c = s->cursor(a);
                ok = c && c->append();
                if (ok) {
                    appended = true;
                    // The hook fills a copy of the new row, and gather then writes the copy back
                    // to the cursor in one step.
                    Record rec = c->scatter(true);
                    HookCall::run([&] { adddataprepare(a, rec); });
                    ok = c->gather(rec);
                }
                if (!selected.isEmpty())
                    s->select(selected);
            }
            // Asked when the row is already appended, so after a refusal afteraddbeforefail runs
            // with the new row in the cursor.
            if (ok)
                ok = HookCall::ask([&] { return addvalid(a); });
            if (ok) {
                const auto rules = aRefIntRules;
                for (const RefIntRule& r : rules) {
                    if (!r.appliesTo(a))
                        continue;
                    // The nested add takes the lock itself and would be refused while this one
                    // holds it.
                    if (held)
                        freelock();
                    // A rule with flag A gives the child a new row too; a rule without it just
                    // puts the child on its first row.
                    if (r.has(u'A'))
                        add(r.childAlias());
                    else
                        movefirst(r.childAlias());
                    held = takelock(QStringLiteral("ADD"));
                }
                ok = HookCall::ask([&] { return afteraddbeforesuccess(a); });
            } else {
                HookCall::run([&] { afteraddbeforefail(a); });
            }
        }
    }
    // Shown even when a later step refused, since the appended row is in the cursor by then.
    if (appended)
        showdata();
    if (held)
        freelock();
    // A list without a usable alias appends nothing and so gives false.
    return ok && appended;
}

// --- delete ---------------------------------------------------------------------

bool xfrmsetdatastd::deleteform(const QString& tcAlias, const QString& tcControlExp)
{
    const QStringList aliases = DataTask::aliaslist(tcAlias, cdatasource);
    // Conditions belong to aliases by position: the second line goes with the second alias.
    const QStringList conditions = tcControlExp.isNull() ? QStringList() : DataTask::lines(tcControlExp);
    if (!takelock(QStringLiteral("DELETE")))
        return false;
    bool held = true;
    bool ok = HookCall::askeach(aliases, [&](const QString& a) { return beforedelete(a); });
    for (int i = 0; ok && i < aliases.size(); ++i) {
        const QString& a = aliases[i];
        // value(i) gives a null text when there are fewer conditions than aliases, and datadelete
        // takes that as no condition.
        ok = datadelete(a, conditions.value(i));
        if (ok) {
            auto relock = [&] { held = takelock(QStringLiteral("DELETE")); };
            // Clears held as well, so a failed relock cannot lead to freeing a lock that another
            // task has taken.
            auto unlock = [&] {
                if (held)
                    freelock();
                held = false;
            };
            unlock();
            // Moves off the deleted row, and takes child aliases with an M rule along, before the
            // hook and the forms look at the cursor.
            movenext(a);
            relock();
            HookCall::run([&] { afterdelete(a); });
            unlock();
            // refreshform takes the lock under its own name, so the DELETE lock must be free here
            // or the refresh would be refused.
            refreshform();
            relock();
        } else {
            HookCall::run([&] { afterfaildelete(a); });
        }
    }
    if (held)
        freelock();
    return ok;
}

// Works from the leaves up: dependents and the children of D rules go before the rows of the alias
// itself, in one transaction. A child is deleted under its rule's condition, not under the one
// passed in.
bool xfrmsetdatastd::datadelete(const QString& tcAlias, const QString& tcControlExp)
{
    const QString condition = tcControlExp.isNull() ? QString() : tcControlExp;
    const bool ok = intransaction(tcAlias, [this, &condition](DataSession& s, const QString& item, EngineError* err) {
        // what goes with the current row, then the children of its rules
        bool ok = HookCall::ask([&] { return deletedependents(item, err); }, false);
        const auto rules = aRefIntRules;
        for (const RefIntRule& r : rules)
            if (ok && r.appliesTo(item) && r.has(u'D'))
                ok = datadelete(r.childAlias(), r.condition.trimmed());
        if (!ok)
            return false;
        // then the rows of the alias; only the rows deleted here are written, other
        // pending changes of the alias stay pending
        QList<qint64> deleted;
        // The order matters: marking fills the list of record numbers, beforewrite can still
        // refuse, and the commit then writes just those numbers.
        return DataTask::markdeleted(s, item, condition, &deleted, err) && writehook(item)
               && DataTask::commitrecords(s, item, deleted, err);
    });
    if (ok)
        cleareditstate();
    return ok;
}

// --- refresh --------------------------------------------------------------------

bool xfrmsetdatastd::refreshform()
{
    // Refused while another task holds the lock, so a caller inside a task must free its own
    // first.
    if (!takelock(QStringLiteral("REFRESH")))
        return false;
    const bool ok = HookCall::ask([this] { return beforerefresh(); });
    if (ok) {
        for (xfrmstd* f : forms())
            f->refreshform();
        for (xfrmstd* f : forms())
            f->update();
        // The answer is not used: the forms are already refreshed, and the result stays true.
        HookCall::ask([this] { return afterrefresh(); });
    }
    freelock();
    return ok;
}

// --- what the forms show --------------------------------------------------------

void xfrmsetdatastd::showdata()
{
    // The controls only, without the refresh hooks: grids read their rows again and
    // boxes their fields, so that they show what the aliases hold now; a hidden form
    // does so when it is shown.
    for (xfrmstd* f : forms())
        f->showdatawhenshown();
}

// Looks through the child widgets of each form for grids whose record source is this alias. Grids
// on other aliases keep their place.
void xfrmsetdatastd::showcurrentrow(const QString& alias)
{
    for (xfrmstd* f : forms()) {
        const QList<QWidget*> widgets = f->findChildren<QWidget*>();
        for (QWidget* w : widgets)
            if (auto* g = dynamic_cast<SearchableGrid*>(w);
                g && g->gridrecordsource().trimmed().compare(alias.trimmed(), Qt::CaseInsensitive) == 0)
                g->showcurrentrecord();
    }
}

// --- moves ----------------------------------------------------------------------

void xfrmsetdatastd::movechildren(const QString& alias)
{
    if (moveDepth_ >= MaxRuleDepth)
        return;
    // Counts nested moves: movefirst on a child comes back here for that child's own rules. With M
    // rules from KUPCI to RACUNI to STAVKE, a move in KUPCI puts both others on their first rows.
    ++moveDepth_;
    const auto rules = aRefIntRules;
    for (const RefIntRule& r : rules)
        if (r.appliesTo(alias) && r.has(u'M'))
            movefirst(r.childAlias());
    --moveDepth_;
}

// Fills alias even when it returns null. Asking for LCANNAVIGATE adds an unlisted alias with the
// default true, so an alias nobody declared may move.
Cursor* xfrmsetdatastd::movable(const QString& tcAlias, QString* alias)
{
    *alias = (tcAlias.isNull() ? cdatasource : tcAlias).trimmed();
    DataSession* s = datasession();
    if (alias->isEmpty() || !s || !getdatasourceprop(*alias, QStringLiteral("LCANNAVIGATE")).logical())
        return nullptr;
    return s->cursor(*alias);
}

// The step comes first, then the children, then the grids of this alias. An alias that may not
// move or is not open is left alone without a message, so callers that need to know must compare
// positions.
void xfrmsetdatastd::move(const QString& tcAlias, const std::function<void(Cursor&)>& step)
{
    QString a;
    Cursor* c = movable(tcAlias, &a);
    if (!c)
        return;
    step(*c);
    movechildren(a);
    showcurrentrow(a);
}

void xfrmsetdatastd::movefirst(const QString& tcAlias)
{
    move(tcAlias, [](Cursor& c) { c.goTop(); });
}

void xfrmsetdatastd::movenext(const QString& tcAlias)
{
    move(tcAlias, [](Cursor& c) {
        // Stepping past the last row is undone: on row 5 of 5 the skip fails at the end and
        // goBottom returns to row 5. A cursor already past the end is not stepped.
        if (!c.eof() && !c.skip(1) && c.eof())
            c.goBottom();
    });
}

void xfrmsetdatastd::moveprev(const QString& tcAlias)
{
    // The mirror of movenext. From past the last row it steps back onto that row, which
    // findnextdata uses.
    move(tcAlias, [](Cursor& c) {
        if (!c.bof() && !c.skip(-1) && c.bof())
            c.goTop();
    });
}

void xfrmsetdatastd::movelast(const QString& tcAlias)
{
    move(tcAlias, [](Cursor& c) { c.goBottom(); });
}

// --- search ---------------------------------------------------------------------

bool xfrmsetdatastd::search(const QString& alias, bool fromCurrent, bool convertFld)
{
    DataSession* s = datasession();
    Cursor* c = s ? s->cursor(alias.trimmed()) : nullptr;
    if (!c)
        return false;
    // PART and FLD are the two modes known here; with another searchmode the search fails and the
    // cursor stays where it is.
    const bool part = startsWithMode(searchmode, u"PART");
    const bool fld = startsWithMode(searchmode, u"FLD");
    QString name = searchfld.trimmed();
    if ((!part && !fld) || name.isEmpty())
        return false;
    // Drops an alias in front of the field: "KUPCI.NAZIV" searches NAZIV. The dropped part is not
    // compared with the alias searched.
    if (qsizetype dot = name.lastIndexOf(u'.'); dot >= 0)
        name = name.mid(dot + 1).trimmed();
    const int fi = c->def().fieldIndex(name);
    if (fi < 0)
        return false;
    const FieldDef& fd = c->def().fields[fi];
    const SessionSettings& settings = s->settings();

    // The value searched for, in the field's kind; none when it does not read as one.
    std::optional<Value> target;
    const Value& sv = searchval;
    if (fd.isText()) {
        // A value of another kind is turned into text by the session's settings before it is
        // compared with a text field.
        QString t = sv.isText() ? sv.text() : settings.toText(sv);
        if (part) {
            // PART ignores trailing blanks: "Ana  " is cut to "Ana" and also finds "Anamarija".
            // FLD keeps them, so the field must hold them too.
            qsizetype n = t.size();
            while (n > 0 && t[n - 1] == u' ')
                --n;
            t.truncate(n);
        }
        target = Value(t);
    } else if (!sv.isText()) {
        target = sv;
    } else if (!convertFld && fld) {
        // In FLD mode without conversion the text is compared as it stands with a field of another
        // kind; finddata and findnextdata ask for conversion.
        target = sv;
    } else {
        switch (fd.type) {
        case FieldType::Numeric:
        case FieldType::Integer:
            if (auto d = settings.textToNumber(sv.text().trimmed()))
                target = Value(*d);
            break;
        case FieldType::Date:
            if (auto d = settings.textToDate(sv.text()))
                target = Value(*d);
            break;
        case FieldType::DateTime:
            if (auto d = settings.textToDateTime(sv.text()))
                target = Value(*d);
            break;
        case FieldType::Logical: {
            const QString t = sv.text().trimmed().toUpper();
            // Other spellings, such as "T" or "TRUE", leave the target unset and so find nothing.
            if (t == u".T." || t == u".F.")
                target = Value(t == u".T.");
            break;
        }
        default: break;
        }
    }
    if (!target) {
        // nothing can equal it: past the last row
        c->goBottom();
        // Tests for the end first, so that a cursor already past its rows is not moved again.
        if (!c->eof())
            c->skip(1);
        return false;
    }
    const Value want = *target;
    const bool text = fd.isText();
    RowFilter cond;
    cond.text = searchfld + u'=' + settings.toText(want);
    cond.test = [fi, want, text](const RowView& r) {
        const Value v = r.value(fi);
        // Text matches by its beginning, so an empty search text matches the first row with a text
        // value.
        if (text)
            return v.isText() && v.text().startsWith(want.text());
        if (v.isNumber() && want.isNumber())
            return compare(v.number(), want.number()) == 0;
        return v == want;
    };
    // States the same condition as the test above, a prefix for text and equality otherwise; a
    // change to one must be made in the other.
    cond.sql = std::make_shared<SqlCondition>(SqlCondition::compare(
        text ? SqlCondition::Op::Prefix : SqlCondition::Op::Eq, fi, [want] { return want; }));
    if (!fromCurrent)
        return c->locate(cond);
    // Begins with the current row itself, so a caller looking for the next match must step on
    // first. Without a match the cursor ends past the last row.
    for (; !c->eof(); c->skip())
        if (cond.test(c->current()))
            return true;
    return false;
}

bool xfrmsetdatastd::finddata(const QString& tcAliasName)
{
    if (!takelock(QStringLiteral("FIND")))
        return false;
    const QString alias = tcAliasName.isNull() ? cdatasource : tcAliasName;
    const bool found = search(alias, false, true);
    freelock();
    return found;
}

bool xfrmsetdatastd::findnextdata(const QString& tcAliasName)
{
    if (!takelock(QStringLiteral("FIND")))
        return false;
    const QString alias = (tcAliasName.isNull() ? cdatasource : tcAliasName).trimmed();
    DataSession* s = datasession();
    Cursor* c = s ? s->cursor(alias) : nullptr;
    bool found = false;
    if (c) {
        // 0 stands for past the end. On the last row movenext returns to the same row, so before
        // equals after and the row already found is not found again.
        const qint64 before = c->eof() ? 0 : c->recno();
        movenext(alias);
        const qint64 after = c->eof() ? 0 : c->recno();
        // no row after the current one (or the alias may not move): nothing further
        if (after != 0 && after != before)
            found = search(alias, true, true);
        // a search that ran to the end, or one that had found nothing before, leaves
        // the alias on its last row
        if (!found && c->eof())
            moveprev(alias);
    }
    freelock();
    return found;
}

// --- result ---------------------------------------------------------------------

int xfrmsetdatastd::getdata(const Value& lcScope, ValueArray& laData)
{
    (void)lcScope;
    return LookupResult::getdata(datasession(), cdatasource, retmode, laData);
}

void xfrmsetdatastd::returnresult()
{
    LookupResult::Picker p;
    p.self = this;
    p.getdata = [this](ValueArray& result) { return getdata(Value(), result); };
    p.release = [this] { release(); };
    // Hiding leaves the form set alive, while release queues its deletion; the released callback
    // tells the two apart.
    p.hide = [this] { hideforms(); };
    p.released = [this] { return released_; };
    LookupResult::returnresult(caller_id.data(), afterretresmode, p);
}

// --- print ----------------------------------------------------------------------

bool xfrmsetdatastd::printform(const QString& tcObrasci)
{
    if (!takelock(QStringLiteral("PRINT")))
        return false;
    const QString list = printlist(PrintRequest::list(tcObrasci));
    // A refusal by the hook counts as dealt with and gives true; false is left for a lock not
    // obtained or a print that did not open.
    if (!HookCall::ask([&] { return beforeprint(list); })) {
        freelock();
        return true;
    }
    switch (PrintRequest::open(this, oprintobject, datasession(), list)) {
    // The lock stays taken on purpose while the print is open; printmanagerclosed frees it.
    case PrintRequest::Outcome::Shown:
    case PrintRequest::Outcome::Opened: return true;
    case PrintRequest::Outcome::CallerGone: return false;
    case PrintRequest::Outcome::Refused: break;
    }
    // nothing stays open: the form set is free
    if (ccurenttaskname == u"PRINT")
        freelock();
    return false;
}

void xfrmsetdatastd::printmanagerclosed(QObject* printManager)
{
    // Frees a PRINT lock and no other, so a late call cannot end a task that started afterwards.
    if (lintask && ccurenttaskname == u"PRINT")
        freelock();
    // A null argument clears the slot whatever it holds; a manager other than the one in the slot
    // leaves it alone.
    if (!printManager || oprintobject.data() == printManager)
        oprintobject.clear();
}

// --- what a stored script sees ---------------------------------------------------

std::optional<Value> xfrmsetdatastd::property(const QString& name)
{
    return getproperty(name);
}

std::optional<Value> xfrmsetdatastd::field(const QString& alias, const QString& fieldName)
{
    DataSession* s = datasession();
    Cursor* c = s ? s->cursor(alias.trimmed()) : nullptr;
    // A script gets no value for an alias that is not open or an unknown field; otherwise it gets
    // the field of the current row.
    if (!c)
        return std::nullopt;
    const int fi = c->def().fieldIndex(fieldName.trimmed());
    if (fi < 0)
        return std::nullopt;
    return c->value(fi);
}

Value xfrmsetdatastd::tofieldkind(const FieldDef& f, const Value& v) const
{
    // Only text is converted. Text that does not read as the field's kind is returned unchanged,
    // which leaves it to the receiver to refuse it.
    if (!v.isText())
        return v;
    // Needs a session; setField and find have made sure of one before they call.
    const SessionSettings& settings = datasession()->settings();
    const QString t = v.text().trimmed();
    switch (f.type) {
    case FieldType::Numeric:
    case FieldType::Integer:
        // The plain decimal form is tried before the session's number format, so a text that both
        // can read takes the first meaning.
        if (auto d = Decimal::parse(t))
            return Value(*d);
        if (auto d = settings.textToNumber(t))
            return Value(*d);
        return v;
    case FieldType::Date:
        if (auto d = settings.textToDate(t))
            return Value(*d);
        return v;
    case FieldType::DateTime:
        if (auto d = settings.textToDateTime(t))
            return Value(*d);
        return v;
    case FieldType::Logical: {
        // Accepts "true" and "false" in any case besides .T. and .F., which is wider than what
        // search accepts.
        const QString u = t.toUpper();
        if (u == u".T." || u == u"TRUE")
            return Value(true);
        if (u == u".F." || u == u"FALSE")
            return Value(false);
        return v;
    }
    default: return v;
    }
}

bool xfrmsetdatastd::setField(const QString& alias, const QString& fieldName, const Value& value, QString* error)
{
    DataSession* s = datasession();
    Cursor* c = s ? s->cursor(alias.trimmed()) : nullptr;
    const int fi = c ? c->def().fieldIndex(fieldName.trimmed()) : -1;
    // A missing session, alias or field ends up as -1, so one message serves for the three, and
    // past this point c is known to be set.
    if (fi < 0) {
        if (error)
            *error = QStringLiteral("Polje \"%1.%2\" ne postoji.").arg(alias, fieldName);
        return false;
    }
    if (!c->setValue(fi, tofieldkind(c->def().fields[fi], value))) {
        if (error)
            *error = c->lastError().message;
        return false;
    }
    return true;
}

std::optional<Record> xfrmsetdatastd::find(const QString& table, const QString& fieldName, const Value& value)
{
    DataSession* s = datasession();
    if (!s)
        return std::nullopt;
    QString name = table.trimmed();
    // A script may name an open alias instead of a table; it is replaced by its table name, which
    // the new session can open.
    if (Cursor* open = s->cursor(name); open && open->isTable())
        name = open->tableName();
    // A session of its own, so that no pointer of this form set moves.
    DataSession reader(s->database());
    const QString alias = QStringLiteral("scriptfind");
    if (!reader.use(name, alias))
        return std::nullopt;
    Cursor* c = reader.cursor(alias);
    const int fi = c->def().fieldIndex(fieldName.trimmed());
    if (fi < 0)
        return std::nullopt;
    const FieldDef fd = c->def().fields[fi];
    const Value want = tofieldkind(fd, value);
    RowFilter cond;
    cond.test = [fi, want, text = fd.isText()](const RowView& r) {
        const Value v = r.value(fi);
        if (text) {
            // Trailing blanks are ignored on both sides, but the rest must be equal: "Ana" matches
            // "Ana  " and not "Anamarija", unlike the prefix match in search.
            auto rtrim = [](QString t) {
                qsizetype n = t.size();
                while (n > 0 && t[n - 1] == u' ')
                    --n;
                t.truncate(n);
                return t;
            };
            // A number given for a text field is not converted by tofieldkind, so it matches no
            // row.
            return v.isText() && want.isText() && rtrim(v.text()) == rtrim(want.text());
        }
        if (v.isNumber() && want.isNumber())
            return compare(v.number(), want.number()) == 0;
        return v == want;
    };
    if (!c->locate(cond))
        return std::nullopt;
    // Returned by value, because the reading session and its cursor end with this call.
    return c->scatter(true);
}

void xfrmsetdatastd::message(const QString& text)
{
    FrameworkContext::instance().sink()->messageBox(text, MessageSink::IconInformation);
}

} // namespace framework
