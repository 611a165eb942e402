#include "framework/session/AppSettings.h"

namespace framework {

AppSettings::AppSettings()
{
    // The platform's defaults, before the program sets its own.
    session.point = u'.';
    session.separator = u',';
    session.dateMark = u'/';
    session.century = false;
    session.deletedHidden = false;
    session.exact = false;
    session.exclusive = true;
    session.multiLocks = false;
    session.talk = true;
    session.safety = true;
    session.lockRetries = 0;
}

AppSettings& AppSettings::instance()
{
    static AppSettings settings;
    return settings;
}

bool AppSettings::raise(const AppError& error)
{
    const ErrorHandler h = instance().onError;   // a handler may replace itself
    return !h.isEmpty() && h.handle(error);
}

} // namespace framework
