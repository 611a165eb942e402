// The code lists of users, settings profiles and branches, and setting a user's
// login name and password.

#include "framework/core/CallerLink.h"
#include "framework/session/app.h"
#include "framework/forms/FormSetRegistry.h"
#include "framework/forms/FrameworkContext.h"
#include "framework/core/LookupCaller.h"
#include "framework/messages/MessageSink.h"
#include "framework/controls/xcmdstd.h"
#include "framework/grid/xclmnstd.h"
#include "framework/forms/xfrmstd.h"
#include "framework/grid/xgrdstd.h"
#include "framework/binding/xtxtbase.h"
#include "framework/controls/xtxtstd.h"
#include "framework/lookup/CodeListFormSet.h"
#include "shell/ShellFormSets.h"
#include "shell/frmLogin.h"
#include "shell/OperateriFormSet.h"
#include "shell/PasswordHash.h"
#include "shell/PasswordStateLabel.h"
#include "shell/SetLoginDialog.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using platform::Value;
using framework::CodeListFormSet;
using shell::OperateriFormSet;
using shell::SetLoginDialog;

namespace {

const shell::PasswordHash::Cost Cheap{1, 1024, 1};

// The column of a result set's field name; -1 when there is none.
int columnOf(const framework::ValueArray& r, const char* name)
{
    // Row 0 of a result holds the field names and the data starts at row 1. The comparison is
    // case-sensitive, so names are passed in capitals.
    for (int c = 0; c < r.cols(); ++c)
        if (r.at(0, c).text() == QLatin1String(name))
            return c;
    return -1;
}

// A control that takes what a picker hands back.
class Caller : public QObject, public framework::CallerLink, public framework::LookupCaller {
public:
    // The picker registers itself through this slot when opened with the LOOKUP link mode; other
    // modes get no slot.
    QPointer<QObject>* linkslot(const QString& mode) override { return mode == u"LOOKUP" ? &picker : nullptr; }
    bool lCanProcLookUp() const override { return true; }
    void setnLookUpRetCnt(int) override {}
    void proclookup(framework::ValueArray& r) override { result = r; }
    QPointer<QObject> picker;
    framework::ValueArray result;
};

// Gives each test its own database and message sink and plugs them into the process-wide framework
// context. Form sets are opened through open(), which remembers them for the teardown, while
// stored() and login() check the outcome from outside the form set.
class AdminFormSetsTest : public ::testing::Test {
protected:
    AdminFormSetsTest()
    {
        // The context is handed pointers to members of this fixture, so the destructor has to take
        // them out again before those members die.
        auto& ctx = framework::FrameworkContext::instance();
        ctx.setDatabase(&tdb.db());
        ctx.setSink(&sink);
        shell::ShellFormSets::registerAll();
    }
    ~AdminFormSetsTest() override
    {
        // The order matters: form sets are released and their deferred deletions run while the
        // database and sink are still attached. Those already destroyed have turned null and are
        // skipped.
        for (const QPointer<CodeListFormSet>& fs : opened)
            if (fs)
                fs->release();
        flush();
        auto& ctx = framework::FrameworkContext::instance();
        ctx.setSink(nullptr);
        ctx.setDatabase(nullptr);
    }

    // Objects given to deleteLater() normally wait for the event loop, which these tests do not
    // run. Without this call a closed dialog would still look alive to a QPointer.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CodeListFormSet* open(const QString& name, framework::CtrlArray* params = nullptr)
    {
        // The cast gives null when the registry returns nothing or another type, so tests assert
        // the result before using it.
        auto* fs = dynamic_cast<CodeListFormSet*>(framework::FormSetRegistry::instance().open(name, params));
        opened << fs;
        return fs;
    }
    OperateriFormSet* users() { return dynamic_cast<OperateriFormSet*>(open(QStringLiteral("operateri"))); }

    // Rows written straight to a table, field by field.
    void add(const QString& table, const QList<QList<std::pair<const char*, QString>>>& rows)
    {
        platform::DataSession s(tdb.db());
        s.use(table, table);
        platform::Cursor& c = *s.cursor(table);
        c.setBufferMode(5);
        // Fields that a row does not list are left unset, which is how a user without a password
        // is made.
        for (const auto& row : rows) {
            c.append();
            for (const auto& [f, v] : row)
                c.setValue(QString::fromLatin1(f), Value(v));
        }
        // All rows are committed together. A fatal assert in a helper leaves only the helper, so
        // the calling test would still run on.
        ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    }
    // Two users: ana with a password, ivo without.
    void seedUsers()
    {
        // Kept so that a test can later compare the stored hash with it and show that nothing was
        // written.
        anaHash = shell::PasswordHash::hash(QStringLiteral("stara"), Cheap);
        add(QStringLiteral("operateri"),
            {{{"oper_id", "ANA"}, {"loginname", "ana"}, {"sifra", anaHash}, {"ime", "Ana"}},
             {{"oper_id", "IVO"}, {"loginname", "ivo"}, {"ime", "Ivo"}}});
    }

    // A field of every row, in table order, read by another session.
    QStringList stored(const QString& table, const char* field)
    {
        // Reading through a separate session shows what was really saved; edits still buffered in
        // a form set do not appear.
        platform::DataSession s(tdb.db());
        s.use(table, table);
        platform::Cursor& c = *s.cursor(table);
        // Values are trimmed, so an empty field and one padded with blanks both come back as an
        // empty string.
        QStringList out;
        for (c.goTop(); !c.eof(); c.skip())
            out << c.secret(QString::fromLatin1(field)).text().trimmed();
        return out;
    }
    // Who the login dialog lets in for a typed name and password ("" nobody), and
    // the settings profile it finds for that user.
    struct Login {
        QString user, profile;
    };
    Login login(const QString& name, const QString& password)
    {
        // A fresh app object starts each attempt, so no user id can be left over from an earlier
        // login. The separate sink keeps login messages out of the fixture's sink, whose entries
        // the tests count.
        framework::app oapp;
        framework::MessageSink quiet;
        shell::frmLogin dlg(oapp, tdb.db(), QString(), &quiet);
        EXPECT_TRUE(dlg.isOpen());
        dlg.txtUserName()->setText(name);
        dlg.txtPassWord()->setText(password);
        dlg.validatepassword();
        return {oapp.cCurrentUserID.trimmed(), oapp.cCurrentUserProfileID.trimmed()};
    }

    // Key presses sent to the box as typing would send them.
    static void keys(QLineEdit* w, const QString& text)
    {
        // With everything selected, the first key replaces the old content.
        w->selectAll();
        for (QChar ch : text) {
            // The key code comes from the capital letter, as Qt's codes for Latin letters do,
            // while the event text keeps the case typed. Real key events matter here: a read-only
            // QLineEdit ignores them but would still accept setText().
            QKeyEvent press(QEvent::KeyPress, int(ch.toUpper().unicode()), Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(w, &press);
        }
    }
    // Makes a grid row current as a click would.
    static void pick(CodeListFormSet* fs, int row)
    {
        auto* g = qobject_cast<framework::xgrdstd*>(fs->browsegrid());
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(g->setcurrentrow(row));
    }
    static QString shown(CodeListFormSet* fs, const QString& field)
    {
        // Going through the "text" property lets one helper read any control that has one, without
        // knowing its class.
        return fs->frmData()->findChild<QWidget*>(QStringLiteral("txt") + field)->property("text").toString().trimmed();
    }
    SetLoginDialog* clickSetLogin(OperateriFormSet* fs)
    {
        auto* b = fs->frmData()->findChild<framework::xcmdstd*>(QStringLiteral("cmdsetlogin"));
        EXPECT_NE(b, nullptr);
        // The check above does not stop the function, and a fatal assert cannot be used in one
        // that returns a value, hence the explicit way out.
        if (!b)
            return nullptr;
        EXPECT_EQ(b->text(), QStringLiteral("Prijava i šifra..."));
        // The handler runs inside click(), and the dialog must not block there, because tests fill
        // it in after this returns. The result is null when the form set refuses to open it.
        b->click();
        return fs->setlogindialog();
    }
    static void fill(SetLoginDialog* d, const QString& login, const QString& pw, const QString& repeat)
    {
        d->loginEdit()->setText(login);
        d->passwordEdit()->setText(pw);
        d->repeatEdit()->setText(repeat);
    }

    // Declared first and so destroyed last, after the sink and the list of form sets.
    testsupport::TestDatabase tdb;
    framework::MessageSink sink;
    QList<QPointer<CodeListFormSet>> opened;
    QString anaHash;
};

// Id and login name must ignore typing in both modes: the id is given by the database and the
// login name is set in its own dialog.
TEST_F(AdminFormSetsTest, UserIdAndLoginCannotBeTypedWhileEditingOrAdding)
{
    seedUsers();
    OperateriFormSet* fs = users();
    ASSERT_NE(fs, nullptr);
    framework::xfrmstd* data = fs->frmData();
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    // Showing first that keys reach an open box means that the unchanged boxes below refused them,
    // and the keys were not simply lost.
    keys(fs->box("ime"), "Anax");   // a box that may be typed into
    EXPECT_EQ(shown(fs, "ime"), QStringLiteral("Anax"));
    // The mode reads 1 while editing and 2 while adding, as checked again after NEW.
    EXPECT_EQ(fs->getdatasourceprop(QString(), "NDATAMANMODE").number().toInt64(), 1);
    keys(fs->box("oper_id"), "Z");
    keys(fs->box("loginname"), "z");
    EXPECT_EQ(shown(fs, "oper_id"), QStringLiteral("ANA"));
    EXPECT_EQ(shown(fs, "loginname"), QStringLiteral("ana"));
    // EDIT and NEW are sent to the browse form, SAVE to the data form.
    data->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(stored("operateri", "ime"), QStringList({"Anax", "Ivo"}));
    EXPECT_EQ(stored("operateri", "oper_id"), QStringList({"ANA", "IVO"}));
    EXPECT_EQ(stored("operateri", "loginname"), QStringList({"ana", "ivo"}));

    fs->frmBrowse()->exectask(QStringLiteral("NEW"));
    EXPECT_EQ(fs->getdatasourceprop(QString(), "NDATAMANMODE").number().toInt64(), 2);
    EXPECT_EQ(data->findChild<QLabel*>("txtsifra")->text(), QStringLiteral("(nije postavljena)"));
    keys(fs->box("oper_id"), "NOVI");
    keys(fs->box("loginname"), "novi");
    keys(fs->box("ime"), "Maja");
    EXPECT_EQ(shown(fs, "loginname"), QString());
    data->exectask(QStringLiteral("SAVE"));
    const QStringList ids = stored("operateri", "oper_id");
    // Fatal, because the checks below take the last row as the new one.
    ASSERT_EQ(ids.size(), 3);
    EXPECT_EQ(stored("operateri", "ime").last(), QStringLiteral("Maja"));
    EXPECT_FALSE(ids.last().isEmpty());   // given by the database, unique
    EXPECT_NE(ids.last(), QStringLiteral("NOVI"));
    EXPECT_EQ(ids.count(ids.last()), 1);
    // A new user starts with neither login name nor password, although "novi" was typed.
    EXPECT_EQ(stored("operateri", "loginname").last(), QString());
    EXPECT_EQ(stored("operateri", "sifra").last(), QString());
}

// Follows the hash along each way it could get out: grid cells, the data form, getdata() and the
// result handed to a calling control.
TEST_F(AdminFormSetsTest, PasswordHashIsNeverShownOrHandedOn)
{
    seedUsers();
    OperateriFormSet* fs = users();
    ASSERT_NE(fs, nullptr);
    auto* g = qobject_cast<framework::xgrdstd*>(fs->browsegrid());
    ASSERT_NE(g, nullptr);
    QAbstractItemModel* m = g->model();
    ASSERT_EQ(m->rowCount(), 2);
    for (int c = 0; c < m->columnCount(); ++c) {
        EXPECT_NE(m->headerData(c, Qt::Horizontal).toString(), QStringLiteral("Šifra"));
        // A '$' is taken as the sign of a hash, as no other seeded value contains one. Edit and
        // tooltip texts are checked as well as the displayed one, since a cell can carry more than
        // it shows.
        for (int r = 0; r < m->rowCount(); ++r)
            for (int role : {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole})
                EXPECT_FALSE(m->index(r, c).data(role).toString().contains(u'$'));
    }

    // the data form says whether a password is set, the same for any hash
    framework::xfrmstd* data = fs->frmData();
    auto* state = data->findChild<shell::PasswordStateLabel*>("txtsifra");
    ASSERT_NE(state, nullptr);
    // Collects the text of all labels and line edits at any depth in the form, hidden ones
    // included.
    auto texts = [&] {
        QStringList out;
        for (QLabel* l : data->findChildren<QLabel*>())
            out << l->text();
        for (QLineEdit* e : data->findChildren<QLineEdit*>())
            out << e->text();
        return out.join(u'|');
    };
    EXPECT_EQ(state->text(), QStringLiteral("********"));
    EXPECT_FALSE(texts().contains(u'$'));
    // Moving to another row must refresh the label: ivo has no password, and going back to ana
    // brings the mask again.
    pick(fs, 1);
    EXPECT_EQ(state->text(), QStringLiteral("(nije postavljena)"));
    pick(fs, 0);
    EXPECT_EQ(state->text(), QStringLiteral("********"));

    // nor does a lookup return it
    fs->retmode = QStringLiteral("RC");
    framework::ValueArray r;
    EXPECT_EQ(fs->getdata(Value(), r), 1);
    EXPECT_EQ(columnOf(r, "SIFRA"), -1);
    // One row of field names plus one record.
    EXPECT_EQ(r.rows(), 2);
    QStringList names;
    for (int c = 0; c < r.cols(); ++c) {
        names << r.at(0, c).text();
        EXPECT_FALSE(r.at(1, c).text().contains(u'$'));
    }
    // Pins the number of returned columns, so a field added to the lookup result makes this check
    // fail.
    EXPECT_EQ(names.size(), 12);
    EXPECT_TRUE(names.contains(QStringLiteral("LOGINNAME")));
    // Asking for the hash by name still returns a cell, but a blank one.
    fs->retmode = QStringLiteral("FLD:sifra");
    fs->getdata(Value(), r);
    EXPECT_TRUE(r.at(1, 0).text().trimmed().isEmpty());

    Caller caller;
    // The picker gets its settings as named parameters; Caller_ID carries the calling object
    // itself instead of a value.
    framework::CtrlArray params = framework::CtrlArray::make();
    params.fill(QStringLiteral("Caller_ID"), Value(), &caller);
    params.fill(QStringLiteral("RetMode"), Value(QStringLiteral("RC")));
    params.fill(QStringLiteral("StartMode"), Value(QStringLiteral("STEALTH")));
    params.fill(QStringLiteral("cLinkMode"), Value(QStringLiteral("LOOKUP")));
    CodeListFormSet* picker = open(QStringLiteral("operateri"), &params);
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(caller.picker.data(), picker);
    picker->afterretresmode = QStringLiteral("STAY");
    picker->returnresult();
    // Finding OPER_ID first proves that a result arrived; an empty result would also lack SIFRA.
    ASSERT_GE(columnOf(caller.result, "OPER_ID"), 0);
    EXPECT_EQ(caller.result.at(1, columnOf(caller.result, "OPER_ID")).text().trimmed(), QStringLiteral("ANA"));
    EXPECT_EQ(columnOf(caller.result, "SIFRA"), -1);
}

TEST_F(AdminFormSetsTest, SetLoginAndPasswordThenTheLoginFindsTheUser)
{
    seedUsers();
    OperateriFormSet* fs = users();
    ASSERT_NE(fs, nullptr);
    pick(fs, 1);   // ivo, no password yet
    // Held in a QPointer so that the test can see the dialog being destroyed after OK.
    QPointer<SetLoginDialog> d = clickSetLogin(fs);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->loginEdit()->text(), QStringLiteral("ivo"));
    EXPECT_EQ(d->passwordEdit()->echoMode(), QLineEdit::Password);
    // The blanks around the login name must be dropped on saving, as the stored "ivan.h" shows.
    // The password has inner spaces and a non-ASCII letter, and must work unchanged at login.
    fill(d, QStringLiteral(" ivan.h "), QStringLiteral("Nova šifra 7"), QStringLiteral("Nova šifra 7"));
    d->okButton()->click();
    flush();
    EXPECT_FALSE(d);   // closed
    EXPECT_TRUE(sink.entries().isEmpty());
    EXPECT_EQ(stored("operateri", "loginname"), QStringList({"ana", "ivan.h"}));
    EXPECT_EQ(login(QStringLiteral("ivan.h"), QStringLiteral("Nova šifra 7")).user, QStringLiteral("IVO"));
    // The old login name must stop working at once, and "sifra" must not pass for "šifra".
    EXPECT_EQ(login(QStringLiteral("ivo"), QStringLiteral("Nova šifra 7")).user, QString());
    EXPECT_EQ(login(QStringLiteral("ivan.h"), QStringLiteral("Nova sifra 7")).user, QString());
    // The form set opened earlier must show the new login name and password state without being
    // reopened.
    EXPECT_EQ(shown(fs, "loginname"), QStringLiteral("ivan.h"));
    EXPECT_EQ(fs->frmData()->findChild<QLabel*>("txtsifra")->text(), QStringLiteral("********"));

    // a user keeps her own login name with a new password
    pick(fs, 0);
    d = clickSetLogin(fs);
    ASSERT_TRUE(d);
    // The check for a name already in use must leave out the user's own row, or nobody could
    // change just a password.
    fill(d, QStringLiteral("ana"), QStringLiteral("nova"), QStringLiteral("nova"));
    EXPECT_TRUE(d->save());
    EXPECT_EQ(login(QStringLiteral("ana"), QStringLiteral("nova")).user, QStringLiteral("ANA"));
    EXPECT_EQ(login(QStringLiteral("ana"), QStringLiteral("stara")).user, QString());
}

// Each refused entry must give exactly one message, leave the table as it was and keep the dialog
// open with its text as typed.
TEST_F(AdminFormSetsTest, RefusedLoginsWriteNothingAndKeepTheDialog)
{
    seedUsers();
    OperateriFormSet* fs = users();
    ASSERT_NE(fs, nullptr);
    pick(fs, 1);   // ivo
    struct Case {
        const char* name;
        QString login, password, repeat;
        QString message;
    };
    // Each row breaks one rule. 21 letters is one over the limit of 20, " ana " clashes only once
    // trimmed, and the two blank passwords match, so they are refused for being blank and not as a
    // mismatch.
    const QList<Case> cases = {
        {"blank login", "   ", "x", "x", "Ime za prijavu ne smije biti prazno."},
        {"too long", QString(21, u'a'), "x", "x", "Ime za prijavu smije imati najviše 20 znakova."},
        {"another user's", " ana ", "x", "x", "Ime za prijavu već koristi drugi korisnik."},
        {"blank password", "ivo", "  ", "  ", "Šifra ne smije biti prazna."},
        {"mismatch", "ivo", "jedna", "druga", "Šifre se ne podudaraju. Upišite istu šifru dvaput."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied on each turn so that the count of one below belongs to this case alone.
        sink.clear();
        QPointer<SetLoginDialog> d = clickSetLogin(fs);
        ASSERT_TRUE(d);
        fill(d, c.login, c.password, c.repeat);
        d->okButton()->click();
        // If OK had scheduled the dialog for deletion, it would go here and the next assert would
        // fail.
        flush();
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->loginEdit()->text(), c.login);
        EXPECT_EQ(d->passwordEdit()->text(), c.password);
        EXPECT_EQ(d->repeatEdit()->text(), c.repeat);
        ASSERT_EQ(sink.entries().size(), 1);
        EXPECT_EQ(sink.entries().first().text, c.message);
        EXPECT_EQ(sink.entries().first().type, framework::MessageSink::IconStop);
        EXPECT_EQ(stored("operateri", "loginname"), QStringList({"ana", "ivo"}));
        EXPECT_EQ(stored("operateri", "sifra"), QStringList({anaHash, QString()}));
        // Closing the dialog lets the next case begin with a new one, filled again from the
        // unchanged row.
        d->cancelButton()->click();
        flush();
        EXPECT_FALSE(d);
    }
    // a row with unsaved edits is refused before anything is asked
    sink.clear();
    // The new name stays in the form set's buffer, so the table still holds "Ivo" at the end.
    fs->box("ime")->typetext(QStringLiteral("Ivica"));
    EXPECT_EQ(clickSetLogin(fs), nullptr);
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_EQ(sink.entries().first().text, QStringLiteral("Najprije spremite ili poništite izmjene korisnika."));
    EXPECT_EQ(stored("operateri", "ime"), QStringList({"Ana", "Ivo"}));
}

// The profile found at login depends on its owner, so giving P1 to another user must change the
// next login for both users.
TEST_F(AdminFormSetsTest, ChangedProfileOwnerIsWhatTheNextLoginReads)
{
    // Both users share one hash and therefore one password, which leaves the profile owner as the
    // difference that matters.
    const QString hash = shell::PasswordHash::hash(QStringLiteral("ivina"), Cheap);
    add(QStringLiteral("operateri"), {{{"oper_id", "ANA"}, {"loginname", "ana"}, {"sifra", hash}},
                                      {{"oper_id", "IVO"}, {"loginname", "ivo"}, {"sifra", hash}}});
    add(QStringLiteral("profiles"), {{{"profile_id", "P1"}, {"owner_id", "ANA"}}, {{"profile_id", "P2"}, {"owner_id", "IVO"}}});
    // The starting point before the change: ivo owns only P2.
    EXPECT_EQ(login(QStringLiteral("ivo"), QStringLiteral("ivina")).profile, QStringLiteral("P2"));
    CodeListFormSet* fs = open(QStringLiteral("profiles"));
    ASSERT_NE(fs, nullptr);
    // No row is picked, so the edit falls on the first profile, P1.
    fs->frmBrowse()->exectask(QStringLiteral("EDIT"));
    fs->box("owner_id")->typetext(QStringLiteral("IVO"));
    // The typed owner has to pass the box's own check before the save; IVO is the id of a seeded
    // user.
    EXPECT_TRUE(fs->box("owner_id")->valid());
    fs->frmData()->exectask(QStringLiteral("SAVE"));
    EXPECT_EQ(stored("profiles", "owner_id"), QStringList({"IVO", "IVO"}));
    EXPECT_EQ(login(QStringLiteral("ivo"), QStringLiteral("ivina")).profile, QStringLiteral("P1"));   // first in table order
    const Login ana = login(QStringLiteral("ana"), QStringLiteral("ivina"));
    EXPECT_EQ(ana.user, QStringLiteral("ANA"));
    // With P1 gone ana owns no profile: she is still let in, but her profile id stays empty.
    EXPECT_EQ(ana.profile, QString());
}

} // namespace
