/*
 * Runs short Lua scripts through ScriptRunner and checks the whole contract between a script and
 * its caller. The tests go from what the sandbox offers, through how a script's result or error
 * becomes ok, value and message, to the step, time, memory and depth limits. The last group passes
 * in a host or a ScriptObject, which the script receives as its vararg, and checks values in both
 * directions. FakeHost keeps its state in plain containers, so a test fills them before a run and
 * inspects them afterwards.
 */
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptRunner.h"

#include <QElapsedTimer>
#include <QMap>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

// GoogleTest finds this printer through the namespace of its argument, so it has to stay in the
// global one, beside QString, for failures to show readable text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace platform;

namespace {

// The text must be a valid decimal number, because the parse result is dereferenced without a
// check.
Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// A caller with a few properties, one current row per alias and one readable table.
class FakeHost : public ScriptHost {
public:
    QMap<QString, Value> properties;
    QMap<QString, Value> fields;  // "alias.field"
    QStringList locked;           // fields that refuse to be written
    QMap<QString, QList<Record>> tables;
    QStringList messages;

    // An empty optional means the name is unknown, which is different from a known property
    // holding a null Value: the first stops the script with an error, the second reaches it as
    // nil.
    std::optional<Value> property(const QString& name) override
    {
        if (!properties.contains(name))
            return std::nullopt;
        return properties.value(name);
    }
    std::optional<Value> field(const QString& alias, const QString& field) override
    {
        // Alias and field are joined with a dot, so a test setting up "zbpos.opis" serves a script
        // asking for field('zbpos', 'opis').
        const QString key = alias + u'.' + field;
        if (!fields.contains(key))
            return std::nullopt;
        return fields.value(key);
    }
    // The lock is checked before anything is stored, so a refused write leaves the old value in
    // place. A field that was not there before is simply added. The error pointer must be valid,
    // since a refusal writes through it.
    bool setField(const QString& alias, const QString& field, const Value& v,
                  QString* error) override
    {
        const QString key = alias + u'.' + field;
        if (locked.contains(key)) {
            *error = QStringLiteral("Polje je zaključano.");
            return false;
        }
        fields.insert(key, v);
        return true;
    }
    // Returns a copy of the first row whose field equals the value. A table name that is not
    // present gives an empty list and so the same answer as a row that is not found.
    std::optional<Record> find(const QString& table, const QString& field,
                               const Value& value) override
    {
        for (const Record& r : tables.value(table))
            if (r.get(field) == value)
                return r;
        return std::nullopt;
    }
    void message(const QString& text) override { messages.append(text); }
};

QString q(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// ---- sandbox -----------------------------------------------------------------------

TEST(ScriptRunnerSandbox, OnlyComputingFunctionsAreThere)
{
    // Each name is pasted into a script as an expression. A missing global reads as nil without an
    // error, so the comparison itself succeeds. The form ('').dump reaches the function through a
    // string value, a second way in besides the string table.
    ScriptRunner runner;
    const char* absent[] = {"io", "os", "debug", "load", "loadstring", "require", "dofile",
                            "loadfile", "package", "collectgarbage", "print", "warn",
                            "getmetatable", "setmetatable", "rawget", "rawset", "xpcall",
                            "coroutine", "string.dump", "('').dump"};
    for (const char* name : absent) {
        SCOPED_TRACE(name);
        ScriptResult r = runner.run(q("return %1 == nil").arg(q(name)));
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(r.value);
    }
    const char* present[] = {"type", "tostring", "tonumber", "pairs", "ipairs", "select",
                             "error", "pcall", "assert", "next", "rawequal", "rawlen",
                             "string.format", "('').upper", "table.concat", "math.floor",
                             "utf8.char"};
    for (const char* name : present) {
        SCOPED_TRACE(name);
        // Comparing the type, not just testing for a value, makes sure the name can be called.
        ScriptResult r = runner.run(q("return type(%1) == 'function'").arg(q(name)));
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_TRUE(r.value);
    }
}

TEST(ScriptRunnerSandbox, PrecompiledChunkIsRefused)
{
    // The script opens with the bytes 0x1b and Lua, the mark of a compiled chunk. It has to be
    // turned down as an error in the source text, before anything runs.
    ScriptResult r = ScriptRunner().run(q("\x1bLua\x54\x00garbage"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.value);
    EXPECT_TRUE(r.message.startsWith(q("Skripta je prekinuta: greška u zapisu:")))
        << r.message.toStdString();
}

TEST(ScriptRunnerSandbox, NothingOfOneRunReachesTheNext)
{
    ScriptRunner runner;
    // The first script sets a global, removes a library function and drops a whole library. The
    // second must see none of it, although the runner object is the same.
    ASSERT_TRUE(runner.run(q("x = 1; string.upper = nil; math = nil")).ok);
    ScriptResult r = runner.run(q("return x == nil and type(string.upper) == 'function' "
                                  "and math ~= nil"));
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
}

// ---- results -----------------------------------------------------------------------

TEST(ScriptRunnerResult, LogicalAnswerAndErrors)
{
    // A script that returns nothing or nil counts as true, and only the first result matters, so
    // "return false, true" is false. Other types are failures, not truthy values as they would be
    // in Lua. An error raised with level 0, or with a value that is not a string, carries no line
    // position: error(42) gives just 42.
    struct Case {
        const char* code;
        bool ok;
        bool value;
        const char* message; // exact, or empty
    } cases[] = {
        {"", true, true, ""},
        {"local a = 1", true, true, ""},
        {"return", true, true, ""},
        {"return nil", true, true, ""},
        {"return true", true, true, ""},
        {"return false", true, false, ""},
        {"return false, true", true, false, ""},
        {"local ok = pcall(error, 'x') return ok == false", true, true, ""},
        {"return 1", false, false, "Skripta je vratila vrijednost koja nije logička (number)."},
        {"return 'da'", false, false, "Skripta je vratila vrijednost koja nije logička (string)."},
        {"return {}", false, false, "Skripta je vratila vrijednost koja nije logička (table)."},
        {"local a = 1\nerror('Iznos nije upisan.')", false, false,
         "Skripta je prekinuta: skripta:2: Iznos nije upisan."},
        {"error('Iznos nije upisan.', 0)", false, false,
         "Skripta je prekinuta: Iznos nije upisan."},
        {"error(42)", false, false, "Skripta je prekinuta: 42"},
        {"error({})", false, false, "Skripta je prekinuta: greška bez teksta (table)."},
        {"error()", false, false, "Skripta je prekinuta: greška bez teksta (nil)."},
        {"local a = nil + 1", false, false, ""},
        {"return (", false, false, ""},
    };
    ScriptRunner runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ScriptResult r = runner.run(q(c.code));
        EXPECT_EQ(r.ok, c.ok) << r.message.toStdString();
        EXPECT_EQ(r.value, c.value);
        // A given message is compared exactly. An empty one means no message for a successful row,
        // and for a failed one only the common opening, because the rest is Lua's own wording.
        if (*c.message)
            EXPECT_EQ(r.message, q(c.message));
        else if (c.ok)
            EXPECT_TRUE(r.message.isEmpty());
        else
            EXPECT_TRUE(r.message.startsWith(q("Skripta je prekinuta: "))) << r.message.toStdString();
    }
    // The opening is 39 characters long with its final blank, counted in QString characters, not
    // UTF-8 bytes.
    EXPECT_EQ(runner.run(q("return (")).message.left(39), q("Skripta je prekinuta: greška u zapisu: "));
}

// ---- limits ------------------------------------------------------------------------

TEST(ScriptRunnerLimits, RunawayScriptIsStoppedAndTheRunnerStaysUsable)
{
    const QString steps = q("Skripta je prekinuta: prekoračen je dopušteni broj koraka.");
    const QString memory = q("Skripta je prekinuta: prekoračena je dopuštena memorija.");
    const QString depth = q("Skripta je prekinuta: pozivi su preduboko ugniježđeni.");
    // The 100000 nested brackets are too deep for the Lua parser, so this script fails while it is
    // being compiled, yet it must be reported with the same message as calls nested too deeply at
    // run time.
    const QString deepSource = q("return ") + QString(100000, u'(') + u'1' + QString(100000, u')');
    // The sort row spins inside a comparison function that the library calls, so steps have to be
    // counted there too. In the gsub row every match calls f, which calls gsub again, so the
    // nesting of calls runs out before steps or memory do.
    struct Case {
        QString code;
        QString message;
    } cases[] = {
        {q("while true do end"), steps},
        {q("local i = 0 repeat i = i + 1 until false"), steps},
        // pcall must not swallow the stop
        {q("while true do pcall(function() while true do end end) end"), steps},
        {q("table.sort({3, 2, 1}, function(a, b) while true do end end)"), steps},
        {q("local s = string.rep('x', 1e9)"), memory},
        {q("local s = 'x' while true do s = s .. s end"), memory},
        {q("local t = {} for i = 1, 1e12 do t[i] = i end"), memory},
        {q("local t = {} while true do t[#t + 1] = {} end"), memory},
        {q("local function f(s) return (s:gsub('.', f)) end return f('x')"), depth},
        {deepSource, depth},
    };
    ScriptRunner runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.left(80).toStdString());
        QElapsedTimer timer;
        timer.start();
        ScriptResult r = runner.run(c.code);
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.value);
        EXPECT_EQ(r.message, c.message);
        // The same runner must give a right answer immediately after every stop.
        ScriptResult next = runner.run(q("return 1 + 1 == 2"));
        EXPECT_TRUE(next.ok && next.value) << next.message.toStdString();
    }
}

// The four runaway calls that once froze the program, and their kin: each is stopped
// within the time limit (with a margin) and counts as false.
TEST(ScriptRunnerLimits, NoLibraryCallRunsPastTheLimit)
{
    const QString memory = q("Skripta je prekinuta: prekoračena je dopuštena memorija.");
    const char* codes[] = {
        "return string.find(string.rep('a', 5000), string.rep('a*', 30) .. 'b')",
        "return (string.rep('x', 200000)):find('.-.-.-.-b')",
        "table.move({}, 1, 1e12, 1, {}) return true",
        // a plain search whose every candidate compares a long needle
        "local h = string.rep('a', 4e6) local n = string.rep('a', 2e6) .. 'b'\n"
        "while true do h:find(n, 1, true) end",
        "local s = string.rep('ab', 1e5) while true do s:gsub('(a)(b)', '%2%1') end",
        "for w in string.rep('x', 300000):gmatch('.-.-.-y') do end",
        "local s = string.rep('(', 1e5) .. string.rep(')', 1e5) while true do s:match('%b()') end",
        "local t = {} for i = 1, 1e6 do t[i] = i end while true do table.insert(t, 1, 0) table.remove(t, 1) end",
        "return table.unpack({}, 1, 1e12)",
        "return table.concat({}, '', 1, 1e12)",
        "return #string.rep('', 1e15) == 0",
        "local s = string.rep('\\xc4\\x8d', 4e6) while true do utf8.len(s) end",
    };
    ScriptRunner runner;
    // The runner is shared by the rows, while the timer is new for each one, so a slow snippet
    // cannot use up another's allowance.
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        QElapsedTimer timer;
        timer.start();
        ScriptResult r = runner.run(q(code));
        // The bound follows the runner's own default limit, with 500 ms added for starting up,
        // noticing the limit and tearing down.
        EXPECT_LT(timer.elapsed(), runner.limits().milliseconds + 500);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.value);
        // Only the common opening is checked, because different snippets run into different
        // limits.
        EXPECT_TRUE(r.message.startsWith(q("Skripta je prekinuta: "))) << r.message.toStdString();
    }
    // what cannot fit is refused before it is built
    QElapsedTimer timer;
    timer.start();
    // This would need 3e12 bytes. The short time bound shows that the size is judged beforehand,
    // not discovered by filling memory.
    ScriptResult r = runner.run(q("return #string.rep('abc', 1e12) > 0"));
    EXPECT_LT(timer.elapsed(), 500);
    EXPECT_FALSE(r.ok);
    // A smaller request, 300000000 bytes, still has to end with the memory message.
    r = runner.run(q("return #string.rep('abc', 1e8) > 0"));
    EXPECT_EQ(r.message, memory);
}

TEST(ScriptRunnerLimits, OrdinaryStringAndTableWorkStaysWithinTheLimits)
{
    // 7919 shares no factor with 50000, so the table receives each number from 0 to 49999 once,
    // and after sorting the first is 0. In the last check find returns byte positions: š takes two
    // bytes in UTF-8, which puts 123 at bytes 11 to 13, so its end is 13.
    ScriptResult r = ScriptRunner().run(
        q("local text = string.rep('Pošiljka 123, ', 20000)\n"
          "local n = 0 for w in text:gmatch('%d+') do n = n + tonumber(w) end\n"
          "local s, k = text:gsub('%s+', ' ')\n"
          "local t = {} for i = 1, 50000 do t[i] = (i * 7919) % 50000 end table.sort(t)\n"
          "return n == 123 * 20000 and k == 40000 and t[1] == 0 and #table.concat(t, ',') > 0\n"
          "  and select(2, text:find('123', 1, true)) == 13"));
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
}

TEST(ScriptRunnerLimits, TimeLimitStopsSlowSteps)
{
    ScriptRunner::Limits limits;
    // Raises the step limit to 2^60, far out of reach in 200 ms, so that time is what ends these
    // scripts.
    limits.instructions = std::int64_t(1) << 60;
    limits.milliseconds = 200;
    ScriptRunner runner(limits);
    // The second script catches its own memory errors and carries on, so the memory limit alone
    // never ends it. The time limit has to get through pcall.
    const char* codes[] = {
        "while true do local s = string.rep('x', 1e6) end",
        // swallows its memory errors: every failing step costs a full collection
        "local t = {} while true do pcall(function() t[#t + 1] = ('x'):rep(1e6) .. #t end) end",
    };
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        QElapsedTimer timer;
        timer.start();
        ScriptResult r = runner.run(q(code));
        // Leaves 800 ms above the limit, since a single step can be slow, with a large string to
        // build or a full collection to finish.
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, q("Skripta je prekinuta: prekoračeno je dopušteno vrijeme izvođenja."));
    }
}

// The time the caller's functions take is the caller's, not the script's.
TEST(ScriptRunnerLimits, TimeInTheCallersFunctionsDoesNotCount)
{
    ScriptRunner::Limits limits;
    // Three calls of 150 ms make 450 ms, more than twice this limit, so the script can pass only
    // if time spent inside the callback is left out of the count.
    limits.milliseconds = 200;
    ScriptObject o;
    int calls = 0;
    o.add(QStringLiteral("slow"), [&calls](const QList<Value>&) -> ScriptObject::Result {
        ++calls;
        QElapsedTimer t;
        t.start();
        // Waits by watching the clock, so each call takes at least 150 ms.
        while (!t.hasExpired(150)) {
        }
        return Value(true);
    });
    ScriptResult r = ScriptRunner(limits).run(q("local o = ... return o:slow() and o:slow() and o:slow()"), o);
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
    // The calls are joined with and, which stops at the first false, so a count of 3 shows that
    // every call returned true to the script.
    EXPECT_EQ(calls, 3);
}

TEST(ScriptRunnerLimits, DeepRecursionEndsAtTheStackLimitOrTheMemoryCap)
{
    // The addition after the call keeps it from being a tail call, so every level holds its own
    // frame and the stack really grows.
    const QString code = q("local function f() return 1 + f() end return f()");
    const QString depth = q("Skripta je prekinuta: pozivi su preduboko ugniježđeni.");
    const QString memory = q("Skripta je prekinuta: prekoračena je dopuštena memorija.");

    ScriptResult r = ScriptRunner().run(code);
    EXPECT_FALSE(r.ok);
    // With the default limits either the stack or the memory may run out first, so both messages
    // are accepted.
    EXPECT_TRUE(r.message == depth || r.message == memory) << r.message.toStdString();

    ScriptRunner::Limits roomy;
    // With 256 MiB memory no longer runs out first, which leaves the depth message as the only
    // right one.
    roomy.memoryBytes = std::size_t(256) << 20;
    r = ScriptRunner(roomy).run(code);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, depth);
}

TEST(ScriptRunnerLimits, ScriptWithinTheLimitsRuns)
{
    // The sum of 1 to 100000 is 100000 * 100001 / 2 = 5000050000. The test guards against limits
    // so tight that plain loops and a string of a million characters would be stopped.
    ScriptResult r = ScriptRunner().run(
        q("local t = {} for i = 1, 100000 do t[i] = i end\n"
          "local s = 0 for _, v in ipairs(t) do s = s + v end\n"
          "return s == 5000050000 and #string.rep('x', 1e6) == 1e6"));
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
}

// ---- host API ----------------------------------------------------------------------

class ScriptRunnerHost : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so changes to the host in one test do not
    // reach another. The data include deliberate edge cases: coper_id exists but is empty,
    // zbpos.broj refuses writes, and Datum is a null date. The record's names start with capitals,
    // while the scripts ask for them in lower case.
    void SetUp() override
    {
        host.properties.insert(q("citem_id"), Value(q("ZBPOS")));
        host.properties.insert(q("coper_id"), Value(q("")));
        host.properties.insert(q("nmode"), Value(1));
        host.fields.insert(q("zbpos.opis"), Value(q("Uvoz")));
        host.fields.insert(q("zbpos.iznos"), Value(dec("1234.50")));
        host.fields.insert(q("zbpos.broj"), Value(7));
        host.locked.append(q("zbpos.broj"));
        Record p;
        p.add(q("Sifra"), Value(q("P1")));
        p.add(q("Naziv"), Value(q("Prvi d.o.o.")));
        p.add(q("Iznos"), Value(dec("10.50")));
        p.add(q("Datum"), Value(QDate()));
        host.tables[q("partner")].append(p);
    }

    ScriptResult run(const QString& code) { return runner.run(code, host); }

    FakeHost host;
    ScriptRunner runner;
};

TEST_F(ScriptRunnerHost, ReadsPropertiesAndFields)
{
    // Decimals reach the script as text, so 1234.50 keeps its last zero and loses nothing to
    // floating point. The last condition calls property with a dot instead of a colon: both forms
    // have to work.
    ScriptResult r = run(q("local f = ...\n"
                           "return f:property('citem_id') == 'ZBPOS' and f:property('coper_id') == ''\n"
                           "  and f:property('nmode') == 1 and f:field('zbpos', 'opis') == 'Uvoz'\n"
                           "  and f:field('zbpos', 'iznos') == '1234.50'\n"
                           "  and f.property('citem_id') == 'ZBPOS'"));
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
}

TEST_F(ScriptRunnerHost, UnknownNamesAreErrorsOfTheScript)
{
    ScriptResult r = run(q("local f = ...\nf:message('prije')\nlocal v = f:property('nema')\n"
                           "f:message('poslije')"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, q("Skripta je prekinuta: skripta:3: Svojstvo \"nema\" ne postoji."));
    EXPECT_EQ(host.messages, QStringList{q("prije")});

    // Comparing with nil is no way to ask whether a field exists, because the read itself raises
    // the error.
    r = run(q("return (...):field('zbpos', 'nema') == nil"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, q("Skripta je prekinuta: skripta:1: Polje \"zbpos.nema\" ne postoji."));

    r = run(q("return (...):nema() == nil"));
    EXPECT_FALSE(r.ok);
}

TEST_F(ScriptRunnerHost, SetsFieldsAndTheHostsRefusalStopsTheScript)
{
    // The script reads a field, extends it and writes it back, then passes nil, which the host
    // receives as a null Value.
    ScriptResult r = run(q("local f = ...\nf:setfield('zbpos', 'opis', f:field('zbpos', 'opis') .. ' Rijeka')\n"
                           "f:setfield('zbpos', 'napomena', nil)"));
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
    EXPECT_EQ(host.fields.value(q("zbpos.opis")), Value(q("Uvoz Rijeka")));
    EXPECT_EQ(host.fields.value(q("zbpos.napomena")), Value());

    // The refusal text given by the host becomes the error message, with the script's line in
    // front. The missing message and the unchanged 7 show that nothing after or inside the refused
    // call took effect.
    r = run(q("local f = ...\nf:setfield('zbpos', 'broj', 8)\nf:message('dalje')\nreturn true"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.value);
    EXPECT_EQ(r.message, q("Skripta je prekinuta: skripta:2: Polje je zaključano."));
    EXPECT_TRUE(host.messages.isEmpty());
    EXPECT_EQ(host.fields.value(q("zbpos.broj")), Value(7));

    // an ordinary error: the script may catch it
    r = run(q("local f = ...\nlocal ok, e = pcall(f.setfield, f, 'zbpos', 'broj', 8)\n"
              "f:message(e)\nreturn not ok"));
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
    EXPECT_EQ(host.messages, QStringList{q("Polje je zaključano.")});
}

TEST_F(ScriptRunnerHost, FindsRowsOfOtherTablesAndDeliversMessages)
{
    // A null date and a row that is not found both arrive as nil, so the second message reads "nil
    // nil". The number 12 is turned into text on its way to the host.
    ScriptResult r = run(q("local f = ...\nlocal p = f:find('partner', 'sifra', 'P1')\n"
                           "f:message(p.naziv .. ' ' .. p.iznos)\n"
                           "f:message(tostring(p.datum) .. ' ' .. tostring(f:find('partner', 'sifra', 'P9')))\n"
                           "f.message(12)"));
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
    EXPECT_EQ(host.messages, (QStringList{q("Prvi d.o.o. 10.50"), q("nil nil"), q("12")}));

    // Arguments are counted without the object itself, so the table after the colon call is number
    // 1.
    r = run(q("(...):message({})"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, q("Skripta je prekinuta: skripta:1: 1. argument funkcije message: "
                           "vrijednost tipa table se ne može predati."));
}

TEST_F(ScriptRunnerHost, ValuesReachTheScript)
{
    // math.type tells integer from float and gives nil for anything that is not a number, so type
    // fills in for the rest. Decimals arrive as strings whatever their size; the row with 2^100 is
    // far beyond a 64-bit integer and still keeps all 31 digits. Dates come in the day.month.year
    // form.
    struct Case {
        Value value;
        const char* seen; // type|tostring
    } cases[] = {
        {Value(), "nil|nil"},
        {Value(q("Zagreb  ")), "string|Zagreb  "},
        {Value(q("")), "string|"},
        {Value(42), "integer|42"},
        {Value(-7), "integer|-7"},
        {Value(dec("1234.50")), "string|1234.50"},
        {Value(dec("-0.05")), "string|-0.05"},
        {Value(Decimal::fromMantissa(Decimal::int128(1) << 100, 0)),
         "string|1267650600228229401496703205376"},
        {Value(QDate(2024, 3, 5)), "string|05.03.2024"},
        {Value(QDate()), "nil|nil"},
        {Value(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0))), "string|05.03.2024 14:30:00"},
        {Value(true), "boolean|true"},
        {Value(false), "boolean|false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        // The messages are cleared for each row because the whole list is compared, not just its
        // last entry.
        host.messages.clear();
        host.properties.insert(q("v"), c.value);
        ScriptResult r = run(q("local f = ...\nlocal v = f:property('v')\n"
                               "f:message((math.type(v) or type(v)) .. '|' .. tostring(v))"));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(host.messages, QStringList{q(c.seen)});
    }
}

TEST_F(ScriptRunnerHost, ValuesReachTheHostExactly)
{
    // Lua floats are turned back into the short decimal a person would expect: 0.1 + 0.2 is
    // 0.30000000000000004 as a double and must arrive as 0.3. A whole float such as 3.0 equals the
    // integer 3, and 1e-30 is too small to keep and becomes zero.
    struct Case {
        const char* expr;
        // The lowest 64-bit integer is written as the negated maximum minus 1, because
        // 9223372036854775808 does not fit a long long before the sign is applied.
        Value value;
    } cases[] = {
        {"nil", Value()},
        {"true", Value(true)},
        {"'1234.50'", Value(q("1234.50"))},
        {"'Čakovec'", Value(q("Čakovec"))},
        {"42", Value(42)},
        {"math.maxinteger", Value(Decimal(9223372036854775807LL))},
        {"math.mininteger", Value(Decimal(-9223372036854775807LL - 1))},
        {"0.1 + 0.2", Value(dec("0.3"))},
        {"19.99 * 3", Value(dec("59.97"))},
        {"-2.5", Value(dec("-2.5"))},
        {"3.0", Value(3)},
        {"123456789012.345", Value(dec("123456789012.345"))},
        {"1e20", Value(dec("100000000000000000000"))},
        {"2^-3", Value(dec("0.125"))},
        {"1.5e-7", Value(dec("0.00000015"))},
        {"1e-30", Value(Decimal())},
        {"tonumber((...):field('zbpos', 'iznos')) * 2", Value(dec("2469"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        // An old value is put in first, so a row can pass only if the script really overwrites it.
        // This matters most for nil, which must leave a null Value.
        host.fields.insert(q("zbpos.x"), Value(q("staro")));
        ScriptResult r = run(q("(...):setfield('zbpos', 'x', %1)").arg(q(c.expr)));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(host.fields.value(q("zbpos.x")), c.value);
    }

    // Values with no decimal counterpart are refused before the host is asked: infinity,
    // not-a-number, a number too large and a table.
    struct Bad {
        const char* expr;
        const char* message;
    } bad[] = {
        {"1/0", "Broj nije konačan."},
        {"0/0", "Broj nije konačan."},
        {"1e40", "Broj je prevelik."},
        {"{}", "vrijednost tipa table se ne može predati."},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.expr);
        ScriptResult r = run(q("(...):setfield('zbpos', 'y', %1)").arg(q(b.expr)));
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.endsWith(q(b.message))) << r.message.toStdString();
        // No other code sets this field, so its absence shows that setField was never reached with
        // a converted value.
        EXPECT_FALSE(host.fields.contains(q("zbpos.y")));
    }
}

TEST_F(ScriptRunnerHost, HostReplyPastTheMemoryCapStopsTheScript)
{
    // Each read returns 1048576 characters, and the script keeps every copy, so the memory limit
    // is reached while the host's answer is being handed over, not in a Lua string function.
    host.properties.insert(q("velik"), Value(QString(1 << 20, u'x')));
    QElapsedTimer timer;
    timer.start();
    // In the middle of a list the vararg is cut to one value, so f takes the host and t the new
    // table.
    ScriptResult r = run(q("local f, t = ..., {}\nwhile true do t[#t + 1] = f:property('velik') end"));
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, q("Skripta je prekinuta: prekoračena je dopuštena memorija."));
    // The fixture's runner and host must still work after the stop.
    EXPECT_TRUE(run(q("return (...):property('nmode') == 1")).value);
}

TEST(ScriptRunnerObject, OwnFunctionsListsAndFailures)
{
    ScriptObject o;
    // Gives back one record per argument. The script sees them as a table of rows counted from 1,
    // and a call without arguments yields an empty table, not nil, so # can be applied to it.
    o.add(q("rows"), [](const QList<Value>& args) -> ScriptObject::Result {
        QList<Record> rows;
        for (const Value& v : args) {
            Record r;
            r.add(q("v"), v);
            rows.append(r);
        }
        return rows;
    });
    // An ordinary C++ exception must not escape through the Lua call. Its text becomes a script
    // error with the line of the call, just as with the ScriptError thrown below.
    o.add(q("kvar"), [](const QList<Value>&) -> ScriptObject::Result {
        throw std::runtime_error("Veza s bazom je prekinuta.");
    });
    o.add(q("odbij"), [](const QList<Value>&) -> ScriptObject::Result {
        throw ScriptError(q("Nije dopušteno."));
    });
    ScriptRunner runner;
    ScriptResult r = runner.run(q("local o = ...\nlocal t = o:rows('a', 2, true)\n"
                                  "return #t == 3 and t[1].v == 'a' and t[2].v == 2 and t[3].v == true\n"
                                  "  and #o.rows() == 0"),
                                o);
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();

    r = runner.run(q("(...):kvar()"), o);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, q("Skripta je prekinuta: skripta:1: Veza s bazom je prekinuta."));

    r = runner.run(q("local o = ...\n\no:odbij()"), o);
    EXPECT_EQ(r.message, q("Skripta je prekinuta: skripta:3: Nije dopušteno."));

    // No object is passed here, yet the script still receives one as its vararg: tostring without
    // an argument would raise an error. Only the first seven characters, "objekt:", are compared.
    r = runner.run(q("return tostring(...):sub(1, 7) == 'objekt:'"));
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
}
