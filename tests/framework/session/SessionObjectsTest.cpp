/*
 * Checks how the session objects for user, branch, workstation and company copy a table row into
 * named values, and how app gathers them after login. Tests in the fixture commit rows through
 * seed, then build the objects on the same database and compare their texts. User and branch are
 * filled on construction, while workstation and company stay unread until loadData is called. The
 * user's posl_id is the key handed to the branch object, so a user without a row leads to a blank
 * branch. The last test stands outside the fixture, opens a database without tables and watches
 * the process-wide error handler.
 */
#include "framework/session/Company.h"
#include "framework/session/Devices.h"
#include "framework/session/Poslovnice.h"
#include "framework/session/AppSettings.h"
#include "framework/session/UserAttr.h"
#include "framework/session/UserProfile.h"
#include "framework/session/app.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;
using namespace framework;

namespace {

using Row = QList<std::pair<QString, QString>>;

class SessionObjectsTest : public ::testing::Test {
protected:
    testsupport::TestDatabase tdb;

    // Appends committed rows of text fields.
    void seed(const QString& table, const QList<Row>& rows)
    {
        DataSession s(tdb.db());
        // A failed ASSERT leaves this helper but not the calling test, which then runs on with
        // rows missing; look at the first failure reported.
        ASSERT_TRUE(s.use(table, table)) << s.lastError().message.toStdString();
        Cursor* c = s.cursor(table);
        // Set before the first append; the one commit after the loop then writes the whole batch.
        c->setBufferMode(5);
        for (const Row& row : rows) {
            ASSERT_TRUE(c->append());
            for (const auto& [field, value] : row)
                ASSERT_TRUE(c->setValue(field, value)) << field.toStdString();
        }
        ASSERT_TRUE(c->commit()) << c->lastError().message.toStdString();
    }

    // Counts through a session of its own, so the result does not depend on cursors held by the
    // object under test. EXPECT is used because ASSERT cannot stand in a function that returns a
    // value.
    qint64 rowCount(const QString& table)
    {
        DataSession s(tdb.db());
        EXPECT_TRUE(s.use(table, table));
        return s.cursor(table)->count();
    }

    // The rows are picked to trip up loose lookups: ANA is the beginning of ANAK and comes after
    // it, IVO points to branch XX, which has no row, and both tables hold a row with a blank key.
    // Changing a key here can empty several tests of their meaning.
    void seedUsers()
    {
        seed(QStringLiteral("operateri"),
             {{{"oper_id", "ANAK"}, {"loginname", "ana"}, {"sifra", "$argon2id$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaA"},
               {"ime", " Ana "}, {"prezime", "Kovač"}, {"tel1", "01 111"}, {"tel2", "091 222"}, {"fax1", "01 333"},
               {"emailadr", "ana@firma.hr"}, {"grupe", "SPED"}, {"posl_id", "ZG"}, {"oib", "12345678901"}},
              {{"oper_id", "ANA"}, {"ime", "Druga"}, {"posl_id", "ST"}},
              {{"oper_id", "IVO"}, {"ime", "Ivo"}, {"posl_id", "XX"}},
              {{"oper_id", ""}, {"ime", "Bez šifre"}, {"posl_id", ""}}});
        seed(QStringLiteral("poslovnice"),
             {{{"posl_id", ""}, {"naziv", "Bez oznake"}},
              {{"posl_id", "ZG"}, {"naziv", "Zagreb"}, {"adresa", "Ilica 1"}, {"mjesto", "Zagreb"},
               {"postbr", "10000"}, {"tel1", "01 100"}, {"fax1", "01 101"}, {"ouaccntcode", "100"}},
              {{"posl_id", "ST"}, {"naziv", "Split"}}});
    }
};

TEST_F(SessionObjectsTest, UserRowIsCopiedWithoutThePasswordHashAndTheTableIsClosed)
{
    seedUsers();
    UserAttr u(tdb.db(), QStringLiteral("ANAK"));
    EXPECT_EQ(u.userid(), QStringLiteral("ANAK"));
    EXPECT_EQ(u.text(u"oper_id").trimmed(), QStringLiteral("ANAK"));
    EXPECT_EQ(u.text(u"loginname").trimmed(), QStringLiteral("ana"));
    // The seeded " Ana " comes back as its leading blank, three letters and 26 blanks, 30
    // characters in total, so the copy neither trims nor shortens the field.
    EXPECT_EQ(u.text(u"ime"), QStringLiteral(" Ana").leftJustified(30, u' ')) << "copied as stored";
    EXPECT_EQ(u.text(u"prezime").trimmed(), QStringLiteral("Kovač"));
    EXPECT_EQ(u.text(u"tel2").trimmed(), QStringLiteral("091 222"));
    EXPECT_EQ(u.text(u"emailadr").trimmed(), QStringLiteral("ana@firma.hr"));
    EXPECT_EQ(u.text(u"grupe").trimmed(), QStringLiteral("SPED"));
    EXPECT_EQ(u.text(u"posl_id").trimmed(), QStringLiteral("ZG"));
    EXPECT_EQ(u.text(u"oib"), QStringLiteral("12345678901"));
    // No uq_id is seeded, so ten characters left after trimming can come only from the key the row
    // got when it was appended.
    EXPECT_EQ(u.text(u"uq_id").trimmed().size(), 10) << "the row's key replaces the declared blank";
    EXPECT_FALSE(u.has(u"sifra"));
    // Goes through the values under whatever name they have, so a hash copied into another field
    // would be noticed too.
    for (const QString& name : u.names())
        EXPECT_FALSE(u.text(name).contains(u"argon2")) << name.toStdString();
    EXPECT_FALSE(u.session().isOpen(u"operateri"));
}

TEST_F(SessionObjectsTest, UserIdMustEqualTheKey)
{
    seedUsers();
    // An empty ime stands for "no row found". Names are compared trimmed, and the width is checked
    // apart from that.
    struct Case {
        QString id;
        QString ime;   // "" : blank values
    };
    const QList<Case> cases = {
        {"ANA", "Druga"},
        {QStringLiteral("ANAK").leftJustified(10, u' '), " Ana"},   // as stored, trailing blanks kept
        {"AN", ""},        // a beginning of a key is no key
        {"anak", ""},      // case counts
        {"ANAKX", ""},
        {"", ""},          // a blank id finds nobody, not the first blank row
        {"   ", ""},
    };
    // A search by beginning would answer "ANA" with the row of ANAK, giving "Ana" instead of
    // "Druga". The padded "ANAK" must still match, because that is the form in which the key is
    // stored.
    for (const Case& c : cases) {
        UserAttr u(tdb.db(), c.id);
        EXPECT_EQ(u.text(u"ime").trimmed(), c.ime.trimmed()) << "id '" << c.id.toStdString() << "'";
        // Tells a blank value from a missing one: with no row found, ime is still 30 blanks and
        // not an empty string.
        EXPECT_EQ(u.text(u"ime").size(), 30);
        EXPECT_FALSE(u.has(u"sifra"));
    }
}

TEST_F(SessionObjectsTest, UnknownUserGivesBlankValuesOfEveryKind)
{
    seedUsers();
    UserAttr u(tdb.db(), QStringLiteral("NEMA"));
    EXPECT_EQ(u.userid(), QStringLiteral("NEMA"));
    // An unknown id still yields the full set of fields at their widths, so callers can use the
    // values without asking whether the user exists.
    EXPECT_EQ(u.text(u"oper_id"), QString(10, u' '));
    EXPECT_EQ(u.text(u"posl_id"), QString(10, u' '));
    EXPECT_EQ(u.text(u"emailadr"), QString(60, u' '));
    EXPECT_FALSE(u.has(u"sifra"));
    // the branch of such a user is blank too
    Poslovnice ou(tdb.db(), u.text(u"posl_id"));
    // The first branch row has a blank key and the name "Bez oznake". Fifty blanks here show that
    // a blank posl_id did not pick it up.
    EXPECT_EQ(ou.text(u"naziv"), QString(50, u' '));

    // Differs from an unknown id: nothing is looked up, so not even blank fields are added, and
    // uq_id is empty instead of blank-padded.
    UserAttr none(tdb.db());
    EXPECT_EQ(none.names(), (QStringList{"userid", "uq_id"})) << "without an id nothing is read";
    EXPECT_TRUE(none.text(u"uq_id").isEmpty());
}

TEST_F(SessionObjectsTest, BranchOfTheUser)
{
    seedUsers();
    struct Case {
        QString user;
        QString naziv;
    };
    // ANAK leads through ZG to Zagreb and ANA through ST to Split. IVO's XX matches no branch and
    // NEMA has a blank posl_id; both must end with a blank name.
    for (const Case& c : QList<Case>{{"ANAK", "Zagreb"}, {"ANA", "Split"}, {"IVO", ""}, {"NEMA", ""}}) {
        UserAttr u(tdb.db(), c.user);
        Poslovnice ou(tdb.db(), u.text(u"posl_id"));
        EXPECT_EQ(ou.text(u"naziv").trimmed(), c.naziv) << c.user.toStdString();
        EXPECT_FALSE(ou.session().isOpen(u"poslovnice"));
    }
    Poslovnice zg(tdb.db(), QStringLiteral("ZG"));
    EXPECT_EQ(zg.text(u"adresa").trimmed(), QStringLiteral("Ilica 1"));
    EXPECT_EQ(zg.text(u"mjesto").trimmed(), QStringLiteral("Zagreb"));
    EXPECT_EQ(zg.text(u"postbr").trimmed(), QStringLiteral("10000"));
    EXPECT_EQ(zg.text(u"fax1").trimmed(), QStringLiteral("01 101"));
    EXPECT_EQ(zg.text(u"ouaccntcode").trimmed(), QStringLiteral("100"));
}

TEST_F(SessionObjectsTest, WorkstationIsNotReadWhenCreatedAndFoundByTrimmedName)
{
    // One stored key has a leading blank, and the first lookup below passes a trailing one, so
    // both the row's key and the given name have to be trimmed before they are compared.
    seed(QStringLiteral("devices"), {{{"device_id", "WS1"}, {"naziv", "Šalter 1"}, {"posl_id", "ZG"}},
                                     {{"device_id", " WS2"}, {"naziv", "Šalter 2"}}});
    Devices d(tdb.db(), QStringLiteral("WS1 "));
    EXPECT_EQ(d.text(u"device_id"), QStringLiteral("WS1 ")) << "kept as given";
    EXPECT_EQ(d.text(u"fisdevcode"), QStringLiteral("1"));
    EXPECT_FALSE(d.has(u"naziv")) << "creation reads no table";
    EXPECT_EQ(d.session().settings().database, QString()) << "no current database";

    d.loadData();
    EXPECT_EQ(d.text(u"naziv").trimmed(), QStringLiteral("Šalter 1"));
    EXPECT_EQ(d.text(u"posl_id").trimmed(), QStringLiteral("ZG"));
    // The seeded row gives no fisdevcode; the "1" set on creation is still there after the load.
    EXPECT_EQ(d.text(u"fisdevcode"), QStringLiteral("1"));
    EXPECT_FALSE(d.session().isOpen(u"devices"));

    Devices d2(tdb.db(), QStringLiteral("WS2"));
    d2.loadData();
    EXPECT_EQ(d2.text(u"naziv").trimmed(), QStringLiteral("Šalter 2")) << "leading blanks of the row ignored";

    Devices unknown(tdb.db(), QStringLiteral("WS9"));
    unknown.loadData();
    // Before loadData the name naziv did not exist; now it does, as 50 blanks. Loading therefore
    // defines the fields even when no row matches.
    EXPECT_EQ(unknown.text(u"naziv"), QString(50, u' '));
    EXPECT_EQ(rowCount(QStringLiteral("devices")), 2) << "an unknown workstation adds no row";

    Devices blank(tdb.db(), QString());
    blank.loadData();
    EXPECT_EQ(blank.text(u"naziv"), QString(50, u' ')) << "a blank name finds no row";
}

TEST_F(SessionObjectsTest, CompanyReadsNothingUntilLoaded)
{
    seed(QStringLiteral("company"), {{{"naziv", "Špedicija d.o.o."}}});
    Company c(tdb.db(), QString());
    EXPECT_TRUE(c.names().isEmpty());
    EXPECT_EQ(c.NCTS(), nullptr);
    EXPECT_EQ(c.session().settings().database, QString());
    c.loadData();
    EXPECT_EQ(c.text(u"naziv").trimmed(), QStringLiteral("Špedicija d.o.o."));
    // Must be ASSERT, since the next lines dereference the pointer, which stays null until
    // loadData has run.
    ASSERT_NE(c.NCTS(), nullptr);
    // No nctsdata was seeded, so this is the default prefix.
    EXPECT_EQ(c.NCTS()->value(u"LRNPref")->text(), QStringLiteral("00"));
    EXPECT_EQ(c.NCTS()->value(u"G2BICRpref")->text(), QString());
    EXPECT_FALSE(c.session().isOpen(u"company"));
}

TEST_F(SessionObjectsTest, CompanyNctsPrefixFromTheFirstXmlRow)
{
    // In the first row lrnpref follows another element, so it has to be found by name and not by
    // position. The value "HRV" is cut to "HR", and "SI" in the second row must not replace it.
    const QString rows = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<VFPData>\n"
        "<company_ncts><drugo>x</drugo><lrnpref>HRV</lrnpref></company_ncts>\n"
        "<company_ncts><lrnpref>SI</lrnpref></company_ncts>\n</VFPData>\n");
    struct Case {
        QString nctsdata;
        QString lrnpref;
    };
    const QList<Case> cases = {
        {rows, "HR"},                                  // the first row, cut to two characters
        {"", "00"},
        {"<VFPData></VFPData>", "00"},                 // no row
        {"<VFPData><company_ncts>", "00"},             // not well-formed
    };
    // A fresh database for each case keeps the company table at one row; in a shared one, the row
    // of an earlier case could be read instead.
    for (const Case& k : cases) {
        testsupport::TestDatabase db;
        DataSession s(db.db());
        ASSERT_TRUE(s.use(QStringLiteral("company"), QStringLiteral("company")));
        Cursor* t = s.cursor(u"company");
        ASSERT_TRUE(t->append());
        ASSERT_TRUE(t->setValue(u"nctsdata", k.nctsdata));
        ASSERT_TRUE(t->commit());
        Company c(db.db());
        c.loadData();
        ASSERT_NE(c.NCTS(), nullptr);
        EXPECT_EQ(c.NCTS()->value(u"LRNPref")->text(), k.lrnpref) << k.nctsdata.toStdString();
        // The alias carrying the name of the XML row element must not stay open after the load.
        EXPECT_FALSE(c.session().isOpen(u"company_ncts"));
    }

    // This test put nothing into tdb, so its company table has no rows. NCTS is created all the
    // same, with the default prefix.
    Company empty(tdb.db());
    empty.loadData();
    EXPECT_EQ(empty.text(u"naziv"), QString(60, u' ')) << "an empty table gives blank values";
    EXPECT_EQ(empty.NCTS()->value(u"LRNPref")->text(), QStringLiteral("00"));
}

TEST_F(SessionObjectsTest, AppAttachesTheSessionObjectsOfTheLoggedInUser)
{
    seedUsers();
    seed(QStringLiteral("devices"), {{{"device_id", "WS1"}, {"naziv", "Šalter 1"}}});
    app oapp;
    // The part before "#" is the machine name. The device gets it with its trailing blank, "WS1 ",
    // while cLocalMachineID holds the trimmed "WS1".
    oapp.readini(QStringLiteral("WS1 #ivo"));
    oapp.cCurrentUserID = QStringLiteral("ANAK").leftJustified(10, u' ');   // as the login leaves it
    UserProfile profile(tdb.db());
    oapp.attachSessionObjects(tdb.db(), &profile);

    ASSERT_TRUE(oapp.user && oapp.ou && oapp.company && oapp.device);
    EXPECT_EQ(oapp.user->text(u"prezime").trimmed(), QStringLiteral("Kovač"));
    EXPECT_FALSE(oapp.user->has(u"sifra"));
    EXPECT_EQ(oapp.ou->text(u"naziv").trimmed(), QStringLiteral("Zagreb"));
    EXPECT_EQ(oapp.device->text(u"device_id"), QStringLiteral("WS1 ")) << "the machine name untrimmed";
    EXPECT_EQ(oapp.device->text(u"fisdevcode"), QStringLiteral("1"));
    // A row for WS1 with a naziv is seeded, so the missing name proves that attaching does not
    // load the device.
    EXPECT_FALSE(oapp.device->has(u"naziv"));
    // A load would define naziv even from an empty table; its absence shows that the company was
    // left unread.
    EXPECT_FALSE(oapp.company->has(u"naziv"));
    EXPECT_EQ(oapp.company->NCTS(), nullptr);
    // Compares addresses: app keeps the caller's pointer and makes no profile of its own.
    EXPECT_EQ(oapp.oUsrSettings, &profile);
    EXPECT_EQ(oapp.cLocalMachineID, QStringLiteral("WS1"));
}

TEST(SessionObjectsErrorTest, ATableThatDoesNotOpenReachesTheErrorHandlerOfUserAndBranchOnly)
{
    // Declared before the database so that it is destroyed after it, when the file is closed and
    // can be removed.
    QTemporaryDir dir;
    ConnectionConfig cfg;
    cfg.sqliteFile = dir.filePath(QStringLiteral("prazna.db"));
    EngineError e;
    auto db = Database::open(cfg, Catalog(), &e);   // a database without the tables
    ASSERT_TRUE(db) << e.message.toStdString();

    AppSettings& program = AppSettings::instance();
    // The settings object is shared by the process and the handler below captures the local list
    // by reference, so it must be put back before the test ends. Keep ASSERTs out of the lines up
    // to the restore, as an early return would skip it.
    const ErrorHandler saved = program.onError;
    QStringList seen;
    program.onError = {QStringLiteral("test"), [&](const AppError& err) {
                           seen << err.program;
                           EXPECT_FALSE(err.message.isEmpty());
                           return true;
                       }};
    UserAttr u(*db, QStringLiteral("ANAK"));
    Poslovnice ou(*db, QStringLiteral("ZG"));
    Devices d(*db, QStringLiteral("WS1"));
    d.loadData();
    Company c(*db);
    c.loadData();
    program.onError = saved;

    // Four objects failed to open their table, but just two entries arrive, in order of
    // construction. Devices and Company go on without a report.
    EXPECT_EQ(seen, (QStringList{"UserAttr.loadUserData", "Poslovnice.loadData"}));
    // With the table unavailable no blank fields are added, unlike for an id that is merely
    // unknown.
    EXPECT_EQ(u.names(), (QStringList{"userid", "uq_id"}));
    EXPECT_EQ(c.NCTS()->value(u"LRNPref")->text(), QStringLiteral("00"));
}

} // namespace
