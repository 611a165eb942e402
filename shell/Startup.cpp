#include "shell/Startup.h"

#include "framework/session/AppSettings.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/session/UserProfile.h"
#include "framework/session/app.h"
#include "framework/session/env.h"
#include "framework/session/lib.h"
#include "framework/procs/TextUtil.h"
#include "platform/db/ConfigRows.h"
#include "platform/db/EngineLog.h"
#include "shell/ShellFormSets.h"
#include "framework/lookup/FrameworkFormSets.h"
#include "shell/DashboardLoader.h"
#include "shell/FirstUserDialog.h"
#include "shell/MainWindow.h"
#include "shell/PrintSetup.h"
#include "shell/frmLogin.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace shell {

namespace {

QString onOff(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// Deletes what deleteLater left, so that no data session outlives its database.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

std::optional<Startup::VersionInfo> Startup::buildVersion()
{
    const VersionInfo v{QStringLiteral(APP_NAME), QStringLiteral(APP_VERSION)};
    if (v.productName.isEmpty() || v.fileVersion.isEmpty())
        return std::nullopt;
    return v;
}

QString Startup::resourcesFolder(const QString& executableDir, const QString& fallback)
{
    const QFileInfo next(QDir(executableDir), QStringLiteral("resources"));
    return next.isDir() ? next.absoluteFilePath() : fallback;
}

QString Startup::caption(const VersionInfo& version, const QString& ime, const QString& prezime)
{
    return version.productName + QStringLiteral(" Verzija: ") + version.fileVersion
           + QStringLiteral(" Trenutni korisnik: ") + framework::TextUtil::trimBlanks(ime) + u' '
           + framework::TextUtil::trimBlanks(prezime);
}

Startup::Startup(Options options) : options_(std::move(options)), sink_(options_.sink ? options_.sink : &ownSink_)
{
    if (options_.workingDir.isEmpty())
        options_.workingDir = QDir::currentPath();
    if (options_.resourcesDir.isEmpty())
        options_.resourcesDir = options_.workingDir;
    platform::EngineLog::setFile(QDir(options_.workingDir).filePath(QStringLiteral("log/baza.log")));
}

Startup::~Startup()
{
    tearDown();
    if (platform::EngineLog::file() == QDir(options_.workingDir).filePath(QStringLiteral("log/baza.log")))
        platform::EngineLog::setFile(QString());
}

int Startup::run()
{
    // Nothing but the main window's close ends the event loop.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    struct Restore {
        bool value;
        ~Restore() { QApplication::setQuitOnLastWindowClosed(value); }
    } restore{quitOnClose};

    framework::AppSettings& settings = framework::AppSettings::instance();
    // Nothing left over from an earlier run; console echo remembered and off.
    tearDown();
    installLook();
    settings.gcoldtalk = onOff(settings.session.talk);
    settings.session.talk = false;
    step(QStringLiteral("prepare"));

    olib_ = std::make_unique<framework::lib>();
    step(QStringLiteral("olib"));
    oenv_ = std::make_unique<framework::env>(settings);
    framework::env::setCurrent(oenv_.get());
    step(QStringLiteral("oenv"));
    oapp_ = std::make_unique<framework::app>();
    framework::app::setCurrent(oapp_.get());
    step(QStringLiteral("oapp"));

    for (const char* file : {"funkcije", "datafunc", "objfunc", "nonvisualclass", "spednonvisualclasses"})
        settings.procedureFiles.append(QString::fromLatin1(file));
    step(QStringLiteral("procedures"));

    if (options_.networkIdentity)
        oapp_->readini(*options_.networkIdentity);
    else
        oapp_->readini();
    step(QStringLiteral("readini"));

    settings.session.exclusive = false;
    settings.session.point = u',';
    settings.session.separator = u'.';
    step(QStringLiteral("sets"));

    if (!openDatabase())
        return ExitFailure;

    oapp_->cCurrentUserID.clear();
    oapp_->setLoginDialog([this](framework::app&) { return login(); });
    oapp_->login();
    step(QStringLiteral("login"));
    if (!oapp_->lCanGoOn)
        return fail(QStringLiteral("Prijava u program nije moguća: ") + loginError_);
    if (framework::TextUtil::trimBlanks(oapp_->cCurrentUserID).isEmpty()) {
        step(QStringLiteral("no user"));
        return ExitOk;
    }

    attachSession();

    oenv_->dosets(*olib_, framework::FrameworkContext::instance().defaultSession());
    step(QStringLiteral("dosets"));
    framework::MessageSink::setCurrent(sink_);
    framework::FrameworkContext::instance().setSink(sink_);
    step(QStringLiteral("sink"));

    setCaption();
    if (!buildDashboard())
        return ExitFailure;
    PrintSetup::install(options_.resourcesDir, oapp_->cLocalMachineID);
    step(QStringLiteral("print setup"));

    runLoop();
    shutdown();
    return ExitOk;
}

bool Startup::openDatabase()
{
    QString err;
    const platform::Catalog catalog = platform::Catalog::loadFolder(QStringLiteral(":/data/tables"), &err);
    if (!err.isEmpty()) {
        fail(QStringLiteral("Opis tablica baze podataka nije ispravan: ") + err);
        return false;
    }
    platform::EngineError e;
    const bool opened = options_.connection ? oapp_->choosesect(*options_.connection, catalog, &e)
                                            : oapp_->choosesect(options_.workingDir, catalog, &e);
    step(QStringLiteral("choosesect"));
    if (!opened) {
        fail(e.code == platform::EngineError::Code::Damaged ? e.message
                                                             : QStringLiteral("Baza podataka se ne može otvoriti: ") + e.message);
        return false;
    }
    // a large file is checked while the program runs; damage found then is told at once
    oapp_->database()->setDamageNotice([this](const QString& message) {
        sink_->messageBox(message, framework::MessageSink::IconStop, QStringLiteral(APP_NAME));
    });
    if (platform::ConfigRows::apply(*oapp_->database(), QStringLiteral(":/data/rows"), &err) < 0) {
        fail(QStringLiteral("Konfiguracijski zapisi nisu upisani u bazu podataka: ") + err);
        return false;
    }
    step(QStringLiteral("config rows"));
    framework::FrameworkContext::instance().setDatabase(oapp_->database());
    return true;
}

bool Startup::login()
{
    platform::Database& db = *oapp_->database();
    QString err;
    if (FirstUserDialog::needed(db, &err)) {
        step(QStringLiteral("first user"));
        FirstUserDialog first(db, sink_);
        showDialog(first);
        if (first.result() != QDialog::Accepted)
            return true;   // nobody logs in
    } else if (!err.isEmpty()) {
        loginError_ = err;
        return false;
    }
    frmLogin dialog(*oapp_, db, QDir(options_.resourcesDir).filePath(QStringLiteral("images")), sink_);
    if (!dialog.isOpen()) {
        loginError_ = dialog.openError();
        return false;
    }
    showDialog(dialog);
    return true;
}

void Startup::attachSession()
{
    platform::Database& db = *oapp_->database();
    oapp_->attachSessionObjects(db, nullptr);
    step(QStringLiteral("session objects"));
    profile_ = std::make_unique<framework::UserProfile>(db);
    profile_->setProfileId(oapp_->cCurrentUserProfileID);
    profile_->LoadProfile();
    oapp_->oUsrSettings = profile_.get();
    framework::FrameworkContext::instance().setProfileStore(profile_.get());
    step(QStringLiteral("profile"));
}

void Startup::setCaption()
{
    window_ = std::make_unique<MainWindow>();
    if (options_.version)
        window_->setWindowTitle(caption(*options_.version, oapp_->user->text(u"ime"), oapp_->user->text(u"prezime")));
    step(QStringLiteral("caption"));
}

bool Startup::buildDashboard()
{
    if (options_.registerFormSets) {
        options_.registerFormSets();
    } else {
        framework::FrameworkFormSets::registerAll();
        ShellFormSets::registerAll();
    }
    step(QStringLiteral("form sets"));

    QString path = DashboardLoader::locate({options_.resourcesDir, options_.workingDir});
    if (path.isEmpty()) {
        path = options_.locateDashboard
                   ? options_.locateDashboard()
                   : QFileDialog::getOpenFileName(nullptr, QStringLiteral("Gdje je datoteka dashboard.xml?"),
                                                  options_.workingDir, QStringLiteral("dashboard.xml"));
        if (path.isEmpty()) {
            fail(QStringLiteral("Datoteka dashboard.xml nije pronađena."));
            return false;
        }
    }
    DashboardModel model;
    QString fatal;
    if (!DashboardLoader::readFile(path, model, &fatal)) {
        fail(fatal);
        return false;
    }
    if (model.hasDashboard)
        oapp_->Dashboard = std::make_unique<QObject>();
    window_->build(model, QDir(options_.resourcesDir).filePath(QStringLiteral("images")), oapp_->Dashboard.get());
    window_->showLines(model.messages);
    window_->showClock(framework::AppSettings::instance().clock);
    oenv_->setUIArea(0, 0, window_->width(), window_->height());
    step(QStringLiteral("dashboard"));
    return true;
}

void Startup::runLoop()
{
    oapp_->setEventLoop([this] {
        QEventLoop loop;
        QObject::connect(window_.get(), &MainWindow::closed, &loop, &QEventLoop::quit);
        window_->showremembered();
        if (options_.whileRunning)
            QTimer::singleShot(0, window_.get(), [this] { options_.whileRunning(*window_); });
        loop.exec();
    });
    oapp_->setMenuRelease([this] { window_->releaseMenus(); });
    step(QStringLiteral("it"));
    oapp_->it();
}

void Startup::shutdown()
{
    framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
    window_->releaseForms();
    flushDeletes();
    oapp_->Dashboard.reset();
    window_.reset();
    ctx.setPrintManagerFactory({});
    ctx.setSink(nullptr);
    framework::MessageSink::setCurrent(nullptr);
    ctx.setProfileStore(nullptr);
    oapp_->oUsrSettings = nullptr;
    profile_.reset();
    ctx.setDatabase(nullptr);
    step(QStringLiteral("release"));

    framework::AppSettings& settings = framework::AppSettings::instance();
    settings.session.talk = settings.gcoldtalk.compare(u"ON", Qt::CaseInsensitive) == 0;
    step(QStringLiteral("talk"));

    oapp_.reset();
    oenv_.reset();   // puts the remembered settings back
    olib_.reset();
    step(QStringLiteral("globals"));
}

void Startup::installLook()
{
    // Qt's own dialogs and tool tips (the print preview's among them) in Croatian
    if (!translator_) {
        auto t = std::make_unique<QTranslator>();
        if (t->load(QLocale(QLocale::Croatian, QLocale::Croatia), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))
            && QCoreApplication::installTranslator(t.get()))
            translator_ = std::move(t);
    }
    // every window and subwindow carries the program's icon
    const QIcon icon(QDir(options_.resourcesDir).filePath(QStringLiteral("images/") + QString::fromLatin1(IconFile)));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);
}

void Startup::tearDown()
{
    framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
    if (window_)
        window_->releaseForms();
    flushDeletes();
    if (oapp_)
        oapp_->Dashboard.reset();
    window_.reset();
    if (ctx.sink() == sink_)
        ctx.setSink(nullptr);
    if (framework::MessageSink::current() == sink_)
        framework::MessageSink::setCurrent(nullptr);
    if (profile_ && ctx.profile() == profile_.get())
        ctx.setProfileStore(nullptr);
    if (oapp_) {
        oapp_->oUsrSettings = nullptr;
        if (ctx.database() && ctx.database() == oapp_->database())
            ctx.setDatabase(nullptr);
    }
    profile_.reset();
    oapp_.reset();
    oenv_.reset();
    olib_.reset();
}

int Startup::fail(const QString& message)
{
    step(QStringLiteral("failed"));
    // also where a start without a screen (or a script) can read it
    std::fprintf(stderr, "%s: %s\n", APP_NAME, message.toLocal8Bit().constData());
    std::fflush(stderr);
    sink_->messageBox(message, framework::MessageSink::IconStop, QStringLiteral(APP_NAME));
    return ExitFailure;
}

void Startup::showDialog(QDialog& dialog)
{
    if (options_.runDialog)
        options_.runDialog(dialog);
    else
        dialog.exec();
}

} // namespace shell
