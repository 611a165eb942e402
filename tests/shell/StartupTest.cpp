/*
 * Runs the complete start-up in one call and judges it by the exit code, the recorded step names,
 * the messages in the sink and the process-wide objects it sets up. The tests steer it through the
 * options: runDialog answers the dialogs, whileRunning acts once the main window is there and
 * closes it so that run() can finish. Settings, context and application object are shared by the
 * whole process, so several tests also check what is left of them afterwards. The last two tests
 * start on an SQLite file damaged on purpose.
 */
#include "framework/session/AppSettings.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/session/UserProfile.h"
#include "framework/session/app.h"
#include "framework/session/env.h"
#include "framework/controls/xtbrstdmanagednav.h"
#include "shell/DashboardDispatcher.h"
#include "shell/MainWindow.h"
#include "shell/NavigatorWidget.h"
#include "platform/db/ConfigRows.h"
#include "tests/shell/StartupFixture.h"

#include <QCryptographicHash>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QTemporaryFile>
#include <QThread>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

using shell::MainWindow;
using shell::Startup;

namespace {

// What the program changes and must put back at its normal end.
struct Settings {
    // The order of the members matters: now() fills them by position, and two swapped flags would
    // still compile.
    bool century, deletedHidden, exact, exclusive, multiLocks, safety, talk, escapeInterrupts, statusBar;
    int lockRetries;
    QStringList procedureFiles;
    // The handler is represented by its name; the function behind it is not compared.
    QString onError;

    // Takes copies, so a snapshot is not touched by later changes to the shared settings.
    static Settings now()
    {
        const framework::AppSettings& a = framework::AppSettings::instance();
        const platform::SessionSettings& s = a.session;
        return {s.century, s.deletedHidden, s.exact, s.exclusive, s.multiLocks, s.safety, s.talk,
                a.escapeInterrupts, a.statusBar, s.lockRetries, a.procedureFiles, a.onError.name};
    }
    // Compares member by member, so a field added above takes part by itself once now() fills it
    // too.
    bool operator==(const Settings&) const = default;
};

// Adds nothing; it gives these tests a suite name of their own.
class StartupTest : public shelltest::StartupFixture {};

TEST_F(StartupTest, NormalEndRunsEveryStepAndPutsTheSettingsBack)
{
    addAna();
    shelltest::addProfiles(tdb.db(), {{"P1", "1"}});
    // Both flags are set to the opposite of what the program uses, see the checks for false while
    // it runs. Otherwise putting them back could not be told from never changing them.
    framework::AppSettings::instance().session.exclusive = true;   // as if the platform opened exclusively
    framework::AppSettings::instance().session.talk = true;
    // a handler in force before start is put back; without one, the program's stays to the end
    framework::AppSettings::instance().onError = {QStringLiteral("prior"), [](const framework::AppError&) { return true; }};
    // Taken after the three changes above, so they are part of what has to come back.
    const Settings before = Settings::now();

    Startup::Options o = options();
    bool ran = false;
    // A failing ASSERT_ in here leaves only the lambda, not the test. The flag set first shows
    // that the running stage was reached at all.
    o.whileRunning = [&](MainWindow& w) {
        ran = true;
        framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
        framework::app* oapp = framework::app::current();
        ASSERT_TRUE(oapp);
        // The part of the network identity WS1#ivo before the hash sign names the machine.
        EXPECT_EQ(oapp->cLocalMachineID, QStringLiteral("WS1"));
        // The id is the oper_id of the user who logged in. It is trimmed here, as are the other
        // texts read from table fields.
        EXPECT_EQ(oapp->cCurrentUserID.trimmed(), QStringLiteral("1"));   // not the network user "ivo"
        EXPECT_EQ(oapp->user->text(u"prezime").trimmed(), QStringLiteral("Horvat"));
        EXPECT_EQ(oapp->device->text(u"device_id"), QStringLiteral("WS1"));
        ASSERT_TRUE(oapp->oUsrSettings);
        // Found through the owner: profile P1 was stored for owner 1, which is ana's id.
        EXPECT_EQ(oapp->oUsrSettings->profile_id().trimmed(), QStringLiteral("P1"));
        EXPECT_EQ(ctx.profile(), oapp->oUsrSettings);
        EXPECT_EQ(ctx.database(), oapp->database());
        EXPECT_EQ(ctx.mdiArea(), w.mdiArea());
        EXPECT_EQ(framework::MessageSink::current(), &sink);

        const framework::AppSettings& a = framework::AppSettings::instance();
        EXPECT_EQ(a.onError.name, QStringLiteral("olib.usererror"));
        EXPECT_FALSE(a.session.exclusive);
        EXPECT_FALSE(a.session.talk);
        EXPECT_EQ(a.session.lockRetries, 5);
        // Only the last five names are compared, which leaves room for procedure files that were
        // registered before the start.
        EXPECT_EQ(a.procedureFiles.mid(a.procedureFiles.size() - 5),
                  QStringList({"funkcije", "datafunc", "objfunc", "nonvisualclass", "spednonvisualclasses"}));

        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Spedicija Verzija: 0.1.0 Trenutni korisnik: Ana Horvat"));
        EXPECT_EQ(framework::env::current()->nUIWidth, w.width());
        EXPECT_EQ(framework::env::current()->nUIHeight, w.height());

        // the navigator docked left, fixed and not closable; the toolbar at the top
        auto* dock = w.findChild<QDockWidget*>(QStringLiteral("navigatorDock"));
        ASSERT_TRUE(dock);
        EXPECT_EQ(w.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        EXPECT_EQ(dock->features(), QDockWidget::NoDockWidgetFeatures);
        ASSERT_EQ(w.navigators().size(), 1);
        EXPECT_EQ(w.navigators().front()->width(), shell::NavigatorWidget::kWidth);
        EXPECT_FALSE(w.navigators().front()->folderNames().isEmpty());
        ASSERT_TRUE(w.toolbar());
        EXPECT_EQ(w.toolBarArea(w.toolbar()), Qt::TopToolBarArea);
        EXPECT_TRUE(oapp->Dashboard->property("oNavigator").value<QObject*>());
        // menus defined, none shown
        EXPECT_EQ(w.definedMenus().size(), 6);
        EXPECT_EQ(w.clockText().size(), 8) << "the clock in the status bar";
        EXPECT_TRUE(w.shownLines().isEmpty()) << w.shownLines().join(u'\n').toStdString();
        EXPECT_FALSE(w.findChild<QMenuBar*>());

        // a button's form set opens in the MDI area; a form the program lacks is told
        EXPECT_TRUE(w.navigators().front()->activateCommand(QStringLiteral("do form poslovnice")));
        // The command must both be accepted and leave a window behind; the window is looked for in
        // the MDI area.
        EXPECT_FALSE(w.mdiArea()->subWindowList().isEmpty());
        w.runCommand(QStringLiteral("do form Nema_Ovoga"));
        // Guards back() below, which must not be called on an empty list.
        ASSERT_FALSE(sink.entries().isEmpty());
        EXPECT_EQ(sink.entries().back().text, shell::DashboardDispatcher::noSuchFormMessage(QStringLiteral("Nema_Ovoga")));

        // Ends the running stage; the steps from release onwards follow from here.
        w.close();
    };
    // The options are moved from, so o must not be used after this. The lambdas in it refer to
    // locals of the test, which live longer than startup.
    Startup startup(std::move(o));
    EXPECT_EQ(startup.run(), Startup::ExitOk);
    EXPECT_TRUE(ran);
    // The full list in its exact order: a step added, renamed or moved in the start-up has to be
    // changed here as well. The part after "it" is the clean-up, which runs only once the main
    // window is closed.
    EXPECT_EQ(startup.steps(),
              QStringList({"prepare", "olib", "oenv", "oapp", "procedures", "readini", "sets", "choosesect",
                           "config rows", "login", "session objects", "profile", "dosets", "sink", "caption",
                           "form sets", "dashboard", "print setup", "it", "release", "talk", "globals"}));
    EXPECT_EQ(Settings::now(), before);
    // A context still holding the database or the MDI area would be left pointing at objects that
    // are gone.
    framework::FrameworkContext& ctx = framework::FrameworkContext::instance();
    EXPECT_EQ(ctx.database(), nullptr);
    EXPECT_EQ(ctx.mdiArea(), nullptr);
    EXPECT_NE(framework::MessageSink::current(), &sink);
    EXPECT_EQ(framework::app::current(), nullptr);
    EXPECT_EQ(startup.mainWindow(), nullptr);
    // The run has faithfully restored true for both flags, as found before the start. They are
    // process-wide, so the test turns them off for the tests that follow.
    framework::AppSettings::instance().session.exclusive = false;
    framework::AppSettings::instance().session.talk = false;
}

TEST_F(StartupTest, CaptionOnlyWithVersionInformation)
{
    addAna();
    struct Case {
        std::optional<Startup::VersionInfo> version;
        QString caption;
    };
    // Without version information the title is not rebuilt, not even with the user's name.
    const QList<Case> cases = {
        {Startup::VersionInfo{"Spedicija", "2.3.4"}, "Spedicija Verzija: 2.3.4 Trenutni korisnik: Ana Horvat"},
        {std::nullopt, QStringLiteral(APP_NAME)},   // the caption the window already had
    };
    // The user was added once before the loop; both runs log in against the same database.
    for (const Case& c : cases) {
        Startup::Options o = options();
        o.version = c.version;
        QString caption;
        o.whileRunning = [&](MainWindow& w) {
            caption = w.windowTitle();
            w.close();
        };
        Startup startup(std::move(o));
        EXPECT_EQ(startup.run(), Startup::ExitOk);
        EXPECT_EQ(caption, c.caption);
    }
}

TEST_F(StartupTest, NoUserEndsAtOnce)
{
    const QString farewell = QString::fromLatin1(shell::frmLogin::FarewellMessage);
    struct Case {
        const char* what;
        bool users;
        std::function<void(shell::frmLogin&)> login;
        QString lastMessage;
    };
    // The cases differ in whether a farewell is shown: cancelling ends silently, while the third
    // wrong password brings the message.
    const QList<Case> cases = {
        {"first user dialog cancelled", false, nullptr, QString()},
        {"login cancelled", true, [](shell::frmLogin& l) { l.cmdCancel()->click(); }, QString()},
        {"three wrong passwords", true,
         [](shell::frmLogin& l) {
             // All three attempts go to the same dialog.
             for (const char* p : {"a", "b", "c"})
                 typeLogin(l, QStringLiteral("ana"), QString::fromLatin1(p));
         },
         farewell},
    };
    // A second addAna() would store the same user again, so it is called once, before the first
    // case that needs it.
    bool added = false;
    for (const Case& c : cases) {   // the cases with users follow the one without
        SCOPED_TRACE(c.what);
        if (c.users && !added) {
            addAna();
            added = true;
        }
        // The fixture's dialog callback reads this member when a dialog comes up, so it may be
        // changed between runs. With nullptr it leaves the login dialog unanswered.
        login = c.login;
        sink.clear();
        Startup::Options o = options();
        bool ran = false;
        o.whileRunning = [&](MainWindow&) { ran = true; };
        Startup startup(std::move(o));
        EXPECT_EQ(startup.run(), Startup::ExitOk);
        EXPECT_FALSE(ran);
        const QStringList steps = startup.steps();
        // Everything from "login" on is compared, which shows that nothing was started after the
        // missing user was noticed.
        EXPECT_EQ(steps.mid(steps.indexOf(QStringLiteral("login"))), QStringList({"login", "no user"}));
        EXPECT_EQ(steps.contains(QStringLiteral("first user")), !c.users);
        EXPECT_EQ(startup.mainWindow(), nullptr);
        // The application object is still there after this early end, unlike after a normal one,
        // where current() is null.
        EXPECT_EQ(framework::app::current()->user, nullptr);   // no session object was made
        // The sink was cleared for this case, so an empty list means that the program ended
        // without a word.
        EXPECT_EQ(sink.entries().isEmpty() ? QString() : sink.entries().back().text, c.lastMessage);
    }
}

TEST_F(StartupTest, FirstUserThenLogin)
{
    // Replaces the fixture's default, which cancels this dialog. The user entered here is the only
    // one in the database, so the login below can succeed only if the dialog really stored it.
    firstUser = [](shell::FirstUserDialog& d) {
        d.txtOperId()->setText(QStringLiteral("ADM"));
        d.txtLoginName()->setText(QStringLiteral("admin"));
        d.txtIme()->setText(QStringLiteral("Iva"));
        d.txtPrezime()->setText(QStringLiteral("Kovač"));
        d.txtPassWord()->setText(QStringLiteral("dugacka sifra"));
        d.txtPassWord2()->setText(QStringLiteral("dugacka sifra"));
        d.cmdOK()->click();
    };
    login = [](shell::frmLogin& l) { typeLogin(l, QStringLiteral("admin"), QStringLiteral("dugacka sifra")); };
    Startup::Options o = options();
    QString caption;
    o.whileRunning = [&](MainWindow& w) {
        caption = w.windowTitle();
        w.close();
    };
    Startup startup(std::move(o));
    EXPECT_EQ(startup.run(), Startup::ExitOk);
    EXPECT_EQ(caption, QStringLiteral("Spedicija Verzija: 0.1.0 Trenutni korisnik: Iva Kovač"));
    const QStringList steps = startup.steps();
    // The two steps must be neighbours: the login step follows directly on the creation of the
    // user.
    EXPECT_EQ(steps.indexOf(QStringLiteral("first user")) + 1, steps.indexOf(QStringLiteral("login")));
}

TEST_F(StartupTest, TheLoginDialogIsShownBeforeTheDatabaseOpens)
{
    // with users the dialog gets its tables while it is shown; without, it closes
    // itself for the first user
    for (bool users : {false, true}) {
        SCOPED_TRACE(users);
        if (users)
            addAna();
        Startup::Options o = options();
        // The dialog callback is handed over before the Startup exists, so it reaches the object
        // through this pointer, which is set between construction and run().
        const Startup* running = nullptr;
        // The first two flags start with the wrong answer, so the test fails if the login dialog
        // never comes up.
        bool openBeforeShown = true, readyWhileShown = false, firstUserAsked = false;
        o.runDialog = [&](QDialog& d) {
            if (qobject_cast<shell::FirstUserDialog*>(&d)) {
                // Returning without a click leaves the dialog unanswered, so no user is created
                // and the start ends before the dashboard step.
                firstUserAsked = true;
                return;
            }
            auto* l = qobject_cast<shell::frmLogin*>(&d);
            ASSERT_TRUE(l);
            // choosesect is the step that opens the database; it must not be in the list yet when
            // the login dialog is handed over.
            openBeforeShown = running->steps().contains(QStringLiteral("choosesect"));
            l->show();
            // Waits at most 1000 x 10 ms, about ten seconds, and stops early once the dialog has
            // its tables or has closed itself. qWait keeps events running meanwhile, which the
            // opening may depend on.
            for (int i = 0; i < 1000 && !l->isOpen() && l->isVisible(); ++i)
                QTest::qWait(10);
            // The expectation turns with the case: with users the dialog is open and visible,
            // without it has gone.
            readyWhileShown = users ? l->isOpen() && l->isVisible() : !l->isVisible();
            if (users)
                typeLogin(*l, QStringLiteral("ana"), QStringLiteral("tajna"));
        };
        o.whileRunning = [](MainWindow& w) { w.close(); };
        Startup startup(std::move(o));
        running = &startup;
        EXPECT_EQ(startup.run(), Startup::ExitOk);
        EXPECT_FALSE(openBeforeShown);
        EXPECT_TRUE(readyWhileShown);
        EXPECT_EQ(firstUserAsked, !users);
        EXPECT_EQ(startup.steps().contains(QStringLiteral("dashboard")), users);
    }
}

TEST_F(StartupTest, FailuresBeforeTheEventLoopEndWithAMessage)
{
    addAna();
    const QString dashboard = QDir(resources).filePath(QStringLiteral("dashboard.xml"));
    // All cases share one working folder and one dashboard file, so the changes add up: the file
    // is cut short, then deleted, and stays deleted. The database case is not disturbed by this,
    // because choosesect comes before the form sets step.
    struct Case {
        const char* what;
        std::function<void(Startup::Options&)> arrange;
        QString lastStep;    // the step that failed
        QString message;     // the message begins with it
    };
    const QList<Case> cases = {
        {"invalid dashboard",
         [&](Startup::Options&) {
             // The text breaks off inside a tag, so the file can be read but not parsed.
             QFile f(dashboard);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("<Dashboard class=\"genclass.dashboard\"><Navigator");
         },
         "form sets", ""},
        {"unreadable dashboard",
         [&](Startup::Options& o) {
             // The search for the dashboard is reached only when the copy in the resources folder
             // is missing, so that is removed first.
             QFile::remove(dashboard);
             o.locateDashboard = [this] { return work.path(); };   // a folder, not a file
         },
         "form sets", "Datoteku"},
        {"no dashboard found",
         [&](Startup::Options&) { QFile::remove(dashboard); }, "form sets",
         "Datoteka dashboard.xml nije pronađena."},
        {"database cannot be opened",
         [&](Startup::Options& o) {
             // A plain file in the place of the folder stops the opening whatever rights the test
             // runs with.
             const QString plain = QDir(work.path()).filePath(QStringLiteral("plain"));
             QFile f(plain);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             platform::ConnectionConfig bad;   // its folder is a file
             bad.sqliteFile = QDir(plain).filePath(QStringLiteral("data.db"));
             o.connection = bad;
         },
         "choosesect", "Baza podataka se ne može otvoriti"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink.clear();
        Startup::Options o = options();
        // Has to come before the move below; a change to o after it would not reach the start-up.
        c.arrange(o);
        bool ran = false;
        o.whileRunning = [&](MainWindow&) { ran = true; };
        {
            // The block ends the Startup before the context is checked, so the checks see what is
            // left after its destruction.
            Startup startup(std::move(o));
            EXPECT_EQ(startup.run(), Startup::ExitFailure);
            EXPECT_FALSE(ran);
            const QStringList steps = startup.steps();
            // Protects the access to the last but one step.
            ASSERT_GE(steps.size(), 2);
            // A failed start records "failed" right after the step in which it stopped, so the
            // culprit is the last but one.
            EXPECT_EQ(steps.at(steps.size() - 2), c.lastStep);
            EXPECT_EQ(steps.back(), QStringLiteral("failed"));
            ASSERT_FALSE(sink.entries().isEmpty());
            EXPECT_TRUE(sink.entries().back().text.startsWith(c.message)) << sink.entries().back().text.toStdString();
            EXPECT_FALSE(sink.entries().back().text.isEmpty());
        }
        // A start that breaks off midway must clear the context just as a normal end does.
        EXPECT_EQ(framework::FrameworkContext::instance().database(), nullptr);
        EXPECT_EQ(framework::FrameworkContext::instance().mdiArea(), nullptr);
    }
}

// A damaged SQLite file: found at the start (a small file) before anything is
// written, the program ends with the message also on standard error; a large file is
// checked while the clerk works and the message comes then.
class DamagedDatabaseStartupTest : public shelltest::StartupFixture {
protected:
    // A database of the program's schema with its configuration rows, the user ana
    // and filler rows, closed; 512 random bytes at the start of the middle or the last page.
    platform::ConnectionConfig damagedDatabase(bool lastPage)
    {
        platform::ConnectionConfig cfg;
        cfg.sqliteFile = QDir(work.path()).filePath(QStringLiteral("data/data.db"));
        {
            platform::EngineError e;
            // Opened in a block of its own so that the database is closed before the file is
            // damaged; bytes changed under an open connection could be overwritten.
            auto db = platform::Database::open(cfg, testsupport::catalogWith({}), &e);
            EXPECT_TRUE(db) << e.message.toStdString();
            QString err;
            // The result is a count, so zero is fine and only a negative value is a failure.
            EXPECT_GE(platform::ConfigRows::apply(*db, QStringLiteral(":/data/rows"), &err), 0) << err.toStdString();
            shelltest::addUsers(*db, {{"1", "ana", "tajna", "Ana", "Horvat"}});
            platform::DataSession s(*db);
            s.use(QStringLiteral("scripts"), QStringLiteral("scripts"));
            platform::Cursor& c = *s.cursor(u"scripts");
            c.setBufferMode(5);
            // Pads the file: 400 rows of over 600 characters are some 240,000, enough for many
            // pages, so the middle and the last page lie well away from the beginning of the file.
            for (int i = 0; i < 400; ++i) {
                c.append();
                c.setValue(u"script_id", QStringLiteral("PUNJENJE;;%1").arg(i));
                c.setValue(u"scr_code", QStringLiteral("-- ") + QString(600, u'x'));
            }
            EXPECT_TRUE(c.commit());
        }
        // -1 stands for the last page, 0 for the one in the middle.
        EXPECT_TRUE(testsupport::damagePage(cfg.sqliteFile, lastPage ? -1 : 0));
        return cfg;
    }
    // Gives an empty array when the file cannot be opened.
    static QByteArray digest(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
};

TEST_F(DamagedDatabaseStartupTest, SmallFileEndsTheStartWithTheMessageAlsoOnStandardError)
{
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "an SQLite file";
    const platform::ConnectionConfig cfg = damagedDatabase(false);
    // Taken after the damage was done, so any difference later is the work of the start-up.
    const QByteArray before = digest(cfg.sqliteFile);
    Startup::Options o = options();
    o.connection = cfg;
    QTemporaryFile err;
    ASSERT_TRUE(err.open());
    // Text still buffered belongs to the real standard error and must leave before descriptor 2 is
    // turned to the temporary file. The duplicate made next is what the descriptor is restored
    // from.
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(err.handle(), 2);
    int rc = 0;
    // Copied out of the block, because the Startup is gone by the time the steps are checked.
    // Checks wait until standard error is back, so that their messages are seen.
    QStringList steps;
    {
        Startup startup(std::move(o));
        rc = startup.run();
        steps = startup.steps();
    }
    // Pushes the program's last words into the temporary file; flushed after the switch back they
    // would miss it.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_EQ(rc, Startup::ExitFailure);
    // value() gives an empty string for an index out of range, so a short list fails the check
    // without a crash.
    EXPECT_EQ(steps.value(steps.size() - 2), QStringLiteral("choosesect"));
    ASSERT_FALSE(sink.entries().isEmpty());
    const QString shown = sink.entries().back().text;
    EXPECT_TRUE(shown.contains(u"je oštećena")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u"sigurnosne kopije")) << shown.toStdString();
    // The duplicated descriptor shares its position with this file, so after the printing it
    // stands at the end.
    err.seek(0);
    const QString printed = QString::fromLocal8Bit(err.readAll());
    // The printed text must contain the very message that was shown, not just a similar one.
    EXPECT_TRUE(printed.contains(shown)) << printed.toStdString();
    EXPECT_EQ(digest(cfg.sqliteFile), before) << "nothing written";
    QFile log(QDir(work.path()).filePath(QStringLiteral("log/baza.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the log lies in the working folder";
    // The log has to name the damaged file, so that it can be found.
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(cfg.sqliteFile));
}

TEST_F(DamagedDatabaseStartupTest, LargeFileIsCheckedWhileTheClerkWorks)
{
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "an SQLite file";
    // The damage sits in the last page, out of the way of what the login and the start need to
    // read.
    platform::ConnectionConfig cfg = damagedDatabase(true);
    // With a limit of zero even this small file counts as large and is checked in the background.
    cfg.checkInBackgroundAbove = 0; // as a large file
    Startup::Options o = options();
    o.connection = cfg;
    bool told = false;
    o.whileRunning = [&](MainWindow& w) {
        QElapsedTimer t;
        t.start();
        // Gives the check up to twenty seconds. Events are processed by hand because this callback
        // holds up the normal loop, and the short sleep keeps the wait from using a full
        // processor.
        while (t.elapsed() < 20000 && !told) {
            QCoreApplication::processEvents();
            for (const auto& entry : sink.entries())
                told = told || entry.text.contains(u"je oštećena");
            QThread::msleep(10);
        }
        w.close();
    };
    Startup startup(std::move(o));
    // Damage found this late is told to the user but does not turn the run into a failure.
    EXPECT_EQ(startup.run(), Startup::ExitOk);
    EXPECT_TRUE(told);
    EXPECT_TRUE(startup.steps().contains(QStringLiteral("login"))) << "the login did not wait for the check";
}

} // namespace
