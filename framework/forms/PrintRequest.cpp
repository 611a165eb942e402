/*
 * Opens the print manager for a caller, or brings back the one its slot still holds. A new one
 * comes from the factory in the context and counts as opened only when it has put itself in the
 * slot, which is how the next call finds it again.
 */
#include "framework/forms/PrintRequest.h"

#include "framework/core/Releasable.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"

using platform::Value;

namespace framework {

QString PrintRequest::list(const QString& tcObrasci)
{
    return tcObrasci.trimmed().isEmpty() ? QStringLiteral("DEFAULT") : tcObrasci;
}

CtrlArray PrintRequest::make(QObject* caller, const QString& list)
{
    CtrlArray request = CtrlArray::make(20);
    request.fill(QStringLiteral("Caller_ID"), Value(), caller);
    request.fill(QStringLiteral("StartMode"), Value(QStringLiteral("VISIBLE")));
    request.fill(QStringLiteral("cLinkMode"), Value(QStringLiteral("Print")));
    request.fill(QStringLiteral("cObrasci"), Value(list));
    return request;
}

PrintRequest::Outcome PrintRequest::open(QObject* caller, QPointer<QObject>& slot, platform::DataSession* session,
                                         const QString& list)
{
    // On this path no request is built: the caller and list of this call are not passed on.
    if (auto* pm = qobject_cast<xfrmstd*>(slot.data())) {
        pm->startmode = QStringLiteral("VISIBLE");
        pm->setstartmode();
        pm->refreshform();
        return Outcome::Shown;
    }
    FrameworkContext& ctx = FrameworkContext::instance();
    if (!ctx.printManagerFactory() || !session) {
        ctx.sink()->messageBox(QStringLiteral("Ispis još nije dostupan."), MessageSink::IconInformation);
        return Outcome::Refused;
    }
    CtrlArray request = make(caller, list);
    QPointer<QObject> self(caller);
    QObject* pm = nullptr;
    try {
        // An exception from the factory is handled like a factory that returned nothing.
        pm = ctx.printManagerFactory()(request, *session);
    } catch (...) {
        pm = nullptr;
    }
    // Opening may have destroyed the caller, and the slot may be part of it, so this is checked
    // before the slot is read.
    if (!self)
        return Outcome::CallerGone;
    if (!pm || slot.data() != pm) {
        // It did not register itself: it is not kept.
        Releasable::releaseobject(pm);
        return Outcome::Refused;
    }
    return Outcome::Opened;
}

} // namespace framework
