#pragma once
// Runs the program's start-up against a test database: the dialogs are answered
// from code (a correct login unless a test says otherwise), messages are recorded,
// and the working folder is a temporary one with its own copy of dashboard.xml.

#include "framework/controls/xcmdstd.h"
#include "framework/controls/xtxtstd.h"
#include "shell/FirstUserDialog.h"
#include "shell/Startup.h"
#include "shell/frmLogin.h"
#include "tests/shell/ShellTestUsers.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelltest {

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        resources = QDir(work.path()).filePath(QStringLiteral("resources"));
        ASSERT_TRUE(QDir().mkpath(resources));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_DIR "/resources/dashboard.xml"),
                                QDir(resources).filePath(QStringLiteral("dashboard.xml"))));
    }

    void addAna() { addUsers(tdb.db(), {{"1", "ana", "tajna", " Ana ", "Horvat  "}}); }

    static void typeLogin(shell::frmLogin& l, const QString& name, const QString& password)
    {
        l.txtUserName()->setText(name);
        l.txtPassWord()->setText(password);
        l.cmdOK()->click();
    }

    shell::Startup::Options options()
    {
        shell::Startup::Options o;
        o.workingDir = work.path();
        o.resourcesDir = resources;
        o.connection = tdb.config();
        o.networkIdentity = QStringLiteral("WS1#ivo");
        o.version = shell::Startup::VersionInfo{QStringLiteral("Spedicija"), QStringLiteral("0.1.0")};
        o.sink = &sink;
        o.locateDashboard = [] { return QString(); };
        o.runDialog = [this](QDialog& d) {
            if (auto* f = qobject_cast<shell::FirstUserDialog*>(&d)) {
                if (firstUser)
                    firstUser(*f);
                else
                    f->cmdCancel()->click();
            } else if (auto* l = qobject_cast<shell::frmLogin*>(&d); l && login) {
                login(*l);   // none: closed as it came (before the database tells of its users)
            }
        };
        return o;
    }

    testsupport::TestDatabase tdb;
    QTemporaryDir work;
    QString resources;
    framework::MessageSink sink;
    std::function<void(shell::frmLogin&)> login = [](shell::frmLogin& l) {
        typeLogin(l, QStringLiteral("ana"), QStringLiteral("tajna"));
    };
    std::function<void(shell::FirstUserDialog&)> firstUser;   // none: cancelled
};

} // namespace shelltest
