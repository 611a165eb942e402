/*
 * Holds the application's state and steers its run. readini splits the network identity into
 * workstation and user, choosesect takes over the database, login lets the dialog fill in the
 * user, and attachSessionObjects builds the row objects from those results, so it has to follow
 * them. The row objects are released before the owned database is replaced or destroyed.
 */
#include "framework/session/app.h"

#include "framework/procs/TextUtil.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace framework {

namespace {

// Not owned; the destructor clears it when the object being destroyed is the installed one.
app* installed = nullptr;

QString networkUserName()
{
#ifdef Q_OS_UNIX
    // Looks up the effective user id; an id without a passwd entry gives an empty name.
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString();
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

} // namespace

app::app()
{
    lCanGoOn = true;
    // The default loop does nothing when no Qt application object exists; setEventLoop replaces
    // it.
    eventLoop_ = [] {
        if (QCoreApplication::instance())
            QCoreApplication::exec();
    };
}

app::~app()
{
    // The session objects close their data sessions before the database goes.
    device.reset();
    company.reset();
    ou.reset();
    user.reset();
    Dashboard.reset();
    db_.reset();
    if (installed == this)
        installed = nullptr;
}

app* app::current()
{
    return installed;
}

void app::setCurrent(app* a)
{
    installed = a;
}

QString app::networkIdentity()
{
    const QString host = QSysInfo::machineHostName();
    // Without a host name the user name is dropped as well, and readini then falls back to "LOCAL"
    // with no user.
    if (host.isEmpty())
        return QString();
    return host + u'#' + networkUserName();
}

void app::readini()
{
    readini(networkIdentity());
}

void app::readini(const QString& identity)
{
    cLocalMachineID.clear();
    cCurrentUserID.clear();
    cCurrentUserName.clear();
    const qsizetype hash = identity.indexOf(u'#');
    // "PC7#ana" gives the machine name "PC7" and the user "ana". "PC7" alone keeps "PC7" as the
    // machine name, but the workstation id becomes "LOCAL" and the user stays empty.
    machineName_ = hash < 0 ? identity : identity.left(hash);
    if (hash >= 0) {
        cLocalMachineID = TextUtil::trimBlanks(identity.left(hash));
        cCurrentUserID = TextUtil::trimBlanks(identity.mid(hash + 1));
    } else {
        cLocalMachineID = QStringLiteral("LOCAL");
    }
}

bool app::choosesect(const QString& workingDir, const platform::Catalog& catalog, platform::EngineError* error)
{
    return choosesect(platform::ConnectionConfig::fromEnvironment(workingDir), catalog, error);
}

bool app::choosesect(const platform::ConnectionConfig& config, const platform::Catalog& catalog,
                     platform::EngineError* error)
{
    return choosesect(platform::Database::open(config, catalog, error));
}

bool app::choosesect(std::unique_ptr<platform::Database> opened)
{
    gcdbcpath = QStringLiteral("data/");
    // These objects hold sessions on the old database, so they go before the assignment below
    // destroys it. This happens for a null argument too: after a failed opening there is no
    // database at all.
    device.reset();
    company.reset();
    ou.reset();
    user.reset();
    db_ = std::move(opened);
    return db_ != nullptr;
}

void app::login()
{
    const bool ok = loginDialog_ && loginDialog_(*this);
    if (!ok)
        lCanGoOn = false;
}

void app::attachSessionObjects(platform::Database& db, UserProfile* profile)
{
    user = std::make_unique<UserAttr>(db, cCurrentUserID);
    // The user comes first because its loaded row supplies the branch id; a user without a row
    // gives a blank id and so a blank branch.
    ou = std::make_unique<Poslovnice>(db, user->text(u"posl_id"));
    company = std::make_unique<Company>(db, QString());
    device = std::make_unique<Devices>(db, machineName_);
    oUsrSettings = profile;
}

void app::it()
{
    if (lCanGoOn && eventLoop_)
        eventLoop_();
    if (menuRelease_)
        menuRelease_();
}

} // namespace framework
