/*
 * Checks the objects that set up a running program: app takes workstation and user from the
 * network identity and drives login and event loop, lib turns an error into a message, and env
 * switches the settings. An env remembers settings when constructed, dosets() overwrites them, and
 * its destructor puts most of them back. Tests of the restoring therefore hold the env in an inner
 * block and look at the settings after it. Where process-wide objects are touched, the test puts
 * their values back itself.
 */
#include "framework/session/AppSettings.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/session/app.h"
#include "framework/session/env.h"
#include "framework/session/lib.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QMdiArea>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace framework;

namespace {

TEST(AppObjectsTest, WorkstationIdFromTheNetworkIdentity)
{
    struct Case {
        QString identity;
        QString machineId;
        QString user;
        QString machineName;   // what the workstation object is given
    };
    // The text is split at the first #, so WS1#ivo#x gives the user ivo#x. Both ids are trimmed,
    // but the machine name keeps the blanks. Without a # the workstation id falls back to LOCAL
    // and no user is set, while the whole text still serves as machine name.
    const QList<Case> cases = {
        {"WS1#ivo", "WS1", "ivo", "WS1"},
        {"  WS1  #  ivo ", "WS1", "ivo", "  WS1  "},
        {"WS1#ivo#x", "WS1", "ivo#x", "WS1"},
        {"WS1#", "WS1", "", "WS1"},
        {"samostalno", "LOCAL", "", "samostalno"},
        {"", "LOCAL", "", ""},
    };
    for (const Case& c : cases) {
        app a;
        // A name left over from an earlier user must be cleared by readini.
        a.cCurrentUserName = QStringLiteral("staro");
        a.readini(c.identity);
        EXPECT_EQ(a.cLocalMachineID, c.machineId) << c.identity.toStdString();
        EXPECT_EQ(a.cCurrentUserID, c.user) << c.identity.toStdString();
        EXPECT_EQ(a.machineName(), c.machineName) << c.identity.toStdString();
        EXPECT_TRUE(a.cCurrentUserName.isEmpty());
    }

    app a;
    // Called without an identity, the id is the trimmed host name, and LOCAL only if that is
    // empty. The same name passed in without a # would give LOCAL.
    a.readini();
    const QString host = QSysInfo::machineHostName().trimmed();
    EXPECT_EQ(a.cLocalMachineID, host.isEmpty() ? QStringLiteral("LOCAL") : host);
}

TEST(AppObjectsTest, LoginAndEventLoopEntries)
{
    struct Case {
        bool haveDialog;
        bool dialogResult;
        bool goesOn;
    };
    // The last case sets no dialog at all, and login must then refuse just as if the dialog had
    // said no.
    for (const Case& c : QList<Case>{{true, true, true}, {true, false, false}, {false, false, false}}) {
        app a;
        EXPECT_TRUE(a.lCanGoOn);
        // The dialog is handed the app itself, so it can fill in the user before answering.
        if (c.haveDialog)
            a.setLoginDialog([&](app& self) {
                self.cCurrentUserID = QStringLiteral("ANAK");
                return c.dialogResult;
            });
        a.login();
        EXPECT_EQ(a.lCanGoOn, c.goesOn);
        int loops = 0, releases = 0;
        a.setEventLoop([&] { ++loops; });
        a.setMenuRelease([&] {
            // Checked inside the callback, because the counts read after it() can't show which of
            // the two ran first.
            EXPECT_EQ(loops, c.goesOn ? 1 : 0) << "the menus go after the loop";
            ++releases;
        });
        a.it();
        EXPECT_EQ(loops, c.goesOn ? 1 : 0);
        EXPECT_EQ(releases, 1) << "the menus are released in both cases";
    }
}

TEST(AppObjectsTest, UserErrorMessage)
{
    MessageSink sink;
    lib olib(&sink);
    // The values are, in order, the error number, message, program, statement and line number.
    AppError e{1234, QStringLiteral("Alias 'X' is not found."), QStringLiteral("FRMZBPOS.SAVE"),
               QStringLiteral("SELECT X"), 7};
    EXPECT_TRUE(olib.usererror(e)) << "execution goes on";
    ASSERT_EQ(sink.entries().size(), 1);
    const MessageSink::Entry& m = sink.entries().first();
    EXPECT_FALSE(m.isError);
    EXPECT_EQ(m.title, QStringLiteral("Helpful User Message Warning!"));
    EXPECT_EQ(m.type, 0) << "OK only, no icon";
    EXPECT_FALSE(m.text.contains(u'\n'));
    const QStringList lines = m.text.split(u'\r');
    // Both numbers are right-aligned to the same width, so the 7 has three more blanks before it
    // than 1234. The lines are parted by CR alone.
    EXPECT_EQ(lines, (QStringList{"This system needs improvement",
                                  " in line          7",
                                  " of FRMZBPOS.SAVE",
                                  " that said SELECT X",
                                  " because Alias 'X' is not found.",
                                  " and the secret code is       1234"}));
}

class EnvTest : public ::testing::Test {
protected:
    AppSettings settings;   // the platform's defaults, not the program's
    QTemporaryDir dir;
    MessageSink sink;
    // olib is given the address of sink, so sink must stay declared before it and outlive it.
    lib olib{&sink};

    // Creates an empty file and returns its path. The restoring tests need real files, because env
    // does not put back a help or resource file that is missing.
    QString file(const QString& name)
    {
        QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
};

TEST_F(EnvTest, DosetsInstallsTheHandlerAndTheProgramsSettings)
{
    env oenv(settings);
    EXPECT_FALSE(settings.onError.handle) << "no handler of the program's own before dosets";
    oenv.dosets(olib);
    const platform::SessionSettings& s = settings.session;
    EXPECT_TRUE(s.century);
    EXPECT_TRUE(s.deletedHidden);
    EXPECT_FALSE(s.exact);
    EXPECT_FALSE(s.exclusive);
    EXPECT_TRUE(s.multiLocks);
    EXPECT_EQ(s.lockRetries, 5);
    EXPECT_FALSE(s.safety);
    EXPECT_EQ(s.point, u',');
    EXPECT_EQ(s.separator, u'.');
    EXPECT_EQ(s.dateToText(QDate(2024, 3, 5)), QStringLiteral("05.03.2024"));
    EXPECT_FALSE(settings.escapeInterrupts);
    EXPECT_TRUE(settings.escapeAction.isEmpty());
    EXPECT_FALSE(settings.systemFormats);
    EXPECT_TRUE(settings.clock);

    // an error reaches olib's handler, which shows it and lets execution go on
    ASSERT_FALSE(settings.onError.isEmpty());
    EXPECT_TRUE(settings.onError.handle({12, QStringLiteral("Kvar"), QStringLiteral("P"), QStringLiteral("S"), 3}));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(sink.entries().first().title, QString::fromLatin1(lib::UserErrorTitle));
}

TEST_F(EnvTest, DosetsSetsTheDefaultDataSession)
{
    testsupport::TestDatabase tdb;
    platform::DataSession session(tdb.db());
    // Set to false first, so that the true found below can only come from dosets.
    session.settings().century = false;
    env oenv(settings);
    oenv.dosets(olib, &session);
    EXPECT_EQ(session.settings().lockRetries, 5);
    EXPECT_TRUE(session.settings().century);
    EXPECT_EQ(session.settings().database, QStringLiteral("data")) << "the current database stays";
}

TEST_F(EnvTest, ReleasePutsTheRememberedSettingsBack)
{
    const QString help = file(QStringLiteral("pomoc.chm"));
    const QString reso = file(QStringLiteral("resurs.dbf"));
    settings.helpFile = help;
    settings.resourceFile = reso;
    settings.procedureFiles = {QStringLiteral("startup")};
    // Together with talk = false below, this tells the remembered echo apart from the present one:
    // the destructor must go by gcoldtalk and turn talk on, although it was off when env was
    // built.
    settings.gcoldtalk = QStringLiteral("ON");
    settings.session.talk = false;   // start-up switched the echo off
    ErrorHandler before{QStringLiteral("staro"), [](const AppError&) { return false; }};
    settings.onError = before;
    // Copied after the preparation and before env exists, so it holds the state the destructor has
    // to bring back, talk excepted.
    const AppSettings atStart = settings;
    {
        env oenv(settings);
        EXPECT_EQ(oenv.cOldTalk, QStringLiteral("ON"));
        EXPECT_EQ(oenv.cOldOnEr, QStringLiteral("staro"));
        oenv.dosets(olib);
        // Changes made after dosets are undone too: the procedure files go back to startup alone,
        // and the help file, resource file and status bar to their earlier values.
        settings.procedureFiles << QStringLiteral("funkcije") << QStringLiteral("datafunc");
        settings.helpFile = file(QStringLiteral("druga.chm"));
        settings.resourceFile = file(QStringLiteral("drugi.dbf"));
        settings.statusBar = false;
    }
    const platform::SessionSettings& s = settings.session;
    EXPECT_EQ(s.century, atStart.session.century);
    EXPECT_EQ(s.deletedHidden, atStart.session.deletedHidden);
    EXPECT_EQ(settings.escapeInterrupts, atStart.escapeInterrupts);
    EXPECT_EQ(s.exact, atStart.session.exact);
    EXPECT_EQ(s.exclusive, atStart.session.exclusive);
    EXPECT_EQ(s.multiLocks, atStart.session.multiLocks);
    EXPECT_EQ(settings.procedureFiles, atStart.procedureFiles) << "files loaded later are dropped";
    EXPECT_EQ(s.lockRetries, atStart.session.lockRetries);
    EXPECT_EQ(s.safety, atStart.session.safety);
    EXPECT_EQ(settings.statusBar, atStart.statusBar);
    EXPECT_TRUE(s.talk) << "echo as it was before start-up";
    EXPECT_EQ(settings.helpFile, help);
    EXPECT_EQ(settings.resourceFile, reso);
    EXPECT_EQ(settings.onError.name, QStringLiteral("staro"));
    // decimal point, thousands separator and date format stay the program's
    EXPECT_EQ(s.point, u',');
    EXPECT_EQ(s.separator, u'.');
    EXPECT_EQ(s.dateMark, u'.');
}

TEST_F(EnvTest, MissingFilesAndAnEmptyHandlerAreNotPutBack)
{
    // Neither path is created on disk, so at the end of the block env must leave the later files
    // in place.
    settings.helpFile = dir.filePath(QStringLiteral("nema.chm"));
    settings.resourceFile = dir.filePath(QStringLiteral("nema.dbf"));
    QString laterHelp, laterReso;
    {
        env oenv(settings);
        // No handler was installed before, so there is nothing to put back and the one from dosets
        // remains.
        EXPECT_TRUE(oenv.cOldOnEr.isEmpty());
        oenv.dosets(olib);
        settings.helpFile = laterHelp = file(QStringLiteral("druga.chm"));
        settings.resourceFile = laterReso = file(QStringLiteral("drugi.dbf"));
    }
    EXPECT_EQ(settings.helpFile, laterHelp);
    EXPECT_EQ(settings.resourceFile, laterReso);
    EXPECT_EQ(settings.onError.name, QStringLiteral("olib.usererror")) << "the handler stays until the end";
    // The handler still works after env is gone because olib belongs to the fixture and lives
    // until the test ends.
    EXPECT_TRUE(settings.onError.handle({1, QString(), QString(), QString(), 1}));
}

TEST_F(EnvTest, TheProgramsErrorsReachTheInstalledHandler)
{
    AppSettings& program = AppSettings::instance();
    // These settings are shared by the whole process, so they are saved here and put back below to
    // keep other tests unaffected.
    const AppSettings saved = program;
    const AppError e{5, QStringLiteral("Kvar"), QStringLiteral("P"), QStringLiteral("S"), 9};
    program.onError = {};
    EXPECT_FALSE(AppSettings::raise(e)) << "nothing takes it before dosets";
    {
        // Without an argument env works on the program's shared settings, the same ones raise()
        // looks in for a handler.
        env oenv;
        oenv.dosets(olib);
        EXPECT_TRUE(AppSettings::raise(e));
    }
    // This must come after the block, since the env destructor writes to the same settings;
    // assigned last, the saved copy wins.
    program = saved;
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.entries().first().text.contains(QStringLiteral(" in line          9")));
}

TEST_F(EnvTest, UIAreaReachesTheForms)
{
    FrameworkContext& ctx = FrameworkContext::instance();
    // The context is shared as well, so its position is kept for restoring at the end. setUIArea
    // stores the area in env and passes it on to the context, where the forms read it.
    const int left = ctx.uiLeft(), top = ctx.uiTop();
    env oenv(settings);
    EXPECT_EQ(oenv.nUILeft + oenv.nUITop + oenv.nUIWidth + oenv.nUIHeight, 0);
    oenv.setUIArea(0, 40, 1024, 700);
    EXPECT_EQ(oenv.nUITop, 40);
    EXPECT_EQ(oenv.nUIWidth, 1024);
    EXPECT_EQ(oenv.nUIHeight, 700);
    EXPECT_EQ(ctx.uiTop(), 40);
    ctx.setUiArea(left, top);
}

} // namespace
