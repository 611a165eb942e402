/*
 * Drives the dialog that creates the first user of an empty user table. The tests fill its fields
 * through type(), press OK or call save(), and then look at three things: the dialog's result, the
 * messages in the sink and the rows actually stored in operateri. The accepted user is also taken
 * through frmLogin, which proves that what the dialog writes is what the login can check.
 */
#include "framework/session/app.h"
#include "framework/controls/xcmdstd.h"
#include "framework/controls/xtxtstd.h"
#include "shell/FirstUserDialog.h"
#include "shell/frmLogin.h"
#include "tests/shell/ShellTestUsers.h"
#include "tests/support/TestDatabase.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using shell::FirstUserDialog;

namespace {

// The defaults make a complete, valid user, so each refusal case changes only what it is about.
struct Typed {
    QString id = QStringLiteral("ADM");
    QString login = QStringLiteral("admin");
    QString ime = QStringLiteral("Iva");
    QString prezime = QStringLiteral("Kovač");
    QString password = QStringLiteral("Zagreb 2026!");
    QString again = QStringLiteral("Zagreb 2026!");
};

void type(FirstUserDialog& d, const Typed& t)
{
    d.txtOperId()->setText(t.id);
    d.txtLoginName()->setText(t.login);
    d.txtIme()->setText(t.ime);
    d.txtPrezime()->setText(t.prezime);
    d.txtPassWord()->setText(t.password);
    d.txtPassWord2()->setText(t.again);
}

// Counts through a session of its own, so it sees what is stored and not what the dialog holds. It
// gives -1 if the table cannot be opened, which cannot be mistaken for an empty table.
qint64 userCount(platform::Database& db)
{
    platform::DataSession s(db);
    if (!s.use(QStringLiteral("data!operateri"), QStringLiteral("operateri")))
        return -1;
    return s.cursor(u"operateri")->count();
}

TEST(FirstUserDialogTest, CreatesAUserThatCanLogIn)
{
    testsupport::TestDatabase tdb;
    framework::MessageSink sink;
    ASSERT_TRUE(FirstUserDialog::needed(tdb.db()));

    FirstUserDialog d(tdb.db(), &sink);
    type(d, Typed{});
    // click() runs the handler before it returns, so the result can be checked without showing the
    // dialog or running exec().
    d.cmdOK()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(sink.entries().isEmpty());
    EXPECT_FALSE(FirstUserDialog::needed(tdb.db()));

    platform::DataSession s(tdb.db());
    ASSERT_TRUE(s.use(QStringLiteral("data!operateri"), QStringLiteral("operateri")));
    platform::Cursor* c = s.cursor(u"operateri");
    ASSERT_TRUE(c->goTop());
    const QString sifra = c->secret(u"sifra").text().trimmed();
    // The password must be stored as an Argon2id hash, recognised by its prefix, and no part of
    // the typed text may appear in it.
    EXPECT_TRUE(sifra.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(sifra.contains(QStringLiteral("Zagreb")));
    EXPECT_EQ(c->value(u"oper_id").text().trimmed(), QStringLiteral("ADM"));

    framework::app oapp;
    shell::frmLogin login(oapp, tdb.db(), QString(), &sink);
    login.txtUserName()->setText(QStringLiteral("admin"));
    login.txtPassWord()->setText(QStringLiteral("Zagreb 2026!"));
    login.cmdOK()->click();
    EXPECT_EQ(oapp.cCurrentUserID.trimmed(), QStringLiteral("ADM"));
    EXPECT_EQ(oapp.cCurrentUserName, QStringLiteral("Iva Kovač"));
}

TEST(FirstUserDialogTest, RefusesWhatCannotBeWritten)
{
    testsupport::TestDatabase tdb;
    struct Case {
        const char* what;
        Typed typed;
        QString message;
    };
    Typed mismatch;
    mismatch.again = QStringLiteral("Zagreb 2025!");
    Typed blankPassword;
    // Both fields get the same blanks, so the mismatch check cannot be what refuses them; blanks
    // alone count as an empty password.
    blankPassword.password = blankPassword.again = QStringLiteral("   ");
    Typed noLogin;
    noLogin.login = QStringLiteral("  ");
    Typed noId;
    noId.id.clear();
    Typed longLogin;
    // One character more than the 20 allowed.
    longLogin.login = QString(21, u'a');
    const QList<Case> cases = {
        {"mismatch", mismatch, QStringLiteral("Šifre se ne podudaraju. Upišite istu šifru dvaput.")},
        {"blank password", blankPassword, QStringLiteral("Šifra ne smije biti prazna.")},
        {"no login name", noLogin, QStringLiteral("Upišite login ime.")},
        {"no id", noId, QStringLiteral("Upišite ID korisnika.")},
        {"login name too long", longLogin, QStringLiteral("Login ime smije imati najviše 20 znakova.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sink for each case, so that exactly one message can be expected. The database is
        // shared, which makes the count of 0 hold over all cases so far.
        framework::MessageSink sink;
        FirstUserDialog d(tdb.db(), &sink);
        type(d, c.typed);
        d.cmdOK()->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_EQ(sink.entries().size(), 1);
        EXPECT_EQ(sink.entries().front().text, c.message);
        EXPECT_EQ(sink.entries().front().title, QString::fromLatin1(FirstUserDialog::MessageTitle));
        EXPECT_EQ(userCount(tdb.db()), 0);
    }

    // a user written meanwhile (another workstation): the dialog adds none beside it
    framework::MessageSink sink;
    // The dialog is built while the table is still empty and the user is added afterwards. The
    // refusal therefore depends on a check made when saving, not when opening.
    FirstUserDialog d(tdb.db(), &sink);
    shelltest::addUsers(tdb.db(), {{"1", "ana", "tajna", "Ana", "Horvat"}});
    type(d, Typed{});
    EXPECT_FALSE(d.save());
    EXPECT_EQ(userCount(tdb.db()), 1);
    EXPECT_EQ(sink.entries().size(), 1);
}

} // namespace
