/*
 * Holds the process-wide state of the forms in one instance, created on first use. The default
 * data session is built from the current database when first asked for, and activeForm() answers
 * from the MDI area or, without one, from the form last passed to noteShown().
 */
#include "framework/forms/FrameworkContext.h"

#include "framework/forms/xfrm.h"
#include "platform/db/DataSession.h"
#include "platform/db/Database.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace framework {

FrameworkContext::FrameworkContext() = default;
// Defined here because the unique_ptr needs the complete DataSession type to delete it, and the
// header only declares it.
FrameworkContext::~FrameworkContext() = default;

FrameworkContext& FrameworkContext::instance()
{
    static FrameworkContext ctx;
    return ctx;
}

void FrameworkContext::setDatabase(platform::Database* db)
{
    if (db == database_)
        return;
    // The session was built on the old database, so it goes before the pointer changes.
    defaultSession_.reset();
    database_ = db;
}

platform::DataSession* FrameworkContext::defaultSession()
{
    if (!database_)
        return nullptr;
    if (!defaultSession_)
        defaultSession_ = std::make_unique<platform::DataSession>(*database_);
    return defaultSession_.get();
}

QMdiArea* FrameworkContext::mdiArea() const
{
    return mdiArea_.data();
}

void FrameworkContext::setMdiArea(QMdiArea* area)
{
    mdiArea_ = area;
}

xfrm* FrameworkContext::activeForm() const
{
    // With an MDI area the last shown form is not consulted, even when no subwindow is active.
    if (mdiArea_) {
        QMdiSubWindow* sw = mdiArea_->activeSubWindow();
        return xfrm::formin(sw);
    }
    auto* f = qobject_cast<xfrm*>(lastShown_.data());
    return f && f->visible() ? f : nullptr;
}

void FrameworkContext::noteShown(xfrm* form)
{
    lastShown_ = form;
}

} // namespace framework
