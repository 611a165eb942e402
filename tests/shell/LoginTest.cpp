/*
 * Logs users in through frmLogin against a test database and checks what it leaves behind. Each
 * attempt types a name and password and presses OK; a success puts the user's identity and profile
 * into the framework::app object given to the dialog, a failure counts up nAttempts and sends a
 * message to the sink. The rows that SetUp() writes are chosen for the edge cases, so the expected
 * values in the tests depend on their order, blanks and field lengths.
 */
#include "framework/session/app.h"
#include "framework/controls/xcmdstd.h"
#include "framework/controls/xtxtstd.h"
#include "shell/frmLogin.h"
#include "tests/shell/ShellTestUsers.h"
#include "tests/support/TestDatabase.h"

#include <QLabel>
#include <gtest/gtest.h>

using shell::frmLogin;

namespace {

// gtest builds a new fixture for every test, so each starts with a fresh database and an empty
// sink. Within one test both are shared by all its cases.
class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ana's row has blanks around names, telephone and group to show that they are trimmed on
        // login. Two rows share the login name dup. The sixth value, where given, is the stored
        // sifra itself: empty for prazna, and for kriva a text that only begins like a hash.
        shelltest::addUsers(tdb.db(), {
            {"1", "ana", "tajna", "  Ana ", " Horvat  ", std::nullopt, " 01 234 ", " admin "},
            {"2", "dup", "prva", "Dva", "Prvi"},
            {"3", "dup", "druga", "Tri", "Drugi"},
            {"4", "prazna", "", "Bez", "Sifre", QString()},
            {"5", "kriva", "", "Kriva", "Sifra", QStringLiteral("$argon2id$v=19$nije-hash")},
            {"6", "dvadeset_znakova_ime", "duga", "Dugo", "Ime"},
            {"7", "bezprofila", "bez", "Bez", "Profila"},
        });
        // P1B stands before P1A so that the first in table order differs from the first by name.
        // P7X belongs to a user 9 who does not exist, and user 7 has no profile.
        shelltest::addProfiles(tdb.db(), {{"P7X", "9"}, {"P1B", "1"}, {"P1A", "1"}, {"P2", "2"}});
    }

    // Types the name and password and presses OK once.
    static void attempt(frmLogin& dlg, const QString& name, const QString& password)
    {
        dlg.txtUserName()->setText(name);
        dlg.txtPassWord()->setText(password);
        dlg.cmdOK()->click();
    }

    testsupport::TestDatabase tdb;
    framework::MessageSink sink;
};

TEST_F(LoginTest, DialogAsTheUserSeesIt)
{
    framework::app oapp;
    frmLogin dlg(oapp, tdb.db(), QStringLiteral(SOURCE_DIR "/resources/images"), &sink);
    ASSERT_TRUE(dlg.isOpen());
    EXPECT_TRUE(dlg.isModal());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Logirajte se u aplikaciju"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lblUserName"))->text(), QStringLiteral("unesite login ime:"));
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("lblPassWord"))->text(), QStringLiteral("unesite sifru:"));
    EXPECT_EQ(dlg.txtPassWord()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.txtUserName()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dlg.cmdOK()->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dlg.cmdCancel()->text(), QStringLiteral("&Cancel"));
    EXPECT_FALSE(dlg.cmdOK()->lprofile);
    EXPECT_FALSE(dlg.cmdCancel()->lprofile);
    EXPECT_TRUE(dlg.hasImage());
    EXPECT_EQ(dlg.nAttempts, 0);
    EXPECT_EQ(dlg.nMaxAttempts, 3);

    framework::app other;
    // A picture folder that does not exist costs only the picture; the dialog is still built.
    frmLogin noPicture(other, tdb.db(), QStringLiteral("/nema/slika"), &sink);
    EXPECT_FALSE(noPicture.hasImage());
}

TEST_F(LoginTest, WhoLogsIn)
{
    struct Case {
        const char* name;
        const char* password;
        const char* userId;   // "" nobody
    };
    // For dup with "druga" the row of user 2 is tried and does not match, so the search has to go
    // on to user 3 instead of stopping at the first row with that name.
    const QList<Case> cases = {
        {"ana", "tajna", "1"},
        {"   ana  ", "  tajna ", "1"},               // blanks around both are ignored
        {"Ana", "tajna", ""},                         // the login name's case counts
        {"ANA", "tajna", ""},
        {"ana", "Tajna", ""},
        {"nepoznat", "tajna", ""},
        {"dup", "druga", "3"},                        // the first row whose password matches
        {"dup", "prva", "2"},
        {"prazna", "", ""},                           // blank sifra never authenticates
        {"prazna", " ", ""},
        {"kriva", "", ""},                            // nor a malformed one
        {"kriva", "nije-hash", ""},
        {"dvadeset_znakova_ime", "duga", "6"},        // exactly the field's width
        {"dvadeset_znakova_imeX", "duga", ""},        // longer: refused, not cut to the width
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.password);
        // A new application object and dialog for each case, so neither an identity nor a count of
        // failures is carried over.
        framework::app oapp;
        frmLogin dlg(oapp, tdb.db(), QString(), &sink);
        attempt(dlg, QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(oapp.cCurrentUserID.trimmed(), QString::fromUtf8(c.userId));
        // An empty userId means that nobody is logged in; its first character is then the
        // terminating zero.
        const bool in = *c.userId != 0;
        // Rejected is also the result of a QDialog that has not finished, so after a single
        // failure this holds while the dialog can still take another attempt.
        EXPECT_EQ(dlg.result(), in ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(dlg.nAttempts, in ? 0 : 1);
        // The password field is emptied after a failure and left alone after a success.
        EXPECT_EQ(dlg.txtPassWord()->text().isEmpty(), !in);
        EXPECT_EQ(dlg.txtUserName()->text(), QString::fromUtf8(c.name));   // the name stays as typed
    }
}

TEST_F(LoginTest, IdentityAndProfileOfTheUser)
{
    struct Case {
        const char* name;
        const char* password;
        const char* userName;
        const char* profile;
    };
    // User 1 has two profiles and gets P1B, the one written first, not P1A.
    const QList<Case> cases = {
        {"ana", "tajna", "Ana Horvat", "P1B"},      // the first of its profiles in table order
        {"dup", "prva", "Dva Prvi", "P2"},
        {"bezprofila", "bez", "Bez Profila", ""},   // no profile: stays ""
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        framework::app oapp;
        frmLogin dlg(oapp, tdb.db(), QString(), &sink);
        attempt(dlg, QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(oapp.cCurrentUserName, QString::fromUtf8(c.userName));
        EXPECT_EQ(oapp.cCurrentUserProfileID.trimmed(), QString::fromUtf8(c.profile));
    }

    framework::app oapp;
    frmLogin dlg(oapp, tdb.db(), QString(), &sink);
    attempt(dlg, QStringLiteral("ana"), QStringLiteral("tajna"));
    EXPECT_TRUE(oapp.cCurrentUserID.startsWith(u'1'));
    // The ID keeps the full width of its field, "1" and nine blanks, which is why the other checks
    // trim it before comparing.
    EXPECT_EQ(oapp.cCurrentUserID.size(), 10);   // as stored, trailing blanks kept
    // Only the outer blanks are removed; the one inside the number stays.
    EXPECT_EQ(oapp.cCurrentUserTel, QStringLiteral("01 234"));
    EXPECT_EQ(oapp.cCurrentUserGroupId, QStringLiteral("admin"));
    EXPECT_TRUE(sink.entries().isEmpty());
}

TEST_F(LoginTest, ThreeFailuresEndTheDialog)
{
    const QString wrong = QString::fromLatin1(frmLogin::WrongMessage);
    const QString farewell = QString::fromLatin1(frmLogin::FarewellMessage);
    struct Case {
        QStringList passwords;
        QString userId;
        QStringList messages;
    };
    // The third failure shows the farewell in place of the usual message, not after it. Two
    // failures followed by the right password leave just the two usual messages.
    const QList<Case> cases = {
        {{"x", "y", "z"}, "", {wrong, wrong, farewell}},
        {{"x", "y", "tajna"}, "1", {wrong, wrong}},   // a correct third attempt logs in
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passwords.join(u',').toStdString());
        // The sink belongs to the fixture, so the messages of the case before must be removed
        // first.
        sink.clear();
        framework::app oapp;
        frmLogin dlg(oapp, tdb.db(), QString(), &sink);
        // Filled by hand so that the check at the end can tell whether giving up cleared it; after
        // a successful login it must still be there.
        dlg.cUserName = QStringLiteral("ana");
        for (const QString& p : c.passwords)
            attempt(dlg, QStringLiteral("ana"), p);
        EXPECT_EQ(oapp.cCurrentUserID.trimmed(), c.userId);
        QStringList shown;
        for (const auto& e : sink.entries()) {
            shown << e.text;
            EXPECT_EQ(e.type, framework::MessageSink::IconStop);
            // The title goes with the text: the farewell has its own, while the icon is the same
            // for both.
            EXPECT_EQ(e.title, QString::fromLatin1(e.text == farewell ? frmLogin::FarewellTitle : frmLogin::WrongTitle));
        }
        EXPECT_EQ(shown, c.messages);
        EXPECT_EQ(dlg.result(), c.userId.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(dlg.cUserName.isEmpty(), c.userId.isEmpty());   // cleared when it gives up
    }
}

TEST_F(LoginTest, CancelLeavesNobody)
{
    framework::app oapp;
    frmLogin dlg(oapp, tdb.db(), QString(), &sink);
    dlg.cUserName = QStringLiteral("ana");
    // The right name and password are typed in, so an empty user ID afterwards shows that Cancel
    // does not try to log in. It also clears cUserName and sends no message.
    dlg.txtUserName()->setText(QStringLiteral("ana"));
    dlg.txtPassWord()->setText(QStringLiteral("tajna"));
    dlg.cmdCancel()->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.cUserName.isEmpty());
    EXPECT_TRUE(oapp.cCurrentUserID.isEmpty());
    EXPECT_TRUE(sink.entries().isEmpty());
}

} // namespace
