// A field marked secret: written like any other, never read with the rows, never
// seen by a filter, and given only by Cursor::secret().

#include "tests/platform/EngineFixture.h"

using namespace platform;

namespace {

// The secret field is C(60) while the test hash has 42 characters, so the stored text comes back
// padded with blanks. That is why the checks on secret() trim before they compare.
const char* UserJson = R"J({
  "name": "korisnik",
  "fields": [
    {"name": "ime", "type": "C", "width": 10},
    {"name": "tajna", "type": "C", "width": 60, "secret": true},
    {"name": "napomena", "type": "M"}
  ],
  "tags": [{"name": "ime", "key": "ime"}]
})J";

const QString Hash = QStringLiteral("$argon2id$v=19$m=65536,t=3,p=1$c29s$aGFzaA");

class SecretFieldTest : public ::testing::Test {
protected:
    SecretFieldTest() : tdb({QString::fromUtf8(UserJson)}) {}
    testsupport::TestDatabase tdb;
};

// Looks for a fragment rather than the whole hash, so a cut or padded copy is caught too. A value
// that is not text counts as not holding it.
bool holdsHash(const Value& v)
{
    return v.isText() && v.text().contains(u"argon");
}

} // namespace

TEST_F(SecretFieldTest, WrittenButNeverReadWithTheRows)
{
    ASSERT_TRUE(tdb.db().table(u"korisnik")->field(u"tajna")->secret) << "the mark survives the catalogue";
    DataSession w(tdb.db());
    ASSERT_TRUE(w.use(QStringLiteral("korisnik"), QStringLiteral("k")));
    Cursor& c = *w.cursor(u"k");
    // Mode 5 buffers the whole table: the row and its secret stay pending until commit(), which
    // lets the test ask for both before and after the write.
    c.setBufferMode(5);
    ASSERT_TRUE(c.append());
    ASSERT_TRUE(c.setValue(u"ime", QStringLiteral("ana")));
    ASSERT_TRUE(c.setValue(u"tajna", Hash));
    EXPECT_FALSE(holdsHash(c.value(u"tajna"))) << "not even while it is pending";
    EXPECT_EQ(c.secret(u"tajna").text().trimmed(), Hash);
    ASSERT_TRUE(c.commit()) << c.lastError().message.toStdString();
    EXPECT_FALSE(holdsHash(c.value(u"tajna")));
    EXPECT_EQ(c.secret(u"tajna").text().trimmed(), Hash) << "read from the database";

    // another session: every way a row leaves the engine shows the empty value
    DataSession r(tdb.db());
    ASSERT_TRUE(r.use(QStringLiteral("korisnik"), QStringLiteral("k")));
    Cursor& k = *r.cursor(u"k");
    ASSERT_TRUE(k.goTop());
    // Compared with the field's own empty value, which is stricter than the absence of the hash: a
    // masked or shortened text would fail here.
    EXPECT_EQ(k.value(u"tajna"), k.def().field(u"tajna")->emptyValue());
    EXPECT_FALSE(holdsHash(k.oldValue(k.def().fieldIndex(u"tajna"))));
    EXPECT_FALSE(holdsHash(k.scatter().get(u"tajna")));
    EXPECT_FALSE(holdsHash(k.current().value(u"tajna")));
    // a filter sees it empty too, and the SQL narrowing never judges it
    RowFilter byHash;
    // The predicate gets the row with the field emptied, so it is false even though the SQL
    // condition beside it would match the stored hash.
    byHash.test = [](const RowView& row) { return row.value(u"tajna").text().startsWith(u"$argon"); };
    byHash.sql = std::make_shared<SqlCondition>(
        SqlCondition::compare(SqlCondition::Op::Prefix, k.def().fieldIndex(u"tajna"), [] { return Value(QStringLiteral("$argon")); }));
    EXPECT_FALSE(k.locate(byHash));
    // This is the case that tells whether SQL took part. A condition on the stored column would
    // drop the row, as it holds a hash and not an empty text; the count of 1 shows that the
    // predicate alone decided.
    RowFilter blank;
    blank.test = [](const RowView& row) { return row.value(u"tajna").text().trimmed().isEmpty(); };
    blank.sql = std::make_shared<SqlCondition>(
        SqlCondition::compare(SqlCondition::Op::Eq, k.def().fieldIndex(u"tajna"), [] { return Value(QString()); }));
    EXPECT_EQ(k.count(blank), 1);
    // secret() answers for the current row, and the locate above found none, so the position is
    // set again.
    ASSERT_TRUE(k.goTop());
    EXPECT_EQ(k.secret(u"tajna").text().trimmed(), Hash);

    // changing another field leaves the stored secret alone
    k.setBufferMode(5);
    ASSERT_TRUE(k.setValue(u"napomena", QStringLiteral("promijenjeno")));
    ASSERT_TRUE(k.commit()) << k.lastError().message.toStdString();
    k.refresh();
    EXPECT_EQ(k.secret(u"tajna").text().trimmed(), Hash);
    EXPECT_EQ(k.secret(u"ime").text().trimmed(), QStringLiteral("ana")) << "an ordinary field as it is";
}
