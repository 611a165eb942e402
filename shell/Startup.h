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

    static constexpr int ExitOk = 0;
    // The program's icon, in the resources' images folder.
    static constexpr const char* IconFile = "spedicija.png";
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
    bool openDatabase();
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
    bool loginFailed_ = false;
    QString loginError_;
};

} // namespace shell
