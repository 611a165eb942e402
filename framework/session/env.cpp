/*
 * Takes a snapshot of the program's settings when created and writes it back when destroyed;
 * dosets changes the live settings in between. Switches are remembered as "ON" or "OFF" text. The
 * procedure list and the error handler are also kept as real values, because their text forms are
 * not used to restore them.
 */
#include "framework/session/env.h"

#include "framework/forms/FrameworkContext.h"
#include "framework/session/lib.h"
#include "platform/db/DataSession.h"

#include <QFileInfo>
#include <QMdiArea>   // FrameworkContext.h keeps a QPointer to it

namespace framework {

namespace {

env* installed = nullptr;

QString onOff(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

bool isOn(const QString& s)
{
    // Anything other than "ON", including an empty string, counts as off; case and surrounding
    // blanks do not matter, so " on " is on.
    return s.trimmed().compare(u"ON", Qt::CaseInsensitive) == 0;
}

} // namespace

env::env(AppSettings& settings) : settings_(settings)
{
    // The snapshot must be taken before dosets runs. A later call of savesets replaces it, and the
    // destructor then restores that later state.
    savesets();
}

env::~env()
{
    restoresets();
    if (installed == this)
        installed = nullptr;
}

env* env::current()
{
    return installed;
}

void env::setCurrent(env* e)
{
    installed = e;
}

void env::setUIArea(int left, int top, int width, int height)
{
    nUILeft = left;
    nUITop = top;
    nUIWidth = width;
    nUIHeight = height;
    // Only the left and top edges go to the shared context; width and height stay in this object.
    FrameworkContext::instance().setUiArea(left, top);
}

void env::savesets()
{
    const platform::SessionSettings& s = settings_.session;
    cOldCent = onOff(s.century);
    cOldDele = onOff(s.deletedHidden);
    cOldEsca = onOff(settings_.escapeInterrupts);
    cOldExac = onOff(s.exact);
    cOldExcl = onOff(s.exclusive);
    cOldMult = onOff(s.multiLocks);
    oldProc_ = settings_.procedureFiles;
    cOldProc = oldProc_.join(u',');
    cOldRepr = s.lockRetries;
    cOldSafe = onOff(s.safety);
    cOldStat = onOff(settings_.statusBar);
    // A recorded start value wins over the present switch, which may have changed since the
    // program started.
    cOldTalk = settings_.gcoldtalk.isEmpty() ? onOff(s.talk) : settings_.gcoldtalk;
    cOldHelp = settings_.helpFile;
    cOldReso = settings_.resourceFile;
    oldOnEr_ = settings_.onError;
    // A handler without a name or without a function is remembered as an empty name, and
    // restoresets then leaves the current handler installed.
    cOldOnEr = oldOnEr_.isEmpty() ? QString() : oldOnEr_.name;
}

void env::restoresets()
{
    platform::SessionSettings& s = settings_.session;
    s.century = isOn(cOldCent);
    s.deletedHidden = isOn(cOldDele);
    settings_.escapeInterrupts = isOn(cOldEsca);
    s.exact = isOn(cOldExac);
    s.exclusive = isOn(cOldExcl);
    s.multiLocks = isOn(cOldMult);
    settings_.procedureFiles = oldProc_;
    s.lockRetries = cOldRepr;
    s.safety = isOn(cOldSafe);
    settings_.statusBar = isOn(cOldStat);
    // A remembered file that no longer exists is not put back; the current one stays in use.
    if (!cOldHelp.isEmpty() && QFileInfo::exists(cOldHelp))
        settings_.helpFile = cOldHelp;
    // The resource file is also left alone when it has not changed, which spares the check on
    // disk.
    if (!cOldReso.isEmpty() && cOldReso != settings_.resourceFile && QFileInfo::exists(cOldReso))
        settings_.resourceFile = cOldReso;
    if (!cOldOnEr.isEmpty())
        settings_.onError = oldOnEr_;
    s.talk = isOn(cOldTalk);
}

void env::dosets(const lib& olib, platform::DataSession* defaultSession)
{
    settings_.onError = olib.userErrorHandler();
    settings_.escapeInterrupts = false;
    settings_.escapeAction.clear();

    platform::SessionSettings& s = settings_.session;
    settings_.systemFormats = false;
    s.century = true;
    settings_.clock = true;
    s.deletedHidden = true;
    s.exact = false;
    s.exclusive = false;
    s.multiLocks = true;
    s.lockRetries = 5;
    s.safety = false;
    // With these marks, 1234.5 is written as 1.234,5 when digits are grouped.
    s.point = u',';
    s.separator = u'.';
    s.dateMark = u'.';

    if (defaultSession) {
        // The assignment below replaces the session's whole settings, including the name of its
        // current database. That name is saved first and put back afterwards, so the session keeps
        // its own database.
        const QString database = defaultSession->settings().database;
        defaultSession->settings() = s;
        defaultSession->settings().database = database;
    }
}

} // namespace framework
