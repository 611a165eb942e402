#pragma once
// The program's run from start to end: the global objects, the database, the
// login, the session objects and settings profile, the program's settings and
// message box, the main window with its caption and dashboard, printing, the
// event loop and the shutdown. Each step is recorded by name in steps(), in the
// order run. Three ways out: no user after the login (ends at once, status 0),
// a failure before the event loop (a message, status 1) and the normal end when
// the main window is closed (the shutdown steps, status 0).

#include "framework/messages/MessageBoxSink.h"
#include "platform/db/Database.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QTranslator;

namespace framework {
class UserProfile;
class app;
class env;
class lib;
}

namespace shell {

class MainWindow;
class frmLogin;

class Startup {
public:
    struct VersionInfo {
        QString productName;
        QString fileVersion;
    };

    struct Options {
        QString workingDir;                                    // the database "data" under it
        QString resourcesDir;                                  // dashboard.xml, reports/, images/
        std::optional<platform::ConnectionConfig> connection;  // another database than the working folder's
        std::optional<QString> networkIdentity;                // the operating system's when not given
        std::optional<VersionInfo> version = buildVersion();   // nullopt: none can be read
        framework::MessageSink* sink = nullptr;                // the program's message box when null
        // Shows a modal dialog and returns when it is closed; exec() when empty.
        std::function<void(QDialog&)> runDialog;
        // Asks where dashboard.xml is when the resources folder has none; "" when
        // the user gives up. A file dialog when empty.
        std::function<QString()> locateDashboard;
        // Runs once the event loop has started, with the shown main window.
        std::function<void(MainWindow&)> whileRunning;
        // Registers the form sets of every layer, in layer order; the framework's and
        // the shell's alone when empty.
        std::function<void()> registerFormSets;
    };

    // The program's icon, in the resources' images folder.
    static constexpr const char* IconFile = "spedicija.png";

    static constexpr int ExitOk = 0;
    static constexpr int ExitFailure = 1;

    // The product name and version of the build.
    static std::optional<VersionInfo> buildVersion();
    // The folder "resources" next to the executable when there is one, else the fallback.
    static QString resourcesFolder(const QString& executableDir, const QString& fallback);
    // The main window's caption for the user (names trimmed).
    static QString caption(const VersionInfo& version, const QString& ime, const QString& prezime);

    explicit Startup(Options options);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // Runs the program; its exit status.
    int run();

    const QStringList& steps() const { return steps_; }
    // Null before the window step and after the shutdown.
    MainWindow* mainWindow() const { return window_.get(); }

private:
    // The login dialog is made and shown before anything else; a thread of its own
    // reads the dialog's picture meanwhile and, once the dialog has been painted,
    // opens the database (writes its configuration rows, looks for the first user).
    // The database is used only after finishOpening(), which the dialog's check of
    // what is typed waits for, and which the event loop runs once the thread is done.
    struct Opening;
    static constexpr int NeedsFirstUser = 2;   // the login dialog's result: make the first user first
    void startOpening();
    void letOpen();                            // the thread may open the database now
    void finishOpening();
    bool ensureOpened();                       // false when the opening failed (told already)
    void databaseReady();
    bool readyForCheck(frmLogin& dialog);
    bool login();
    void attachSession();
    void setCaption();
    bool buildDashboard();
    void runLoop();
    void shutdown();
    void tearDown();
    // Qt's Croatian translation and the program's icon.
    void installLook();
    int fail(const QString& message);
    void showDialog(QDialog& dialog);
    void step(const QString& name) { steps_.append(name); }

    Options options_;
    framework::MessageBoxSink ownSink_;
    framework::MessageSink* sink_;
    QStringList steps_;
    std::unique_ptr<framework::lib> olib_;
    std::unique_ptr<framework::env> oenv_;
    std::unique_ptr<framework::app> oapp_;
    std::unique_ptr<framework::UserProfile> profile_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<QObject> context_;        // the thread's word reaches the event loop through it
    std::unique_ptr<Opening> opening_;
    bool openFailed_ = false;
    std::unique_ptr<frmLogin> loginDialog_;   // made while the database opens
    frmLogin* shownLogin_ = nullptr;
    bool firstUser_ = false;                  // operateri held no user at the opening
    QString usersError_;
    bool loginFailed_ = false;
    QString loginError_;
};

} // namespace shell
