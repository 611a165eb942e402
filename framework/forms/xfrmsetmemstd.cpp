/*
 * Runs a single form over the shared data session, from opening through saving, reverting and
 * refreshing to handing a result back. The data work is left to DataTask and LookupResult; the
 * code here fixes the order of hooks, validation and commit, and sends the hooks through guarded,
 * which turns an exception into a message. Init applies the parameters, shows the form unless it
 * starts hidden and registers in the caller; release undoes this once. The two share the released
 * flag, the caller pointer and the link mode.
 */
#include "framework/forms/xfrmsetmemstd.h"

#include "framework/core/Refreshable.h"
#include "framework/forms/DataTask.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/LookupResult.h"
#include "framework/forms/xfrmstm.h"
#include "platform/db/DataSession.h"

#include <QMdiSubWindow>
#include <system_error>

using namespace platform;

namespace framework {

xfrmsetmemstd::xfrmsetmemstd(QObject* parent) : xfrmsetmem(parent) {}

xfrmsetmemstd::~xfrmsetmemstd() = default;

QString xfrmsetmemstd::errortext(int number, const QString& method, int line)
{
    return QStringLiteral("IMAMO ERROR kod=") + QString::number(number).rightJustified(6) + u'\n'
           + QStringLiteral("u metodi ") + method + QStringLiteral(" u liniji ")
           + QString::number(line).rightJustified(6);
}

// The line shown is the caller's, because a default argument of source_location::current() is
// evaluated where guarded is called. A step that throws answers dflt, so with the default true a
// throwing hook does not stop its task.
bool xfrmsetmemstd::guarded(const char* method, const std::function<bool()>& step, bool dflt,
                            std::source_location where)
{
    int number = 0;
    try {
        return step();
    } catch (const std::system_error& e) {
        number = e.code().value();
    } catch (...) {
        number = 1;
    }
    FrameworkContext::instance().sink()->waitwindow(
        errortext(number, QString::fromLatin1(method), int(where.line())), ErrorSeconds);
    return dflt;
}

// --- life ---------------------------------------------------------------------

bool xfrmsetmemstd::Init(CtrlArray* taCtrlArray)
{
    if (initialised_)
        return true;
    DataSession* s = datasession();
    if (!s || released_)
        return false;
    // the settings of the shared session this form set relies on
    SessionSettings& set = s->settings();
    set.point = u',';
    set.separator = u'.';
    set.dateMark = u'.';
    set.multiLocks = true;
    set.exclusive = false;
    set.deletedHidden = true;
    if (taCtrlArray)
        parseparam(*taCtrlArray);
    // Runs after the parameters are applied, since they may set the start mode, and the caller and
    // link mode used next.
    setstartmode();
    if (caller_id)
        CallerLink::registerin(caller_id.data(), CallerLink::linkmode(clinkmode, true), this);
    initialised_ = true;
    return true;
}

void xfrmsetmemstd::release()
{
    if (released_)
        return;
    // Set before anything is released, so a call that comes back here through a linked object ends
    // at the test above.
    released_ = true;
    releaselinkedobject();
    if (caller_id) {
        // The link mode must be the one Init registered with, so clinkmode has to stay unchanged
        // between the two.
        CallerLink::unregisterfrom(caller_id.data(), CallerLink::linkmode(clinkmode, true), this);
        caller_id.clear();
    }
    if (xfrmstm* f = Form1())
        f->setvisible(false);
    lvisible = false;
    destroyform();
    // Deletion waits for the event loop, so a method of this object still on the stack, such as
    // returnresult, can finish.
    deleteLater();
}

void xfrmsetmemstd::releaselinkedobject()
{
    for (QPointer<QObject>* slot : {&olinkedobject, &osearchobject, &oprintobject, &odataexportobject,
                                    &odataimportobject, &osetingsobject})
        if (QObject* o = slot->data())
            Releasable::releaseobject(o);
}

bool xfrmsetmemstd::setstartmode()
{
    xfrmstm* f = Form1();
    // Case, outer blanks and whatever follows the word are ignored: " stealth2" also keeps the
    // form hidden, while an empty mode shows it.
    lvisible = !startmode.trimmed().toUpper().startsWith(u"STEALTH");
    if (!f)
        return true;
    if (!lvisible) {
        f->setvisible(false);
        return true;
    }
    // Comes before showing, so the form appears with refreshed contents. A beforerefresh that
    // refuses skips the refresh but not the showing.
    refreshform();
    f->setvisible(true);
    if (QMdiSubWindow* sw = f->subwindow())
        sw->showNormal();
    return true;
}

QPointer<QObject>* xfrmsetmemstd::linkslot(const QString& mode)
{
    return CallerLink::linkmode(mode, false).isEmpty() ? nullptr
                                                       : properties().slot(*this, CallerLink::objectproperty(mode));
}

// --- properties ---------------------------------------------------------------

const PropertyTable<xfrmsetmemstd>& xfrmsetmemstd::properties()
{
    using P = PropertyTable<xfrmsetmemstd>;
    using T = xfrmsetmemstd;
    // Built once and shared by all instances, which works because the rows hold member pointers,
    // not addresses inside one object. A new property needs a row here to be reached by name
    // through the two methods below.
    static const P table{
        P::member("TEMPLATE", &T::templatename),
        P::member("RETMODE", &T::retmode),
        P::member("STARTMODE", &T::startmode),
        P::member("RETFLD", &T::retfld),
        P::member("CALLER_ID", &T::caller_id),
        P::member("CLINKMODE", &T::clinkmode),
        P::member("CAPTION", &T::caption),
        P::member("AFTERRETRESMODE", &T::afterretresmode),
        P::member("DATASOURCE", &T::datasource),
        P::member("OLINKEDOBJECT", &T::olinkedobject),
        P::member("OSEARCHOBJECT", &T::osearchobject),
        P::member("OPRINTOBJECT", &T::oprintobject),
        P::member("ODATAEXPORTOBJECT", &T::odataexportobject),
        P::member("ODATAIMPORTOBJECT", &T::odataimportobject),
        P::member("OSETINGSOBJECT", &T::osetingsobject),
        P::member("VISIBLE", &T::lvisible),
    };
    return table;
}

bool xfrmsetmemstd::settypedproperty(const QString& n, const Value& v, QObject* o)
{
    return properties().set(*this, n, v, o);
}

std::optional<Value> xfrmsetmemstd::gettypedproperty(const QString& n) const
{
    return properties().get(*this, n);
}

// --- lists ----------------------------------------------------------------------

std::optional<QString> xfrmsetmemstd::getitem(const QString& tcList, int tnItem) const
{
    return DataTask::getitem(tcList, tnItem);
}

int xfrmsetmemstd::getbuffermode(const QString& tcAlias) const
{
    DataSession* s = datasession();
    return s ? DataTask::getbuffermode(*s, tcAlias) : 0;
}

QString xfrmsetmemstd::getallused() const
{
    DataSession* s = datasession();
    return s ? DataTask::getallused(*s) : QString();
}

QString xfrmsetmemstd::aliaslist(const QString& tcAliasList) const
{
    // The result can still be empty when no alias is open, which is why saveform and revertform
    // test it again.
    return tcAliasList.trimmed().isEmpty() ? getallused() : tcAliasList;
}

void xfrmsetmemstd::cleareditstate()
{
    DataTask::cleareditstate(Form1());
}

bool xfrmsetmemstd::procdataentry(QObject* loParam1)
{
    return DataTask::procdataentry(loParam1 ? loParam1 : Form1());
}

// --- save and revert ------------------------------------------------------------

bool xfrmsetmemstd::saveform(const QString& tcAliasList)
{
    const QString list = aliaslist(tcAliasList);
    if (list.trimmed().isEmpty())
        return true;
    // A refusal here or in the validation ends the save without aftersavefail; that hook runs only
    // when datasave fails.
    bool ok = guarded("saveform", [&] { return beforesave(list); });
    if (ok)
        ok = guarded("saveform", [&] { return procdataentry(); });
    if (ok) {
        ok = datasave(list);
        if (ok)
            guarded("saveform", [&] { return aftersave(list); });
        else
            guarded("saveform", [&] { return aftersavefail(list); });
    }
    return ok;
}

bool xfrmsetmemstd::datasave(const QString& tcAliasList)
{
    DataSession* s = datasession();
    if (!s)
        return false;
    EngineError err;
    const bool ok = DataTask::intransaction(
        *s, tcAliasList,
        [](DataSession& session, const QString& alias, EngineError* e) { return DataTask::commitalias(session, alias, e); },
        &err);
    // The edit state is cleared only after the whole list is committed. A failure without an
    // engine message shows no box and is seen only in the answer.
    if (ok)
        cleareditstate();
    else if (!err.ok() && !err.message.isEmpty())
        FrameworkContext::instance().sink()->messageBox(err.message, MessageSink::IconExclamation);
    return ok;
}

bool xfrmsetmemstd::revertform(const QString& tcAliasList)
{
    const QString list = aliaslist(tcAliasList);
    if (list.trimmed().isEmpty())
        return true;
    if (!guarded("revertform", [&] { return beforerevert(list); }))
        return false;
    const bool ok = datarevert(list);
    // Runs after a failed revert too, and its answer does not change the result.
    guarded("revertform", [&] { return afterrevert(list); });
    return ok;
}

bool xfrmsetmemstd::datarevert(const QString& tcAliasList)
{
    DataSession* s = datasession();
    if (!s)
        return false;
    bool ok = true;
    // Items count from 1 and blank ones are skipped. The loop stops at the first failure: with
    // three aliases and the second failing, the first stays reverted, the third is not touched and
    // the edit state is not cleared.
    for (int i = 1; ok; ++i) {
        const std::optional<QString> alias = DataTask::getitem(tcAliasList, i);
        if (!alias)
            break;
        if (!alias->isEmpty())
            ok = DataTask::revertalias(*s, *alias);
    }
    if (ok)
        cleareditstate();
    return ok;
}

bool xfrmsetmemstd::refreshform()
{
    const bool ok = guarded("refreshform", [this] { return beforerefresh(); });
    if (ok) {
        if (xfrmstm* f = Form1()) {
            Refreshable::refreshtree(f);
            f->update();
        }
        // Runs even when the form is gone, and its answer is dropped; beforerefresh alone decides
        // the result.
        guarded("refreshform", [this] { return afterrefresh(); });
    }
    return ok;
}

// --- result ---------------------------------------------------------------------

int xfrmsetmemstd::getdata(const Value& lcScope, ValueArray& laData)
{
    (void)lcScope;
    return LookupResult::getdata(datasession(), datasource, retmode, laData);
}

void xfrmsetmemstd::returnresult()
{
    LookupResult::Picker p;
    p.self = this;
    p.getdata = [this](ValueArray& result) { return getdata(Value(), result); };
    p.release = [this] { release(); };
    p.hide = [this] {
        if (xfrmstm* f = Form1())
            f->setvisible(false);
        lvisible = false;
    };
    p.released = [this] { return released_; };
    // An exception while the result is handed over is shown by guarded and goes no further.
    p.guard = [this](const std::function<void()>& hand) {
        guarded("returnresult", [&] {
            hand();
            return true;
        });
    };
    LookupResult::returnresult(caller_id.data(), afterretresmode, p);
}

} // namespace framework
