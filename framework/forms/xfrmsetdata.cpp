/*
 * Ties a group of forms to one data session, either its own or the application's shared one. Forms
 * enter through addform, normally from createforms, which ensureforms runs once. The lists hold
 * guarded pointers, so a form destroyed elsewhere turns null and is skipped by the lookups.
 */
#include "framework/forms/xfrmsetdata.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/forms/xfrmstd.h"
#include "platform/db/Database.h"

#include <QMdiSubWindow>

namespace framework {

xfrmsetdata::xfrmsetdata(platform::Database* db, QObject* parent) : QObject(parent)
{
    if (!db)
        db = FrameworkContext::instance().database();
    if (db)
        session_ = std::make_unique<platform::DataSession>(*db, platform::SessionSettings::setBlock(true));
}

xfrmsetdata::xfrmsetdata(SharedSession, QObject* parent) : QObject(parent)
{
    shared_ = FrameworkContext::instance().defaultSession();
    if (shared_) {
        // the SET block; the retries of the application's own settings stay
        platform::SessionSettings set = platform::SessionSettings::setBlock(true);
        // Settings belong to the session, so the change reaches everyone working in it; only the
        // retry count is carried over.
        set.lockRetries = shared_->settings().lockRetries;
        shared_->settings() = set;
    }
}

xfrmsetdata::~xfrmsetdata()
{
    // Forms still alive go now; they must not outlive the data session they show.
    for (const QPointer<xfrmstd>& f : forms_) {
        if (!f)
            continue;
        // Deleted at once, not later: session_ is destroyed right after this body. The subwindow
        // takes its form with it.
        if (QMdiSubWindow* sw = f->subwindow())
            delete sw;
        else
            delete f.data();
    }
}

xfrmstd* xfrmsetdata::frmBrowse() const
{
    return frmBrowse_.data();
}

xfrmstd* xfrmsetdata::frmData() const
{
    return frmData_.data();
}

QList<xfrmstd*> xfrmsetdata::forms() const
{
    QList<xfrmstd*> out;
    for (const QPointer<xfrmstd>& f : forms_)
        if (f)
            out << f.data();
    return out;
}

xfrmstd* xfrmsetdata::form(const QString& name) const
{
    for (const QPointer<xfrmstd>& f : forms_)
        if (f && f->objectName().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return f.data();
    return nullptr;
}

void xfrmsetdata::createforms()
{
    addform(new xfrmstd, QStringLiteral("frmBrowse"));
    addform(new xfrmstd, QStringLiteral("frmData"));
}

xfrmstd* xfrmsetdata::addform(xfrmstd* form, const QString& name)
{
    if (!form)
        return nullptr;
    form->setObjectName(name);
    form->attachtoformset(this);
    forms_.append(form);
    if (name.compare(u"frmBrowse", Qt::CaseInsensitive) == 0)
        frmBrowse_ = form;
    else if (name.compare(u"frmData", Qt::CaseInsensitive) == 0) {
        frmData_ = form;
        form->resizechild = false;
    }
    return form;
}

bool xfrmsetdata::ensureforms()
{
    if (!formsCreated_) {
        // Set before the call, so a createforms that comes back here does not build the forms
        // twice. It is never reset: once the forms are gone the result is false and none are made
        // anew.
        formsCreated_ = true;
        createforms();
    }
    return !forms().isEmpty();
}

void xfrmsetdata::destroyforms()
{
    // Only schedules the deletion; the entries stay in the list and turn null when the forms go.
    for (const QPointer<xfrmstd>& f : forms_)
        if (f)
            f->destroywindow();
}

} // namespace framework
