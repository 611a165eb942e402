#pragma once
// The environment object `oenv`: it remembers the program's settings when it is
// created, installs the program's own settings and the global error handler, and
// puts the remembered settings back when it is released. It also keeps the UI
// area, the rectangle of the main window within which forms stay.

#include "framework/session/AppSettings.h"

namespace platform {
class DataSession;
}

namespace framework {

class lib;

class env {
public:
    // Works on the given settings (the program's by default); remembers them now.
    explicit env(AppSettings& settings = AppSettings::instance());
    ~env();   // puts the remembered settings back
    env(const env&) = delete;
    env& operator=(const env&) = delete;

    // Remembered settings ("ON"/"OFF" for switches).
    QString cOldCent = QStringLiteral("ON");   // century in dates
    QString cOldDele;                          // deleted rows hidden
    QString cOldEsca;                          // Esc interrupts running code
    QString cOldExac;                          // exact text comparison
    QString cOldExcl;                          // tables opened exclusively
    QString cOldMult;                          // several records locked at once
    QString cOldProc;                          // loaded procedure files, joined by ","
    int cOldRepr = 0;                          // retries of a locked record
    QString cOldSafe;                          // confirmation before overwriting a file
    QString cOldStat;                          // status bar shown
    QString cOldTalk;                          // console echo, as it was when the program started
    QString cOldHelp;                          // help file
    QString cOldReso;                          // resource file
    QString cOldOnEr;                          // name of the error handler installed before

    // The UI area; 0, 0, 0, 0 until the dashboard sets it.
    int nUILeft = 0;
    int nUITop = 0;
    int nUIWidth = 0;
    int nUIHeight = 0;
    // Sets the UI area; forms moved by the user keep their left and top edges inside it.
    void setUIArea(int left, int top, int width, int height);

    void savesets();
    void restoresets();
    // Installs olib's error handler, switches Esc off and sets the program's settings;
    // the data-session part also goes into the default data session when one is given.
    void dosets(const lib& olib, platform::DataSession* defaultSession = nullptr);

    AppSettings& settings() { return settings_; }

    // The program's environment object; null until the program sets it.
    static env* current();
    static void setCurrent(env* e);

private:
    AppSettings& settings_;
    QStringList oldProc_;
    ErrorHandler oldOnEr_;
};

} // namespace framework
