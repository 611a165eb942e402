/*
 * Runs Lua scripts stored in the scripts table through ScriptFunc::Runscript and checks the
 * answer, the field written back to the caller and the messages left behind. The fixture fills and
 * closes the table, then makes its own sink the current one; tests call run(), which hands over
 * the fixture's session and caller. A script that returns false gives false without a message,
 * while one that fails or is stopped gives false with one message. An id without a row, or with
 * blank code, gives true.
 */
#include "framework/procs/ScriptFunc.h"
#include "tests/support/TestDatabase.h"

#include "platform/script/ScriptRunner.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace platform;
using framework::MessageSink;
using framework::ScriptFunc;

namespace {

// Stands in for the form a script gets as its argument. It answers one property, matched without
// regard to letter case, and finds no fields or records. A field write always succeeds and is kept
// as name=value, without the cursor name; only the last one is remembered.
class FakeCaller : public ScriptHost {
public:
    std::optional<Value> property(const QString& name) override
    {
        if (name.compare(u"citem_id", Qt::CaseInsensitive) == 0)
            return Value(QStringLiteral("ZBPOS"));
        return std::nullopt;
    }
    std::optional<Value> field(const QString&, const QString&) override { return std::nullopt; }
    bool setField(const QString&, const QString& f, const Value& v, QString*) override
    {
        written = f + u'=' + v.text();
        return true;
    }
    std::optional<Record> find(const QString&, const QString&, const Value&) override { return std::nullopt; }
    void message(const QString& text) override { messages << text; }
    QString written;
    QStringList messages;
};

class ScriptFuncTest : public ::testing::Test {
protected:
    ScriptFuncTest()
    {
        s.use(QStringLiteral("scripts"), QStringLiteral("scripts"));
        Cursor& c = *s.cursor(u"scripts");
        c.setBufferMode(5);
        // An id is three parts joined by semicolons, and an empty middle part leaves two in a row.
        // ZB is itself the beginning of ZBPOS, which lets a test see that a short id reaches its
        // own row.
        struct { const char* id; const char* code; } rows[] = {
            {"ZBPOS;ULAZ;BEFORESAVE", "local f = ... ; return f:property('citem_id') == 'ZBPOS'"},
            {"ZBPOS;ULAZ;AFTERSAVE", "return false"},
            {"SPEDFAKT;;BEFORESAVE", "local f = ... ; f:setfield('faktura_z', 'napomena', 'iz skripte')"},
            {"PRAZNA;;BEFORESAVE", "   "},
            {"GRESKA;;BEFORESAVE", "error('Nije dopušteno')"},
            {"PETLJA;;BEFORESAVE", "while true do end"},
            {"IO;;BEFORESAVE", "io.write('x') return true"},
            {"ZB", "return false"},
            // calls of the string and table libraries that once ran on for minutes
            {"R1;;BEFORESAVE", "return string.find(string.rep('a', 5000), string.rep('a*', 30) .. 'b') == nil"},
            {"R2;;BEFORESAVE", "return string.rep('x', 200000):find('.-.-.-.-b') == nil"},
            {"R3;;BEFORESAVE", "return #string.rep('', 1e15, '') == 0 and #string.rep('ab', 1e15) == 0"},
            {"R4;;BEFORESAVE", "table.move({}, 1, 1e12, 1, {}) return true"},
        };
        for (const auto& r : rows) {
            c.append();
            c.setValue(u"script_id", QString::fromUtf8(r.id));
            c.setValue(u"scr_code", QString::fromUtf8(r.code));
        }
        EXPECT_TRUE(c.commit());
        // The table is closed so that Runscript starts from a session without it; the alias check
        // at the end of the lookup test relies on this.
        s.close(QStringLiteral("scripts"));
        MessageSink::setCurrent(&sink);
    }
    // The current sink is a pointer to a member of this fixture, so it has to be withdrawn before
    // that member is destroyed.
    ~ScriptFuncTest() override { MessageSink::setCurrent(nullptr); }

    bool run(const QString& id) { return ScriptFunc::Runscript(s, id, caller); }

    // The session is built from tdb.db(), so tdb must stay declared before it: it is then
    // constructed first and destroyed last.
    testsupport::TestDatabase tdb;
    DataSession s{tdb.db()};
    FakeCaller caller;
    MessageSink sink;
};

TEST_F(ScriptFuncTest, LooksScriptsUpByTheirWholeId)
{
    // The blanks around the parts must be trimmed away to reach ZBPOS;ULAZ;BEFORESAVE. That script
    // returns true only if the caller's citem_id arrives as ZBPOS.
    EXPECT_TRUE(run(ScriptFunc::scriptId(QStringLiteral("ZBPOS  "), QStringLiteral(" ULAZ"), QStringLiteral("BEFORESAVE"))));
    EXPECT_FALSE(run(QStringLiteral("ZBPOS;ULAZ;AFTERSAVE")));
    EXPECT_FALSE(run(QStringLiteral("ZBPOS;ULAZ;AFTERSAVE   "))) << "trailing blanks pad like the key";
    EXPECT_TRUE(run(QStringLiteral("ZBPOS;ULAZ;BEFORESAV"))) << "a prefix finds no script";
    EXPECT_FALSE(run(QStringLiteral("ZB"))) << "the short id of its own script";
    EXPECT_TRUE(run(QStringLiteral("NEMA;;BEFORESAVE"))) << "no row: nothing runs";
    EXPECT_TRUE(run(QStringLiteral("PRAZNA;;BEFORESAVE"))) << "empty code";
    EXPECT_TRUE(sink.entries().isEmpty());
    // The id is 20 characters plus 30, so 50 in all. The refusal gives false with one message,
    // unlike an unknown id, which gives true and stays silent.
    EXPECT_FALSE(run(QStringLiteral("ZBPOS;ULAZ;AFTERSAVE") + QString(30, u'X'))) << "too long is refused, not cut";
    ASSERT_EQ(sink.entries().size(), 1);
    EXPECT_TRUE(sink.entries().first().text.contains(u"preduga"));
    EXPECT_EQ(s.aliases(), QStringList({QStringLiteral("aliaslist")})) << "scripts closed again";
}

TEST_F(ScriptFuncTest, FailingScriptsCountFalseAndTellWhy)
{
    EXPECT_TRUE(run(QStringLiteral("SPEDFAKT;;BEFORESAVE")));
    EXPECT_EQ(caller.written, QStringLiteral("napomena=iz skripte"));
    // Three ways to fail: an error raised by the script, a loop without end, and the use of the io
    // library. Clearing the sink on each pass makes the single entry belong to the id at hand.
    for (const char* id : {"GRESKA;;BEFORESAVE", "PETLJA;;BEFORESAVE", "IO;;BEFORESAVE"}) {
        sink.clear();
        EXPECT_FALSE(run(QString::fromUtf8(id))) << id;
        ASSERT_EQ(sink.entries().size(), 1) << id;
        EXPECT_TRUE(sink.entries().first().text.startsWith(u"Skripta ")) << id;
    }
}

TEST_F(ScriptFuncTest, RunawayLibraryCallsAreStoppedWithinTheLimit)
{
    // These scripts spend their time inside library functions, where Lua's instruction hook does
    // not fire, so the endless loop of PETLJA does not cover them. The first call in R3 builds an
    // empty text, so its result does not grow while it runs.
    for (const char* id : {"R1;;BEFORESAVE", "R2;;BEFORESAVE", "R3;;BEFORESAVE", "R4;;BEFORESAVE"}) {
        sink.clear();
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(run(QString::fromUtf8(id))) << id;
        // The extra 500 ms leave room for the lookup and start-up around the script's own time
        // limit.
        EXPECT_LT(t.elapsed(), platform::ScriptRunner().limits().milliseconds + 500) << id;
        ASSERT_EQ(sink.entries().size(), 1) << id;
        const QString m = sink.entries().first().text;
        // A false result alone could also come from the script's own return, so the message has to
        // show that it was interrupted.
        EXPECT_TRUE(m.startsWith(QStringLiteral("Skripta %1: Skripta je prekinuta: ").arg(QString::fromUtf8(id))))
            << m.toStdString();
    }
}

} // namespace
