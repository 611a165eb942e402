#pragma once
// The settings of the program as a whole: those its default data session works
// under, the handling of Esc, the status bar, the loaded procedure files, the help
// and resource files and the global error handler. They start as the platform's
// defaults; the environment object sets the program's own and puts the old ones
// back at the end.

#include "framework/session/ErrorHandler.h"
#include "platform/db/SessionSettings.h"

#include <QStringList>

namespace framework {

struct AppSettings {
    AppSettings();

    platform::SessionSettings session;   // century, deleted rows, exact, locks, retries, safety, echo, formats
    bool systemFormats = true;           // the operating system's regional formats are used
    bool escapeInterrupts = true;        // Esc interrupts running code
    QString escapeAction;                // what a press of Esc runs while code runs (empty: nothing)
    bool statusBar = true;
    bool clock = false;                  // the clock in the status bar
    QStringList procedureFiles;          // in the order loaded
    QString helpFile;
    QString resourceFile;
    ErrorHandler onError;                // the global error handler
    QString gcoldtalk;                   // console echo ("ON"/"OFF") as it was when the program started

    // The program's settings.
    static AppSettings& instance();
    // Hands an error to the global error handler of the program's settings: true when
    // a handler took it and execution goes on, false when none is installed.
    static bool raise(const AppError& error);
};

} // namespace framework
