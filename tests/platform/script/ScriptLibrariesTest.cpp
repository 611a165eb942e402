/*
 * Runs Lua snippets through ScriptRunner to check its string, table and utf8 functions from two
 * sides. The limit tests feed it calls that would run or grow almost without end and expect a
 * prompt stop with a known message, then a normal workload that must pass. The comparison test
 * evaluates each expression twice, in a plain Lua state and in the sandbox, wraps both in the same
 * Lua helper that turns results or errors into one line of text, and requires the two lines to be
 * equal.
 */
#include "platform/script/ScriptRunner.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <lua.hpp>

using namespace platform;

namespace {

QString q(const char* s)
{
    return QString::fromUtf8(s);
}

// Every result of the expression, with its type, as one line.
const char* Serialize = R"L(
local function show(...)
  local t = table.pack(...)
  local out = {}
  for i = 1, t.n do out[#out + 1] = type(t[i]) .. ':' .. tostring(t[i]) end
  return table.concat(out, ',')
end
local function run(f)
  local r = table.pack(pcall(f))
  if not r[1] then return 'error:' .. tostring(r[2]) end
  return show(table.unpack(r, 2, r.n))
end
)L";

// The expression evaluated by Lua's own string library.
QString withStockLua(const QString& expr)
{
    // A new state for each expression, so that nothing one row changes can colour the next.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    // The helper runs the expression under pcall, so a Lua error becomes an ordinary "error:" text
    // that can be compared. The chunk name skripta and the shared helper text in front matter: an
    // error that carries a position would otherwise differ between the two sides in its name or
    // line.
    const QByteArray code = QByteArray(Serialize) + "return run(function() return " + expr.toUtf8() + " end)";
    QString out;
    // The bracket is true when either step fails, and true does not equal LUA_OK, which is 0. A
    // failed load skips the call and leaves its message on top of the stack, where the else branch
    // picks it up.
    if ((luaL_loadbuffer(L, code.constData(), std::size_t(code.size()), "=skripta") || lua_pcall(L, 0, 1, 0))
        == LUA_OK)
        out = QString::fromUtf8(lua_tostring(L, -1));
    else
        out = QStringLiteral("load:") + QString::fromUtf8(lua_tostring(L, -1));
    // The text returned by lua_tostring belongs to the state, so it has to be copied into out
    // before the state is closed.
    lua_close(L);
    return out;
}

// The same expression in the sandbox.
QString inSandbox(const QString& expr)
{
    QString out;
    ScriptObject o;
    // The answer comes back through this callback, since a script's own return value may only be
    // logical or nothing.
    o.add(QStringLiteral("out"), [&out](const QList<Value>& a) -> ScriptObject::Result {
        // On an empty argument list value(0) gives a default Value instead of reading out of
        // range.
        out = a.value(0).text();
        return {};
    });
    const QString code = QString::fromUtf8(Serialize) + QStringLiteral("(...):out(run(function() return ") + expr
                         + QStringLiteral(" end))");
    ScriptResult r = ScriptRunner().run(code, o);
    // The prefix differs from whatever the stock side can produce, so a script stopped by the
    // runner never counts as a match.
    if (!r.ok)
        return QStringLiteral("failed:") + r.message;
    return out;
}

} // namespace

// The four runaway calls that once froze the program, and their kin: each is stopped
// within the time limit (with a margin) and counts as false.
TEST(ScriptLibrariesLimits, NoLibraryCallRunsPastTheLimit)
{
    const QString steps = q("Skripta je prekinuta: prekoračen je dopušteni broj koraka.");
    const QString time = q("Skripta je prekinuta: prekoračeno je dopušteno vrijeme izvođenja.");
    const QString memory = q("Skripta je prekinuta: prekoračena je dopuštena memorija.");
    // Each snippet aims at work done inside a single library call or a tight loop of them. In the
    // plain search the text has 4,000,000 letters and the needle 2,000,001, which leaves 2,000,000
    // starting points, each matching 2,000,000 letters before the final b fails: about 4e12
    // comparisons in one call.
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
        "local t = {} for i = 1, 1e6 do t[i] = -i end table.sort(t) return true",
        "return table.unpack({}, 1, 1e12)",
        "return table.concat({}, '', 1, 1e12)",
        "local s = string.rep('\\xc4\\x8d', 4e6) while true do utf8.len(s) end",
    };
    // One runner serves every row, so each script after the first also starts right after a
    // stopped one.
    ScriptRunner runner;
    for (const char* code : codes) {
        SCOPED_TRACE(code);
        QElapsedTimer timer;
        timer.start();
        ScriptResult r = runner.run(q(code));
        EXPECT_LT(timer.elapsed(), runner.limits().milliseconds + 500);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.value);
        // Which limit is reached first depends on the snippet and the speed of the machine, so any
        // of the three messages is accepted.
        EXPECT_TRUE(r.message == steps || r.message == time || r.message == memory) << r.message.toStdString();
    }
    // string.rep sized before it starts: an empty result at once, and past the memory
    // left nothing is built
    QElapsedTimer timer;
    timer.start();
    ScriptResult r = runner.run(q("return #string.rep('', 1e15) == 0 and string.rep('', 1e15, '') == ''"));
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
    // The result would take 3e12 bytes, so the refusal has to come from the computed size.
    r = runner.run(q("return #string.rep('abc', 1e12) > 0"));
    // The timer was started before the first of the two runs, so 200 ms covers both.
    EXPECT_LT(timer.elapsed(), 200);
    EXPECT_EQ(r.message, memory);
}

TEST(ScriptLibrariesLimits, OrdinaryStringAndTableWorkStaysWithinTheBudget)
{
    // Each repeat of the text holds one number and two blanks, so 20000 repeats give a sum of 123
    // * 20000 = 2460000 and 40000 replacements by gsub.
    ScriptResult r = ScriptRunner().run(
        q("local text = string.rep('Pošiljka 123, ', 20000)\n"
          "local n = 0 for w in text:gmatch('%d+') do n = n + tonumber(w) end\n"
          "local s, k = text:gsub('%s+', ' ')\n"
          "local t = {} for i = 1, 50000 do t[i] = (i * 7919) % 50000 end table.sort(t)\n"
          "return n == 123 * 20000 and k == 40000 and t[1] == 0 and #table.concat(t, ',') > 0\n"
          "  and select(2, text:find('123', 1, true)) == 13"));
    EXPECT_TRUE(r.ok && r.value) << r.message.toStdString();
}

// The counted pattern functions give what Lua's own give, errors included.
TEST(ScriptLibrariesPatterns, SameResultsAsTheStockLibrary)
{
    // Backslashes are doubled so that Lua reads the escape, not C++; a real zero byte would end
    // the C string early. The rows cover edges as well as plain use: position 6 in 'hello' is just
    // past the end and still valid for an empty pattern, while 7 is not, and 33 captures are one
    // more than Lua's usual 32. Malformed patterns are there for their error texts.
    const char* exprs[] = {
        "string.find('hello world', 'o w')",
        "string.find('hello', 'l+')",
        "string.find('hello', '(l)(l)')",
        "string.find('hello', '()ll()')",
        "string.find('hello', 'l', -2)",
        "string.find('hello', 'l', 10)",
        "string.find('hello', '', 6)",
        "string.find('hello', '', 7)",
        "string.find('a.b', '.', 1, true)",
        "string.find('a+b', '+', 1)",
        "string.find('', '')",
        "string.find('hello', '^h'), string.find('hello', '^e'), string.find('hello', 'o$')",
        "string.find('x = 10;', '%d+')",
        "string.find('  _id2 = x', '[%a_][%w_]*')",
        "string.find('THE (quick) fox', '%f[%a]%a+')",
        "string.find('f(a(b)c)d', '%b()')",
        "string.find('aa', '(a)%1')",
        "string.find(']x', '[]]')",
        "string.find('a-b', '[a-]', 2)",
        "string.find('50%', '%%')",
        "string.find('a\\0b', '%z'), string.find('a\\0b', '\\0', 1, true)",
        "string.find('čaša', 'š')",
        "string.find('abc', '[^%s]+'), string.find('a1', '%W'), string.find('ab', 'x*')",
        "string.find('aaab', 'a-b'), string.find('aaa', 'a?a?a?a')",
        "string.match('key = value', '(%w+)%s*=%s*(%w+)')",
        "string.match('05.01.2024', '(%d+)%.(%d+)%.(%d+)')",
        "string.match('  trim me  ', '^%s*(.-)%s*$')",
        "string.match('hello', '()', 3), string.match('hello', '.', -1)",
        "string.match('[[x]]', '%[(%b[])%]')",
        "string.match('THE END', '%f[%w]%w+$')",
        "string.match('abc', 'b', 3)",
        "(function() local t = {} for k, v in string.gmatch('a=1, b=2, c=3', '(%w+)=(%w+)') do t[#t+1] = k .. v end"
        " return table.concat(t, ';') end)()",
        "(function() local t = {} for w in string.gmatch('one two  three', '%a*') do t[#t+1] = '<' .. w .. '>' end"
        " return table.concat(t) end)()",
        "(function() local t = {} for w in string.gmatch('abcabc', 'b', 3) do t[#t+1] = w end return #t end)()",
        "(function() local t = {} for w in string.gmatch('^a^b', '^%a') do t[#t+1] = w end return table.concat(t) end)()",
        "(function() local t = {} for p in string.gmatch('abc', '()') do t[#t+1] = p end return table.concat(t, ',') end)()",
        "string.gsub('hello world', 'o', '0')",
        "string.gsub('hello world', 'o', '0', 1)",
        "string.gsub('hello', '', '-')",
        "string.gsub('abc', '%w', '%0%0')",
        "string.gsub('abc', '(b)', '[%1]')",
        "string.gsub('abc', 'b()', '%1')",
        "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('hello hello', '^hello', 'x')",
        "string.gsub('50 pct', 'pct', '%%')",
        "string.gsub('$name is $age', '%$(%w+)', {name = 'Ana', age = 30})",
        "string.gsub('a b c', '%w', function(c) if c == 'b' then return nil end return c:upper() end)",
        "string.gsub('a b c', '%w', function(c) return false end)",
        "string.gsub('abc', '.', {a = 1, b = true})",
        "string.gsub('abc', '.', 5)",
        "string.gsub('x', 'x', '%2')",
        "string.gsub('x', 'x', '%y')",
        "string.find('a', '%')",
        "string.find('a', '[a')",
        "string.find('a', '(()')",
        "string.find('a', 'a)')",
        "string.find('a', '%f')",
        "string.find('a', '%b')",
        "string.find('a', '%1')",
        "string.find(string.rep('a', 300), string.rep('(a)', 33))",
        "string.match(string.rep('a', 300), string.rep('(', 210) .. 'a' .. string.rep(')', 210))",
        "string.rep('ab', 3, ','), string.rep('', 5), string.rep('x', 0), string.rep('x', -1), string.rep('x', 2, '')",
        "('abc'):find('b'), ('x'):rep(3), ('a,b'):gsub(',', ';')",
    };
    for (const char* e : exprs) {
        SCOPED_TRACE(e);
        const QString stock = withStockLua(q(e));
        // A row that does not even compile would say nothing about the pattern functions, so it is
        // reported separately.
        EXPECT_FALSE(stock.startsWith(u"load:")) << stock.toStdString();
        EXPECT_EQ(inSandbox(q(e)).toStdString(), stock.toStdString());
    }
}
