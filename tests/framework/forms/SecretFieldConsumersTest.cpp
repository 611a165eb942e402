// The password hash, a field marked secret, reaches neither a script (find and
// field) nor a lookup result of the form set.

#include "platform/script/ScriptRunner.h"
#include "tests/framework/FormSetFixture.h"

using namespace platform;
using namespace framework;
using namespace formsettest;

namespace {

// The checks below search for "argon", a piece of this value. A replacement without that piece
// would let them pass even if the hash got through.
const QString Hash = QStringLiteral("$argon2id$v=19$m=65536,t=3,p=1$c29saXNhbHQ$aGFzaGhhc2hoYXNo");

class SecretFieldConsumersTest : public FormSetTest {
protected:
    // The row is stored while the fixture is built, so it exists before the test opens its form
    // set and places the cursor.
    SecretFieldConsumersTest() { addRow(QStringLiteral("operateri"), u"loginname", QStringLiteral("ana"), u"sifra", Hash); }
};

} // namespace

TEST_F(SecretFieldConsumersTest, ScriptsAndLookupsNeverSeeTheHash)
{
    TestFormSet* fs = open();
    DataSession& s = *fs->datasession();
    ASSERT_TRUE(DataFunc::DBOpenAlias(s, QStringLiteral("data!operateri"), QStringLiteral("operateri")));
    ASSERT_TRUE(s.cursor(u"operateri")->goTop());

    // The form set reaches the script as its only argument. The script sends two messages, first
    // each pair of the found row joined by semicolons, then the field read directly. The match
    // strips trailing blanks, so a padded login name still equals "ana".
    const ScriptResult r = ScriptRunner().run(
        QStringLiteral("local f = ...\n"
                       "local u = f:find('operateri', 'loginname', 'ana')\n"
                       "local seen = {}\n"
                       "for k, v in pairs(u) do seen[#seen + 1] = k .. '=' .. tostring(v) end\n"
                       "f:message(table.concat(seen, ';'))\n"
                       "f:message('field=' .. tostring(f:field('operateri', 'sifra')))\n"
                       "return u.loginname:match('^(.-)%s*$') == 'ana'"),
        *fs);
    ASSERT_TRUE(r.ok && r.value) << r.message.toStdString();
    ASSERT_EQ(fs->log.size(), 2);
    // Proves that find() returned the row, so the missing hash below isn't just the result of an
    // empty table.
    EXPECT_TRUE(fs->log[0].contains(u"loginname=ana")) << fs->log[0].toStdString();
    for (const QString& line : fs->log)
        EXPECT_FALSE(line.contains(u"argon")) << line.toStdString();

    // a lookup over the users hands back the whole row, but not the hash
    fs->cdatasource = QStringLiteral("operateri");
    // RC asks for the row as a whole, FLD:SIFRA for the secret field by name.
    for (const char* mode : {"RC", "FLD:SIFRA"}) {
        fs->retmode = QString::fromLatin1(mode);
        ValueArray result(1, 2);
        fs->getdata(Value(), result);
        ASSERT_GE(result.rows(), 2) << mode;
        for (int col = 0; col < result.cols(); ++col)
            EXPECT_FALSE(result.at(1, col).isText() && result.at(1, col).text().contains(u"argon")) << mode;
    }
}
