/*
 * Checks that UserProfile keeps form settings as text rows of the table settings, found by profile
 * id and object path, and that two workstations see each other's writes. The fixture loads the
 * profile REFERENT twice, as mine and, over a second connection to the same data, as theirs.
 * stored() reads the rows through a separate session, so it shows what was really committed.
 * startStalePut leaves an unsaved change in mine, so the next put meets a row altered elsewhere.
 * Both profiles report to one sink, which must stay empty unless a put fails for good.
 */
#include "framework/session/UserProfile.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

using framework::MessageSink;
using framework::UserProfile;
using framework::ValueArray;
using namespace platform;

namespace {

class UserProfileTest : public ::testing::Test {
protected:
    // The order of these members matters: the database and the sink must exist before the profiles
    // that refer to them, and otherDb before theirs. Destruction runs the other way round.
    testsupport::TestDatabase tdb;
    MessageSink sink;
    UserProfile mine{tdb.db(), &sink};
    // The same profile on another workstation.
    std::unique_ptr<Database> otherDb = tdb.openAnother();
    UserProfile theirs{*otherDb, &sink};

    void SetUp() override
    {
        mine.setProfileId(QStringLiteral("REFERENT"));
        theirs.setProfileId(QStringLiteral("REFERENT"));
        ASSERT_TRUE(mine.LoadProfile());
        ASSERT_TRUE(theirs.LoadProfile());
    }

    // The rows of `settings` as a third session reads them: "profile|path|text".
    QStringList stored()
    {
        DataSession s(tdb.db());
        EXPECT_TRUE(s.use(QStringLiteral("settings"), QStringLiteral("settings")));
        QStringList r;
        Cursor& c = *s.cursor(u"settings");
        for (c.goTop(); !c.eof(); c.skip())
            r << c.value(u"profile_id").text() + u'|' + c.value(u"obj_id").text().trimmed() + u'|'
                     + c.value(u"settings").text();
        return r;
    }

    // A put of ours that was under way, its row read, when the other workstation wrote.
    void startStalePut(const QString& path)
    {
        // This is the cursor in the profile's own session, so the change made here is still
        // pending there when mine.put is called next.
        Cursor& c = *mine.session().cursor(u"settings");
        // The key is both fields at full width: "REFERENT" padded to 10 characters, then the path
        // padded to 200. An unpadded path would not equal the stored key.
        const QString key = mine.profile_id().leftJustified(10) + path.leftJustified(200);
        ASSERT_TRUE(c.seek(key, QStringLiteral("settings")));
        // Left without a commit on purpose. In the test that uses it, "TOP=1" must not turn up
        // among the stored rows.
        ASSERT_TRUE(c.setValue(u"settings", QStringLiteral("TOP=1")));
    }
};

} // namespace

TEST_F(UserProfileTest, SettingsArePutAsIniTextAndReadBack)
{
    // Names are stored in upper case, pairs are joined by a carriage return, and true becomes
    // ".T.". Reading turns the texts back into typed values, so "TOP=120" gives the number 120.
    ValueArray geometry = ValueArray::fromRows({{"Top", 120}, {"Left", 5}, {"Height", 300}, {"Width", 640}, {"Visible", true}});
    ASSERT_TRUE(mine.putsettings(QStringLiteral("frmzbpos.frmbrowse"), geometry));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("REFERENT  |frmzbpos.frmbrowse|TOP=120\rLEFT=5\rHEIGHT=300\rWIDTH=640\rVISIBLE=.T.")});

    // Starts with one unrelated row; five rows with TOP first show that the array is replaced and
    // not extended.
    ValueArray read = ValueArray::fromRows({{"x", 1}});
    EXPECT_EQ(mine.getsettings(QStringLiteral("frmzbpos.frmbrowse"), &read), 5);
    EXPECT_EQ(read.at(0, 0), Value("TOP"));
    EXPECT_EQ(read.at(0, 1), Value(120));
    EXPECT_EQ(read.at(4, 1), Value(true));

    // no row, another profile's row or an empty text: no settings, the array as it was
    ValueArray untouched = ValueArray::fromRows({{"x", 1}});
    // The path only adds ".grid1" to a stored one, so a match on the beginning would wrongly find
    // settings.
    EXPECT_EQ(mine.getsettings(QStringLiteral("frmzbpos.frmbrowse.grid1"), &untouched), 0);
    UserProfile other(tdb.db(), &sink);
    other.setProfileId(QStringLiteral("SEF"));
    EXPECT_EQ(other.getsettings(QStringLiteral("frmzbpos.frmbrowse"), &untouched), 0);
    // Here a row does exist, but its text is empty, which counts as no settings.
    ASSERT_TRUE(mine.put(QStringLiteral("frmprazan"), QString()));
    EXPECT_EQ(mine.getsettings(QStringLiteral("frmprazan"), &untouched), 0);
    EXPECT_EQ(untouched, ValueArray::fromRows({{"x", 1}}));
    EXPECT_TRUE(sink.entries().isEmpty());
}

TEST_F(UserProfileTest, AUserWithoutAProfileAndLongPaths)
{
    UserProfile none(tdb.db(), &sink);
    EXPECT_EQ(none.profile_id(), QString(10, u' '));
    none.setProfileId(QString());
    ASSERT_TRUE(none.put(QStringLiteral("frmlogin"), QStringLiteral("TOP=1")));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("          |frmlogin|TOP=1")});
    EXPECT_EQ(none.get(QStringLiteral("frmlogin")), QStringLiteral("TOP=1"));
    EXPECT_EQ(mine.get(QStringLiteral("frmlogin")), QString()) << "the blank profile is a profile of its own";

    // paths that agree in the field's 200 characters share one row
    const QString stem = QStringLiteral("frm.") + QString(196, u'x');
    ASSERT_TRUE(mine.put(stem + QStringLiteral(".column1"), QStringLiteral("WIDTH=31")));
    EXPECT_EQ(mine.get(stem + QStringLiteral(".column2")), QStringLiteral("WIDTH=31"));
    ASSERT_TRUE(mine.put(stem + QStringLiteral(".column2"), QStringLiteral("WIDTH=90")));
    // One row for frmlogin and one for both long paths: the second long put changed the row and
    // added none.
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(UserProfileTest, AnotherWorkstationSeesEveryPutAtOnce)
{
    const QString path = QStringLiteral("frmzbpos.frmbrowse.grid1.column2");
    // Nobody reloads a profile between these calls, so each get has to fetch the row anew. Three
    // puts on one path must leave a single row.
    ASSERT_TRUE(mine.put(path, QStringLiteral("WIDTH=100\rCOLUMNORDER=2")));
    EXPECT_EQ(theirs.get(path), QStringLiteral("WIDTH=100\rCOLUMNORDER=2"));
    ASSERT_TRUE(theirs.put(path, QStringLiteral("WIDTH=120\rCOLUMNORDER=1")));
    EXPECT_EQ(mine.get(path), QStringLiteral("WIDTH=120\rCOLUMNORDER=1")) << "no stale copy of the row";
    ASSERT_TRUE(mine.put(path, QStringLiteral("WIDTH=80\rCOLUMNORDER=2")));
    EXPECT_EQ(theirs.get(path), QStringLiteral("WIDTH=80\rCOLUMNORDER=2")) << "the later release wins";
    EXPECT_EQ(stored().size(), 1);
    EXPECT_TRUE(sink.entries().isEmpty());
}

TEST_F(UserProfileTest, APutOverAChangeOfAnotherWorkstationIsDoneAgainOnTheRowAsItIs)
{
    const QString path = QStringLiteral("frmfaktura");
    ASSERT_TRUE(mine.put(path, QStringLiteral("TOP=10")));

    // Mine has read the row as TOP=10 and changed it when theirs commits TOP=20. The following put
    // must get past that conflict and store TOP=30 without a message.
    startStalePut(path);
    ASSERT_TRUE(theirs.put(path, QStringLiteral("TOP=20")));
    ASSERT_TRUE(mine.put(path, QStringLiteral("TOP=30")));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("REFERENT  |frmfaktura|TOP=30")});
    EXPECT_EQ(theirs.get(path), QStringLiteral("TOP=30"));

    // the other workstation removed the row meanwhile: it is added again, once
    startStalePut(path);
    {
        DataSession s(*otherDb);
        ASSERT_TRUE(s.use(QStringLiteral("settings"), QStringLiteral("settings")));
        Cursor& c = *s.cursor(u"settings");
        // The first row is the right one, as the table holds no other in this test.
        c.goTop();
        ASSERT_TRUE(c.deleteCurrent());
        ASSERT_TRUE(c.commit());
    }
    // The row behind the pending change is gone, so repeating the update would find nothing to
    // change; the put has to append a row, and just one.
    ASSERT_TRUE(mine.put(path, QStringLiteral("TOP=40")));
    EXPECT_EQ(stored(), QStringList{QStringLiteral("REFERENT  |frmfaktura|TOP=40")});
    EXPECT_TRUE(sink.entries().isEmpty());
}

TEST_F(UserProfileTest, APutThatCannotBeSavedIsToldAndReturnsFalse)
{
    // the profile's alias holds a work cursor without the tag: no write can go through
    ASSERT_TRUE(mine.CloseProfile());
    EXPECT_FALSE(mine.session().isOpen(u"settings"));
    ASSERT_TRUE(mine.session().createCursor(QStringLiteral("settings"),
                                            {FieldDef::make(QStringLiteral("profile_id"), FieldType::Character, 10),
                                             FieldDef::make(QStringLiteral("obj_id"), FieldType::Character, 200),
                                             FieldDef::make(QStringLiteral("settings"), FieldType::Memo)}));
    EXPECT_FALSE(mine.put(QStringLiteral("frmzbpos"), QStringLiteral("TOP=1")));
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.entries()[0].isError);
    EXPECT_TRUE(sink.entries()[0].text.contains(QStringLiteral("\"frmzbpos\" nisu spremljene")))
        << sink.entries()[0].text.toStdString();
    // A change left pending after the failure could be written by a later commit of the same
    // cursor.
    EXPECT_FALSE(mine.session().cursor(u"settings")->hasPendingChanges()) << "nothing is left pending";
}
