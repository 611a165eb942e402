/*
 * Runs the program from start to exit: global objects, login, session, main window, event loop,
 * release. The database opens on a second thread while the login dialog appears, and finishOpening
 * joins the two on the user interface thread, whichever of its callers comes first. What the
 * opening found is left in openFailed_, firstUser_ and usersError_, which login and run then act
 * on. shutdown releases after a normal close; tearDown clears whatever is left after an early
 * return, before a new run and on destruction.
 */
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
#include <QImage>
#include <QLibraryInfo>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <atomic>
#include <cstdio>
#include <future>
#include <thread>

namespace shell {

namespace {

QString onOff(bool on)
{
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

// Calls back once, when a widget has been painted for the first time.
class PaintWatch : public QObject {
public:
    // The widget is held by reference, so the watch must be destroyed before it.
    PaintWatch(QWidget& w, std::function<void()> painted) : w_(w), painted_(std::move(painted)) { w_.installEventFilter(this); }
    ~PaintWatch() override { w_.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The callback is moved out and cleared before it is called, so a further paint, even one
        // caused by the callback itself, does not call it again.
        if (e->type() == QEvent::Paint && painted_) {
            auto f = std::move(painted_);
            painted_ = nullptr;
            f();
        }
        // The event is passed on; returning true would keep the widget from being painted.
        return false;
    }

private:
    QWidget& w_;
    std::function<void()> painted_;
};

// Deletes what deleteLater left, so that no data session outlives its database.
void flushDeletes()
{
    // Deferred deletes normally wait for an event loop; sending them here carries them out at
    // once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Shared by the opening thread and the user interface thread. The results, from db to usersError,
// are written by the thread and read only after it is joined, so they need no lock. going belongs
// to the user interface thread alone.
struct Startup::Opening {
    std::thread thread;
    std::promise<QImage> picture;         // the login dialog's, read first
    std::shared_future<QImage> pictureRead;
    std::promise<void> go;                // the database: once the dialog is on the screen
    bool going = false;
    std::atomic<bool> done{false};
    std::unique_ptr<platform::Database> db;
    platform::EngineError error;
    bool rowsWritten = true;
    QString rowsError;
    bool firstUser = false;               // operateri is empty
    QString usersError;
};

std::optional<Startup::VersionInfo> Startup::buildVersion()
{
    const VersionInfo v{QStringLiteral(APP_NAME), QStringLiteral(APP_VERSION)};
    if (v.productName.isEmpty() || v.fileVersion.isEmpty())
        return std::nullopt;
    return v;
}

QString Startup::resourcesFolder(const QString& executableDir, const QString& fallback)
{
    // Only a folder counts; a plain file named resources leads to the fallback.
    const QFileInfo next(QDir(executableDir), QStringLiteral("resources"));
    return next.isDir() ? next.absoluteFilePath() : fallback;
}

QString Startup::caption(const VersionInfo& version, const QString& ime, const QString& prezime)
{
    return version.productName + QStringLiteral(" Verzija: ") + version.fileVersion
           + QStringLiteral(" Trenutni korisnik: ") + framework::TextUtil::trimBlanks(ime) + u' '
           + framework::TextUtil::trimBlanks(prezime);
}

Startup::~Startup()
{
    // The thread may still be waiting for its signal, and joining it without giving that signal
    // would hang. It also uses this object, so it has to end before anything is torn down.
    letOpen();
    if (opening_ && opening_->thread.joinable())
        opening_->thread.join();
    tearDown();
    // The log is switched off only if it is still the one set by this object's constructor, not
    // one set elsewhere since.
    if (platform::EngineLog::file() == QDir(options_.workingDir).filePath(QStringLiteral("log/baza.log")))
        platform::EngineLog::setFile(QString());
}

// The initializer of sink_ reads options_ because the parameter is already moved from; options_
// must therefore be declared before sink_ in the class.
Startup::Startup(Options options)
    : options_(std::move(options)), sink_(options_.sink ? options_.sink : &ownSink_), context_(std::make_unique<QObject>())
{
    if (options_.workingDir.isEmpty())
        options_.workingDir = QDir::currentPath();
    // The working folder has been filled in above, so this fallback is not empty merely because
    // both options were.
    if (options_.resourcesDir.isEmpty())
        options_.resourcesDir = options_.workingDir;
    platform::EngineLog::setFile(QDir(options_.workingDir).filePath(QStringLiteral("log/baza.log")));
}

int Startup::run()
{
    // Nothing but the main window's close ends the event loop.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    // A local object restores the setting, so the early returns of run restore it too.
    struct Restore {
        bool value;
        ~Restore() { QApplication::setQuitOnLastWindowClosed(value); }
    } restore{quitOnClose};

    framework::AppSettings& settings = framework::AppSettings::instance();
    // Nothing left over from an earlier run; console echo remembered and off.
    tearDown();
    installLook();
    // Kept as the text ON or OFF; shutdown compares it with ON to restore the switch.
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

    // Results of an earlier run on the same object must not decide this one.
    openFailed_ = firstUser_ = false;
    usersError_.clear();
    loginError_.clear();
    settings.session.exclusive = false;
    settings.session.point = u',';
    settings.session.separator = u'.';
    step(QStringLiteral("sets"));

    // The database opens beside the login dialog, which is made and shown at once:
    // the dialog needs the database only for the check of what is typed.
    startOpening();
    loginDialog_ = std::make_unique<frmLogin>(*oapp_, sink_);

    // An ID that is still empty after the login is how run recognizes that nobody logged in.
    oapp_->cCurrentUserID.clear();
    oapp_->setLoginDialog([this](framework::app&) { return login(); });
    oapp_->login();
    // If the opening is still under way it is completed here, so nothing below meets a half-open
    // database.
    if (openFailed_ || !ensureOpened())
        return ExitFailure;   // told already
    step(QStringLiteral("login"));
    // A login that could not take place ends as a failure, one that the user gave up ends with
    // ExitOk; the order of these two tests keeps them apart.
    if (!oapp_->lCanGoOn)
        return fail(QStringLiteral("Prijava u program nije moguća: ") + loginError_);
    if (framework::TextUtil::trimBlanks(oapp_->cCurrentUserID).isEmpty()) {
        step(QStringLiteral("no user"));
        return ExitOk;
    }

    // This has to follow the login, because the profile is chosen by the current user's profile
    // ID.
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

void Startup::startOpening()
{
    opening_ = std::make_unique<Opening>();
    const platform::ConnectionConfig cfg = options_.connection
                                               ? *options_.connection
                                               : platform::ConnectionConfig::fromEnvironment(options_.workingDir);
    // The thread works through this plain pointer; it stays valid because the Opening is destroyed
    // only after the thread is joined.
    Opening* o = opening_.get();
    // The future is shared because the picture can be fetched twice, by login and by
    // finishOpening, and a plain future gives its value only once.
    o->pictureRead = o->picture.get_future().share();
    QThread* ui = QThread::currentThread();
    QObject* context = context_.get();
    const QString images = QDir(options_.resourcesDir).filePath(QStringLiteral("images"));
    std::shared_future<void> go = o->go.get_future().share();
    o->thread = std::thread([this, o, cfg, ui, images, context, go] {
        // The picture must come before the wait: login blocks on it before showing the dialog, and
        // the signal is given only after the dialog has painted. The other way round, each side
        // would wait for the other.
        o->picture.set_value(frmLogin::picture(images));
        // nothing that the painting of the login dialog would wait for
        go.wait();
        o->db = platform::Database::openFolder(cfg, QStringLiteral(":/data/tables"), &o->error);
        if (o->db) {
            // A negative result means failure; rowsWritten then stays false and the check for a
            // first user is left out.
            o->rowsWritten = platform::ConfigRows::apply(*o->db, QStringLiteral(":/data/rows"), &o->rowsError) >= 0;
            if (o->rowsWritten)
                o->firstUser = FirstUserDialog::needed(*o->db, &o->usersError);
            // A QObject can be moved to another thread only from the thread it lives in, so the
            // handover is done here, before this thread ends.
            o->db->moveToThread(ui);
        }
        // Set after the last result is written; login reads it to see whether joining would go
        // through without a noticeable wait.
        o->done = true;
        // the event loop of the login dialog hears of it
        QMetaObject::invokeMethod(context, [this] { databaseReady(); }, Qt::QueuedConnection);
    });
}

void Startup::letOpen()
{
    // Painting, finishOpening and the destructor all come through here, and setting the promise a
    // second time would throw. The flag makes later calls do nothing.
    if (opening_ && !opening_->going) {
        opening_->going = true;
        opening_->go.set_value();
    }
}

bool Startup::ensureOpened()
{
    // Can be called repeatedly: once opening_ is empty, only the remembered outcome is returned.
    if (opening_)
        finishOpening();
    return !openFailed_;
}

void Startup::finishOpening()
{
    // If the dialog has not been painted yet, the thread still waits for this signal, and the join
    // would not return.
    letOpen();
    opening_->thread.join();
    // opening_ is emptied before any message is shown. A message box runs its own event loop, in
    // which a queued databaseReady may arrive; it then finds nothing to join a second time.
    const std::unique_ptr<Opening> o = std::move(opening_);
    if (loginDialog_)
        loginDialog_->setPicture(o->pictureRead.get());
    // An error in the table descriptions gets its own message and does not reach choosesect.
    if (!o->db && o->error.code == platform::EngineError::Code::BadValue) {
        openFailed_ = true;
        fail(QStringLiteral("Opis tablica baze podataka nije ispravan: ") + o->error.message);
        return;
    }
    const bool opened = oapp_->choosesect(std::move(o->db));
    step(QStringLiteral("choosesect"));
    if (!opened) {
        openFailed_ = true;
        fail(o->error.code == platform::EngineError::Code::Damaged
                 ? o->error.message
                 : QStringLiteral("Baza podataka se ne može otvoriti: ") + o->error.message);
        return;
    }
    // a large file is checked while the program runs; damage found then is told at once
    oapp_->database()->setDamageNotice([this](const QString& message) {
        sink_->messageBox(message, framework::MessageSink::IconStop, QStringLiteral(APP_NAME));
    });
    // Looked at only once the database is open, since rowsWritten keeps its initial true when
    // there was none to write to.
    if (!o->rowsWritten) {
        openFailed_ = true;
        fail(QStringLiteral("Konfiguracijski zapisi nisu upisani u bazu podataka: ") + o->rowsError);
        return;
    }
    step(QStringLiteral("config rows"));
    framework::FrameworkContext::instance().setDatabase(oapp_->database());
    // Copied to the members because the Opening ends with this method.
    firstUser_ = o->firstUser;
    usersError_ = o->usersError;
}

void Startup::databaseReady()
{
    // The queued call may come after another caller has already finished the opening; then only
    // the dialog is left to deal with.
    if (opening_)
        finishOpening();
    // shownLogin_ is set only around showing the dialog, so a dialog that is not on the screen is
    // not closed from here.
    if (shownLogin_)
        readyForCheck(*shownLogin_);
}

bool Startup::readyForCheck(frmLogin& dialog)
{
    // Each false from this method goes with a closed dialog, so the caller has no further check to
    // make on what was typed.
    if (!ensureOpened()) {
        dialog.reject();
        return false;
    }
    if (!usersError_.isEmpty() || firstUser_) {
        // the first user comes before any login
        dialog.done(firstUser_ && usersError_.isEmpty() ? NeedsFirstUser : QDialog::Rejected);
        return false;
    }
    // Reached both when the database is ready and when the typed login is checked; isOpen keeps
    // the tables from being opened twice.
    if (!dialog.isOpen() && !dialog.open(*oapp_->database())) {
        loginError_ = dialog.openError();
        dialog.reject();
        return false;
    }
    return true;
}

bool Startup::login()
{
    // Runs on each way out of login. The dialog is destroyed here, so its reference below must not
    // be used beyond this method.
    struct Done {
        Startup* s;
        ~Done()
        {
            s->shownLogin_ = nullptr;
            s->loginDialog_.reset();   // closes its tables
        }
    } done{this};
    frmLogin& dialog = *loginDialog_;
    // a database open already: the first user, if one is needed, before the login
    if (opening_ && opening_->done)
        finishOpening();
    // This waits for the picture only, not for the database.
    if (opening_)
        dialog.setPicture(opening_->pictureRead.get());
    dialog.setReadyCheck([this, &dialog] { return readyForCheck(dialog); });
    // A second round is needed when the lack of users is learnt only while the dialog is up: the
    // first round ends with NeedsFirstUser, the next creates the user and shows the login again.
    while (!openFailed_) {
        if (!opening_) {
            if (!usersError_.isEmpty()) {
                loginError_ = usersError_;
                return false;
            }
            if (firstUser_) {
                step(QStringLiteral("first user"));
                FirstUserDialog first(*oapp_->database(), sink_);
                showDialog(first);
                // True with no current user: run sees the empty ID and ends with ExitOk.
                if (first.result() != QDialog::Accepted)
                    return true;   // nobody logs in
                firstUser_ = false;
            }
            if (!dialog.isOpen() && !dialog.open(*oapp_->database())) {
                loginError_ = dialog.openError();
                return false;
            }
        }
        shownLogin_ = &dialog;
        // The filter sees the paint event before the dialog draws itself, so the signal is queued;
        // the drawing is then done before the database work starts.
        const PaintWatch painted(dialog, [this] { QMetaObject::invokeMethod(context_.get(), [this] { letOpen(); }, Qt::QueuedConnection); });
        showDialog(dialog);
        shownLogin_ = nullptr;
        // A dialog closed early still waits here for the opening, whose failure counts more than
        // the dialog's result.
        if (!ensureOpened() || !loginError_.isEmpty())
            return false;
        // no user yet (learnt only now): the first user before any login
        if (dialog.result() != NeedsFirstUser && !(firstUser_ && dialog.result() != QDialog::Accepted))
            return true;
    }
    return false;
}

void Startup::attachSession()
{
    platform::Database& db = *oapp_->database();
    oapp_->attachSessionObjects(db, nullptr);
    step(QStringLiteral("session objects"));
    // profile_ owns the profile; the app and the context get plain pointers, which shutdown and
    // tearDown clear before the profile is destroyed.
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
    // Without a version the window keeps the title it was made with.
    if (options_.version)
        window_->setWindowTitle(caption(*options_.version, oapp_->user->text(u"ime"), oapp_->user->text(u"prezime")));
    step(QStringLiteral("caption"));
}

bool Startup::buildDashboard()
{
    // A registration given in the options replaces both default ones; it is not added to them.
    if (options_.registerFormSets) {
        options_.registerFormSets();
    } else {
        framework::FrameworkFormSets::registerAll();
        ShellFormSets::registerAll();
    }
    step(QStringLiteral("form sets"));

    QString path = DashboardLoader::locate({options_.resourcesDir, options_.workingDir});
    // The user, or the replacement given in the options, is asked only when the file was not
    // located; an empty answer ends the start.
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
    // Without a dashboard in the model the pointer stays null, and build is given null.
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
    // Both callbacks use window_, so they are set after the window is built and before it() is
    // called.
    oapp_->setEventLoop([this] {
        QEventLoop loop;
        QObject::connect(window_.get(), &MainWindow::closed, &loop, &QEventLoop::quit);
        window_->showremembered();
        // The zero timer fires once the loop is running, and is dropped if the window is destroyed
        // first.
        if (options_.whileRunning)
            QTimer::singleShot(0, window_.get(), [this] { options_.whileRunning(*window_); });
        loop.exec();
    });
    oapp_->setMenuRelease([this] { window_->releaseMenus(); });
    step(QStringLiteral("it"));
    oapp_->it();
}

// The order matters: forms go first and their deferred deletes are carried out while the database
// is still there. The shared pointers are cleared before the objects they point to, and the app is
// released after everything that uses its database.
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
        // Kept in translator_ only if it loads and installs; otherwise it is deleted here and Qt's
        // texts stay as they were. Qt does not own an installed translator, so it must live on in
        // the member, which also stops a second run from installing another.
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

// Works from any stage of the start, so each object is tested before use. Unlike shutdown, it
// clears the shared pointers only where they still point to this object's own sink, profile or
// database.
void Startup::tearDown()
{
    loginDialog_.reset();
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
        // Compared while the app still exists, since the database is reached through it.
        if (ctx.database() && ctx.database() == oapp_->database())
            ctx.setDatabase(nullptr);
    }
    profile_.reset();
    oapp_.reset();
    oenv_.reset();
    olib_.reset();
}

// Returns ExitFailure so that run can tell the user and leave in one statement; callers that
// return a bool ignore the value.
int Startup::fail(const QString& message)
{
    step(QStringLiteral("failed"));
    sink_->messageBox(message, framework::MessageSink::IconStop, QStringLiteral(APP_NAME));
    // also where a start without a screen (or a script) can read it
    std::fprintf(stderr, "%s: %s\n", APP_NAME, message.toLocal8Bit().constData());
    std::fflush(stderr);
    return ExitFailure;
}

void Startup::showDialog(QDialog& dialog)
{
    // A replacement must leave a result in the dialog as exec does, because login reads result()
    // afterwards.
    if (options_.runDialog)
        options_.runDialog(dialog);
    else
        dialog.exec();
}

} // namespace shell
