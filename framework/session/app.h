#pragma once
// The application object `oapp`: the identity of the logged-in user, the
// workstation id, the session objects of the user, branch, company and workstation,
// the settings profile and the dashboard; it opens the database, runs the login
// and the event loop. The login dialog, the event loop and the menus belong to the
// shell, which hands them in as functions.

#include "framework/session/Company.h"
#include "framework/session/Devices.h"
#include "framework/session/Poslovnice.h"
#include "framework/session/UserAttr.h"

#include <QObject>
#include <functional>
#include <memory>

namespace platform {
class Catalog;
class Database;
struct ConnectionConfig;
struct EngineError;
}

namespace framework {

class UserProfile;

class app {
public:
    // The login dialog: fills the user's identity into the object; false reports a failure.
    using LoginDialog = std::function<bool(app&)>;
    // Runs the event loop until it is ended.
    using EventLoop = std::function<void()>;
    // Releases the program's menu bars and puts back the main window's default one.
    using MenuRelease = std::function<void()>;

    app();
    ~app();
    app(const app&) = delete;
    app& operator=(const app&) = delete;

    bool lCanGoOn = true;
    QString cLocalMachineID;         // the workstation id: the machine name, or "LOCAL"
    QString cCurrentUserID;          // the logged-in user's oper_id as stored; empty: nobody
    QString cCurrentUserName;        // ime and prezime, trimmed, joined by a blank
    QString cCurrentUserTel;
    QString cCurrentUserFax;
    QString cCurrentUserGsm;
    QString cCurrentUserEmail;
    QString cCurrentUserGroupId;
    QString cCurrentUserProfileID;
    QString cPermLevel;
    QString gcdbcpath;               // the folder of the database, set by choosesect

    UserProfile* oUsrSettings = nullptr;   // the settings profile, built and owned by the caller
    std::unique_ptr<UserAttr> user;
    std::unique_ptr<Poslovnice> ou;
    std::unique_ptr<Company> company;
    std::unique_ptr<Devices> device;
    std::unique_ptr<QObject> Dashboard;    // made by the dashboard loader

    // The network identity that the operating system reports: the machine name and the
    // user name joined by "#"; empty when the machine has no name.
    static QString networkIdentity();
    // The workstation id and the network user from the network identity. The user
    // name lands in cCurrentUserID, which start-up clears again before the login.
    void readini();
    void readini(const QString& identity);
    // The machine name as read by readini: the identity up to its first "#", untrimmed
    // (the whole identity when it holds no "#").
    QString machineName() const { return machineName_; }

    // Opens the database "data" under the working folder (or the server the
    // environment names) with the schema of the catalogue; the object keeps it open.
    bool choosesect(const QString& workingDir, const platform::Catalog& catalog, platform::EngineError* error);
    // The same on the database that the configuration names.
    bool choosesect(const platform::ConnectionConfig& config, const platform::Catalog& catalog,
                    platform::EngineError* error);
    // The same with a database opened already (elsewhere, e.g. beside the login dialog).
    bool choosesect(std::unique_ptr<platform::Database> opened);
    platform::Database* database() const { return db_.get(); }

    void setLoginDialog(LoginDialog dialog) { loginDialog_ = std::move(dialog); }
    // Shows the login dialog and waits until it closes; a failure (or no dialog)
    // clears lCanGoOn. Whether somebody logged in is read from cCurrentUserID.
    void login();

    // Attaches the session objects in this order: user (cCurrentUserID), ou (the user's
    // posl_id), company, device (machineName()); and the settings profile the caller
    // has made and loaded.
    void attachSessionObjects(platform::Database& db, UserProfile* profile);

    void setEventLoop(EventLoop loop) { eventLoop_ = std::move(loop); }
    void setMenuRelease(MenuRelease release) { menuRelease_ = std::move(release); }
    // Runs the event loop when lCanGoOn is true; then, in both cases, releases the menus.
    void it();

    // The program's application object; null until the program sets it.
    static app* current();
    static void setCurrent(app* a);

private:
    std::unique_ptr<platform::Database> db_;   // outlives the session objects below it
    QString machineName_;
    LoginDialog loginDialog_;
    EventLoop eventLoop_;
    MenuRelease menuRelease_;
};

} // namespace framework
