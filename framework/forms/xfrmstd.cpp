#include "framework/forms/xfrmstd.h"

#include "framework/forms/DataTask.h"
#include "framework/forms/FormKeyMap.h"
#include "framework/forms/FormTaskDispatcher.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/PrintRequest.h"
#include "framework/core/HookCall.h"
#include "framework/procs/IniString.h"
#include "framework/forms/KeyPreview.h"
#include "framework/core/LinkedObjectHolder.h"
#include "framework/procs/LookTemplate.h"
#include "framework/core/MemoGridLink.h"
#include "framework/core/Refreshable.h"
#include "framework/forms/xfrmsetdatastd.h"
#include "framework/forms/xtimerstdresizeform.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

using namespace platform;

namespace framework {

xfrmstd::xfrmstd(QWidget* parent) : xfrm(parent), resizeTimer(new xtimerstdresizeform(this))
{
    resizeTimer->setObjectName(QStringLiteral("resizeTimer"));
    resizeTimer->setInterval(20);
    setWindowTitle(QString());
    resizechild = true;
    bag().set(QStringLiteral("readactive"), Value(true));
    bag().set(QStringLiteral("ccurrenttaskname"), Value(QString()));
    KeyPreview::install();
}

xfrmstd::~xfrmstd() = default;

void xfrmstd::attachtoformset(xfrmsetdata* formset)
{
    formset_ = formset;
    linformset = formset != nullptr;
}

xfrmsetdatastd* xfrmstd::formset() const
{
    return qobject_cast<xfrmsetdatastd*>(formset_.data());
}

DataSession* xfrmstd::datasession() const
{
    if (formset_)
        return formset_->datasession();
    if (ownSession_)
        return ownSession_.get();
    if (borrowedSession_)
        return borrowedSession_;
    return FrameworkContext::instance().defaultSession();
}

void xfrmstd::useprivatesession()
{
    if (ownSession_ || formset_)
        return;
    if (Database* db = FrameworkContext::instance().database())
        ownSession_ = std::make_unique<DataSession>(*db, SessionSettings::setBlock(true));
}

QString xfrmstd::objectpath() const
{
    QString path = objectName();
    if (formset_ && !formset_->objectName().isEmpty())
        path = formset_->objectName() + u'.' + path;
    return path;
}

// --- life ---------------------------------------------------------------------

bool xfrmstd::Init(CtrlArray* taCtrlArray)
{
    initialtop = top();
    initialleft = left();
    initialwidth = formwidth();
    initialheight = formheight();
    readprofile();
    HookCall::run([this] { resizeme(); });
    HookCall::run([this] { initsect1(); });
    if (!formset_ && taCtrlArray)
        parseparam(*taCtrlArray);
    HookCall::run([this] { initsect2(); });
    if (!formset_)
        setstartmode();
    HookCall::run([this] { initsect3(); });
    if (!formset_ && caller_id)
        CallerLink::registerin(caller_id.data(), CallerLink::linkmode(cLinkMode, false), this);
    HookCall::run([this] { initsect4(); });
    update();
    return true;
}

void xfrmstd::release()
{
    if (released_)
        return;
    released_ = true;
    writeprofile();
    // the controls that keep settings or linked objects (grids, buttons) end with the form
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<xfrm*>(w))
            continue;
        if (auto* r = dynamic_cast<Releasable*>(w))
            r->release();
    }
    releaselinkedobject();
    if (caller_id)
        CallerLink::unregisterfrom(caller_id.data(), CallerLink::linkmode(cLinkMode, false), this);
    setvisible(false);
    destroywindow();
}

bool xfrmstd::queryunload(bool fromUser)
{
    if (released_)
        return true;
    if (lupdated_)
        return false;
    xfrmsetdatastd* fs = formset();
    if (fs && fromUser) {
        setvisible(false);
        if (!fs->anyformvisible() && !fs->caller_id)
            fs->release();
        return true;
    }
    release();
    return true;
}

void xfrmstd::closeEvent(QCloseEvent* event)
{
    // The window never closes under the platform's hand: the guard decides, and a
    // released window goes through deleteLater.
    event->ignore();
    if (!released_)
        queryunload(true);
}

bool xfrmstd::keypress(QKeyEvent* event)
{
    return FormKeyMap::handle(*this, event);
}

bool xfrmstd::claimskey(const QKeyEvent* event) const
{
    return event
           && FormKeyMap::map(FormKeyMap::contextof(*this), event->key(), event->modifiers()).kind
                  != FormKeyMap::Action::None;
}

bool xfrmstd::previewkey(QKeyEvent* event, QWidget* receiver)
{
    QPointer<xfrmstd> self(this);
    const QPointer<QWidget> outer = keyreceiver_;
    keyreceiver_ = receiver;
    const bool taken = HookCall::ask([&] { return keypress(event); }, false);
    if (self)
        keyreceiver_ = outer;
    return taken;
}

void xfrmstd::keyPressEvent(QKeyEvent* event)
{
    // A key the form saw before its control comes back here when the control left it.
    if (KeyPreview::previewed(event, this)) {
        xfrm::keyPressEvent(event);
        return;
    }
    QPointer<xfrmstd> self(this);
    bool taken = HookCall::ask([&] { return keypress(event); }, false);
    if (!self)
        return;
    if (taken)
        event->accept();
    else
        xfrm::keyPressEvent(event);
}

void xfrmstd::readprofile()
{
    const QString ini = FrameworkContext::instance().profile()->get(objectpath());
    if (ini.trimmed().isEmpty())
        return;
    ValueArray rows;
    const int n = IniString::ParseIniStr(ini, QString(), QString(), &rows);
    if (n <= 0)
        return;
    CtrlArray params;
    for (int i = 0; i < n; ++i)
        params.append(PropertyBag::toText(rows.at(i, 0)), rows.at(i, 1));
    parseparam(params);
}

void xfrmstd::writeprofile()
{
    ValueArray rows(5, 2);
    rows.set(0, 0, QStringLiteral("Top"));
    rows.set(0, 1, Value(top()));
    rows.set(1, 0, QStringLiteral("Left"));
    rows.set(1, 1, Value(left()));
    rows.set(2, 0, QStringLiteral("Height"));
    rows.set(2, 1, Value(formheight()));
    rows.set(3, 0, QStringLiteral("Width"));
    rows.set(3, 1, Value(formwidth()));
    rows.set(4, 0, QStringLiteral("Visible"));
    rows.set(4, 1, Value(visible()));
    const SessionSettings& settings = datasession() ? datasession()->settings() : SessionSettings::setBlock();
    FrameworkContext::instance().profile()->put(objectpath(), IniString::arraytoini(rows, settings));
}

// --- properties ---------------------------------------------------------------

void xfrmstd::setlupdated(bool value)
{
    const QString cap = caption();
    if (value && !lupdated_)
        setcaption(QStringLiteral("* ") + cap);
    else if (!value && lupdated_ && cap.startsWith(u"* "))
        setcaption(cap.mid(2));
    xfrmsetdatastd* fs = formset();
    if (fs && fs->lmultiform) {
        for (xfrmstd* f : fs->forms())
            f->setformenabled(value ? f == this : true);
    }
    lupdated_ = value;
}

const PropertyTable<xfrmstd>& xfrmstd::properties()
{
    using P = PropertyTable<xfrmstd>;
    using T = xfrmstd;
    static const P table{
        P::member("CDATASOURCE", &T::cdatasource),
        P::member("LINFORMSET", &T::linformset),
        P::computed(
            "LUPDATED", [](const T& f) { return Value(f.lupdated_); },
            [](T& f, const Value& v) { f.setlupdated(PropertyBag::toLogical(v)); }),
        P::member("COBRASCI", &T::cobrasci),
        P::member("STARTMODE", &T::startmode),
        P::member("CLINKMODE", &T::cLinkMode),
        P::computed(
            "CAPTION", [](const T& f) { return Value(f.caption()); },
            [](T& f, const Value& v) { f.setcaption(PropertyBag::toText(v)); }),
        P::member("CALLER_ID", &T::caller_id),
        P::member("OLINKEDOBJECT", &T::olinkedobject),
        P::member("OPRINTOBJECT", &T::oPrintObject),
        P::member("OSEARCHOBJECT", &T::oSearchObject),
        P::member("OLOOKUPOBJECT", &T::oLookUpObject),
        P::member("OUNDERLAYOBJECT", &T::oUnderlayObject),
        P::computed(
            "TOP", [](const T& f) { return Value(f.top()); },
            [](T& f, const Value& v) { f.settop(PropertyBag::toInt(v)); }),
        P::computed(
            "LEFT", [](const T& f) { return Value(f.left()); },
            [](T& f, const Value& v) { f.setleft(PropertyBag::toInt(v)); }),
        P::computed(
            "HEIGHT", [](const T& f) { return Value(f.formheight()); },
            [](T& f, const Value& v) { f.setformheight(PropertyBag::toInt(v)); }),
        P::computed(
            "WIDTH", [](const T& f) { return Value(f.formwidth()); },
            [](T& f, const Value& v) { f.setformwidth(PropertyBag::toInt(v)); }),
        P::computed(
            "VISIBLE", [](const T& f) { return Value(f.visible()); },
            [](T& f, const Value& v) {
                // A member form only remembers it: its form set's start mode shows the forms.
                if (f.formset_)
                    f.setvisibleflag(PropertyBag::toLogical(v));
                else
                    f.setvisible(PropertyBag::toLogical(v));
            }),
    };
    return table;
}

bool xfrmstd::settypedproperty(const QString& n, const Value& v, QObject* o)
{
    return properties().set(*this, n, v, o) || resizeproperties().set(*this, n, v);
}

std::optional<Value> xfrmstd::gettypedproperty(const QString& n) const
{
    if (auto v = properties().get(*this, n))
        return v;
    return resizeproperties().get(*this, n);
}

const QPointer<QObject>* xfrmstd::objectslot(const QString& upperName) const
{
    return properties().slot(*this, upperName);
}

QPointer<QObject>* xfrmstd::objectslot(const QString& upperName)
{
    return properties().slot(*this, upperName);
}

QPointer<QObject>* xfrmstd::linkslot(const QString& mode)
{
    return CallerLink::linkmode(mode, false).isEmpty() ? nullptr : objectslot(CallerLink::objectproperty(mode));
}

// --- memo grids and controls -----------------------------------------------------

void xfrmstd::readmemogrids()
{
    const auto grids = aMemoGrids;
    for (const QPointer<QObject>& g : grids)
        if (auto* m = dynamic_cast<MemoGridLink*>(g.data()))
            HookCall::run([m] { m->readmemodata(); });
}

bool xfrmstd::writememogrids()
{
    const auto grids = aMemoGrids;
    for (const QPointer<QObject>& g : grids)
        if (auto* m = dynamic_cast<MemoGridLink*>(g.data()))
            if (!HookCall::ask([m] { return m->writememodata(); }, true))
                return false;
    return true;
}

void xfrmstd::cleareditedcontrols()
{
    DataTask::cleareditstate(this);
}

void xfrmstd::reporterror(const EngineError& e) const
{
    if (!e.ok() && !e.message.isEmpty())
        FrameworkContext::instance().sink()->messageBox(e.message, MessageSink::IconExclamation);
}

// --- wrappers -----------------------------------------------------------------

bool xfrmstd::saveform(const QString& tcAlias)
{
    const QStringList aliases = DataTask::aliaslist(tcAlias, cdatasource);
    bool ok = HookCall::askeach(aliases, [&](const QString& a) { return beforesave(a); });
    // a memo grid whose rows the memo cannot keep fails the save before anything is written
    if (ok)
        ok = writememogrids();
    if (ok) {
        if (xfrmsetdatastd* fs = formset())
            ok = fs->saveform(tcAlias);
        else if (formset_)
            ok = false;
        else
            ok = datasave(aliases.join(u'\n'));
    }
    if (ok) {
        setlupdated(false);
        ok = HookCall::askeach(aliases, [&](const QString& a) { return aftersave(a); });
    } else {
        HookCall::runeach(aliases, [&](const QString& a) { afterfailsave(a); });
    }
    return ok;
}

bool xfrmstd::revertform(const QString& tcAlias)
{
    const QStringList aliases = DataTask::aliaslist(tcAlias, cdatasource);
    if (!HookCall::askeach(aliases, [&](const QString& a) { return beforerevert(a); }))
        return false;
    bool ok = true;
    if (xfrmsetdatastd* fs = formset()) {
        ok = fs->revertform(tcAlias);
    } else if (formset_) {
        ok = false;
    } else {
        for (const QString& a : aliases)
            if (!(ok = datarevert(a)))
                break;
    }
    // The memo grids show the reverted memo, so that edits made in them go too.
    readmemogrids();
    if (ok)
        ok = HookCall::askeach(aliases, [&](const QString& a) { return afterrevert(a); });
    setlupdated(false);
    return ok;
}

bool xfrmstd::add(const QString& tcAlias)
{
    const QStringList aliases = DataTask::aliaslist(tcAlias, cdatasource);
    bool ok = HookCall::askeach(aliases, [&](const QString& a) { return AddBefore(a); });
    if (ok) {
        if (xfrmsetdatastd* fs = formset()) {
            ok = fs->add(tcAlias);
        } else if (formset_) {
            ok = false;
        } else {
            DataSession* s = datasession();
            for (const QString& a : aliases) {
                Cursor* c = s ? s->cursor(a) : nullptr;
                if (!c || !c->append()) {
                    ok = false;
                    break;
                }
                Record rec = c->scatter(true);
                HookCall::run([&] { adddataprepare(a, rec); });
                if (!c->gather(rec)) {
                    ok = false;
                    break;
                }
                ok = refreshform() && ok;
            }
        }
    }
    if (ok)
        ok = HookCall::askeach(aliases, [&](const QString& a) { return addafterbeforesuccess(a); });
    else
        HookCall::runeach(aliases, [&](const QString& a) { addafterbeforefailed(a); });
    return ok;
}

bool xfrmstd::deleteform(const QString& tcAlias, const QString& tcControlExp)
{
    const QStringList aliases = DataTask::aliaslist(tcAlias, cdatasource);
    const QStringList conditions = tcControlExp.isNull() ? QStringList() : DataTask::lines(tcControlExp);
    if (!HookCall::askeach(aliases, [&](const QString& a) { return beforedelete(a); }))
        return false;
    bool ok = true;
    if (xfrmsetdatastd* fs = formset()) {
        ok = fs->deleteform(tcAlias, tcControlExp);
    } else if (formset_) {
        ok = false;
    } else {
        for (int i = 0; i < aliases.size() && ok; ++i)
            ok = datadelete(aliases[i], conditions.value(i));
    }
    if (ok) {
        setlupdated(false);
        for (const QString& a : aliases)
            if (!(ok = HookCall::ask([&] { return afterdelete(a); }) && refreshform()))
                break;
    } else {
        for (const QString& a : aliases) {
            HookCall::run([&] { afterfaildelete(a); });
            refreshform();
        }
    }
    return ok;
}

bool xfrmstd::printform(const QString& tcObrasci)
{
    const QString list = PrintRequest::list(tcObrasci);
    if (!HookCall::ask([&] { return BeforePrint(list); }))
        return false;
    if (xfrmsetdatastd* fs = formset()) {
        QPointer<xfrmstd> self(this);
        fs->printform(list);
        if (!self)
            return true;
    } else if (!formset_) {
        if (PrintRequest::open(this, oPrintObject, datasession(), list) == PrintRequest::Outcome::CallerGone)
            return false;
    }
    HookCall::run([&] { afterprint(list); });
    return true;
}

void xfrmstd::showdatawhenshown()
{
    if (visible())
        Refreshable::refreshtree(this);
    else
        stale_ = true;
}

void xfrmstd::setformenabled(bool on)
{
    // (enabling or disabling every control of a large form costs more than the save
    // that asks for it)
    if (!visible()) {
        enableWhenShown_ = on;
        return;
    }
    enableWhenShown_.reset();
    setEnabled(on);
}

void xfrmstd::aboutToShow()
{
    if (enableWhenShown_) {
        setEnabled(*enableWhenShown_);
        enableWhenShown_.reset();
    }
    if (!stale_)
        return;
    stale_ = false;
    Refreshable::refreshtree(this);
}

bool xfrmstd::refreshform()
{
    setUpdatesEnabled(false);
    const bool ok = HookCall::ask([this] { return BeforeRefresh(); });
    if (ok) {
        stale_ = false;
        readmemogrids();
        Refreshable::refreshtree(this);
        update();
        HookCall::run([this] { AfterRefresh(); });
    }
    setUpdatesEnabled(true);
    return ok;
}

// --- stand-alone data operations --------------------------------------------------

bool xfrmstd::intransaction(const QString& tcAlias, const DataTask::AliasWork& perItem)
{
    DataSession* s = datasession();
    if (!s)
        return false;
    EngineError err;
    const bool ok = DataTask::intransaction(*s, tcAlias, perItem, &err);
    if (ok)
        cleareditedcontrols();
    else
        reporterror(err);
    return ok;
}

bool xfrmstd::datasave(const QString& tcAlias)
{
    return intransaction(tcAlias, [](DataSession& s, const QString& a, EngineError* err) {
        return DataTask::commitalias(s, a, err);
    });
}

bool xfrmstd::datarevert(const QString& tcAlias)
{
    DataSession* s = datasession();
    if (!s)
        return false;
    bool ok = true;
    for (int i = 1; ok; ++i) {
        std::optional<QString> a = DataTask::getitem(tcAlias, i);
        if (!a)
            break;
        if (!a->isEmpty())
            ok = DataTask::revertalias(*s, *a);
    }
    if (ok)
        cleareditedcontrols();
    return ok;
}

bool xfrmstd::datadelete(const QString& tcAlias, const QString& tcControlExp)
{
    return intransaction(tcAlias, [&tcControlExp](DataSession& s, const QString& a, EngineError* err) {
        QList<qint64> deleted;
        return DataTask::markdeleted(s, a, tcControlExp, &deleted, err) && DataTask::commitrecords(s, a, deleted, err);
    });
}

// --- the rest -------------------------------------------------------------------

void xfrmstd::releaselinkedobject()
{
    LinkedObjectHolder::eachinside(this, [](LinkedObjectHolder* h) { HookCall::run([h] { h->releaselinkedobject(); }); });
    for (QPointer<QObject>* slot : {&olinkedobject, &oSearchObject, &oPrintObject})
        if (QObject* o = slot->data())
            Releasable::releaseobject(o);
}

bool xfrmstd::setstartmode()
{
    if (startmode.trimmed().toUpper().startsWith(u"STEALTH")) {
        setvisible(false);
        return true;
    }
    setvisible(true);
    refreshform();
    return true;
}

std::optional<QString> xfrmstd::getitem(const QString& tcList, int tnItem) const
{
    return DataTask::getitem(tcList, tnItem);
}

int xfrmstd::getbuffermode(const QString& tcAlias) const
{
    DataSession* s = datasession();
    return s ? DataTask::getbuffermode(*s, tcAlias) : 0;
}

QString xfrmstd::getallused() const
{
    DataSession* s = datasession();
    return s ? DataTask::getallused(*s) : QString();
}

QWidget* xfrmstd::getactivecontrol() const
{
    if (keyreceiver_ && isAncestorOf(keyreceiver_))
        return keyreceiver_;
    QWidget* f = QApplication::focusWidget();
    return f && f != this && isAncestorOf(f) ? f : nullptr;
}

void xfrmstd::printmanagerclosed(QObject* printManager)
{
    if (!printManager || oPrintObject.data() == printManager)
        oPrintObject.clear();
}

bool xfrmstd::exectask(const QString& tcTaskName, const xParameters& taTaskParam)
{
    (void)taTaskParam;
    return FormTaskDispatcher::dispatch(*this, tcTaskName);
}

} // namespace framework
