/*
 * Runs a Lua script in a forked child process and answers its calls from the parent. The child
 * sets up a Lua state with a reduced set of globals, where each host function is a stub that sends
 * its index and arguments over a socket and waits for the answer. The parent loops in serve: it
 * waits for a message, calls the real function, replies, and kills the child when the script's own
 * time is used up. Steps and memory are limited inside the child, time by the parent. Either way
 * the outcome is a ScriptResult whose message explains a failure.
 */
#include "platform/script/ScriptRunner.h"

#include "platform/script/ScriptBudget.h"
#include "platform/script/ScriptError.h"
#include "platform/script/ScriptChannel.h"

#include <QElapsedTimer>
#include <lua.hpp>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

// Lua reports errors by longjmp. No C++ object with a destructor may live in a frame
// that a Lua error can jump over: the C functions below that Lua calls keep their C++
// work in frames that return normally, and push their results under lua_pcall.

namespace platform {

namespace {

// Growing by this much (or being refused) also looks at the clock: slow steps are
// the ones that work on much memory.
constexpr std::size_t ClockedGrowth = 16 * 1024;
constexpr const char* ChunkName = "=skripta";

using RunState = ScriptBudget;
using Stop = ScriptBudget::Stop;

// Counts the interpreter's memory and refuses to grow past the cap.
void* allocate(void* ud, void* ptr, std::size_t osize, std::size_t nsize)
{
    auto* st = static_cast<RunState*>(ud);
    // For a new block ptr is null and Lua passes an object kind in osize, not a size, so it must
    // not enter the count.
    const std::size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        st->used -= old;
        return nullptr;
    }
    // Compares the growth with the room left: with cap 100 and used 90, a block going from 20 to
    // 40 needs 20 and is refused. A shrinking block is not refused here, and a refusal leaves the
    // old block and the count as they were.
    const bool refused = nsize > old && nsize - old > st->cap - st->used;
    if ((refused || nsize >= old + ClockedGrowth) && st->stop == Stop::None
        && st->timer.isValid() && st->timer.hasExpired(st->maxMs))
        st->stopWith(Stop::Time); // takes effect at the next instruction
    if (refused)
        return nullptr;
    void* p = std::realloc(ptr, nsize);
    if (!p)
        return nullptr;
    st->used = st->used - old + nsize;
    return p;
}

// ---- values ------------------------------------------------------------------------

// A value made ready for Lua before any Lua call that might fail.
struct Cell {
    enum Kind { Nil, Boolean, Integer, String } kind = Nil;
    bool b = false;
    lua_Integer i = 0;
    QByteArray s;
};

using Row = std::vector<std::pair<QByteArray, Cell>>;

// Maps a stored value to what Lua can hold exactly. The default Nil remains for empty values and
// invalid dates.
Cell toCell(const Value& v)
{
    Cell c;
    switch (v.kind()) {
    case ValueKind::Empty:
        break;
    case ValueKind::Text:
        c.kind = Cell::String;
        c.s = v.text().toUtf8();
        break;
    case ValueKind::Number: {
        const Decimal d = v.number();
        // Only a whole number within lua_Integer's range becomes an integer. Others, such as 0.1,
        // go over as decimal text, since a Lua float would round them in binary.
        if (d.scale() == 0 && d.mantissa() >= std::numeric_limits<lua_Integer>::min()
            && d.mantissa() <= std::numeric_limits<lua_Integer>::max()) {
            c.kind = Cell::Integer;
            c.i = static_cast<lua_Integer>(d.mantissa());
        } else {
            c.kind = Cell::String;
            c.s = d.toString().toLatin1();
        }
        break;
    }
    case ValueKind::Date:
        if (v.date().isValid()) {
            c.kind = Cell::String;
            c.s = v.date().toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
        }
        break;
    case ValueKind::DateTime:
        if (v.dateTime().isValid()) {
            c.kind = Cell::String;
            c.s = v.dateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")).toLatin1();
        }
        break;
    case ValueKind::Logical:
        c.kind = Cell::Boolean;
        c.b = v.logical();
        break;
    }
    return c;
}

Row toRow(const Record& r)
{
    Row row;
    row.reserve(std::size_t(r.size()));
    for (int i = 0; i < r.size(); ++i)
        row.emplace_back(r.names()[i].toLower().toUtf8(), toCell(r.values()[i]));
    return row;
}

// A float as the number its text gives to 15 significant digits: every decimal of up to
// 15 digits comes back as written, and the noise of binary arithmetic is dropped.
Decimal floatToDecimal(double d)
{
    if (!std::isfinite(d))
        throw ScriptError(QStringLiteral("Broj nije konačan."));
    char buf[48];
    // 0.1 + 0.2 is held as 0.30000000000000004 and is written here as 0.3.
    std::snprintf(buf, sizeof buf, "%.15g", d);
    std::string s(buf);
    const auto e = s.find_first_of("eE");
    // %g switches to an exponent for large and small values, so the text is rewritten in plain
    // digits: 1.5e-07 has mant "15" and point 1 - 7 = -6, which gives 0.00000015; 1e+20 has point
    // 21 and gets 20 zeros.
    if (e != std::string::npos) {
        const int exp = std::atoi(s.c_str() + e + 1);
        std::string mant = s.substr(0, e);
        const bool neg = !mant.empty() && mant[0] == '-';
        if (neg)
            mant.erase(0, 1);
        const auto dot = mant.find('.');
        const int intLen = int(dot == std::string::npos ? mant.size() : dot);
        if (dot != std::string::npos)
            mant.erase(dot, 1);
        const int point = intLen + exp;
        if (point > 40)
            throw ScriptError(QStringLiteral("Broj je prevelik."));
        if (point < -Decimal::MaxScale)
            return Decimal();
        std::string plain;
        if (point <= 0)
            plain = "0." + std::string(std::size_t(-point), '0') + mant;
        else if (point >= int(mant.size()))
            plain = mant + std::string(std::size_t(point) - mant.size(), '0');
        else
            plain = mant.substr(0, std::size_t(point)) + "." + mant.substr(std::size_t(point));
        s = (neg ? "-" : "") + plain;
    }
    std::optional<Decimal> r = Decimal::parse(QString::fromLatin1(s.c_str()));
    if (!r)
        throw ScriptError(QStringLiteral("Broj se ne može pretvoriti."));
    return *r;
}

// Reads a value without making Lua allocate (no conversion of numbers to strings).
Value fromLua(lua_State* L, int idx)
{
    switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return Value();
    case LUA_TBOOLEAN:
        return Value(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER:
        if (lua_isinteger(L, idx))
            return Value(Decimal(static_cast<long long>(lua_tointeger(L, idx))));
        return Value(floatToDecimal(lua_tonumber(L, idx)));
    case LUA_TSTRING: {
        std::size_t n = 0;
        // Only called for a real string: on a number lua_tolstring would convert the value in
        // place and allocate.
        const char* s = lua_tolstring(L, idx, &n);
        return Value(QString::fromUtf8(s, qsizetype(n)));
    }
    default:
        throw ScriptError(QStringLiteral("vrijednost tipa %1 se ne može predati.")
                              .arg(QString::fromLatin1(lua_typename(L, lua_type(L, idx)))));
    }
}

// ---- host calls --------------------------------------------------------------------

struct Reply {
    enum Kind { Nothing, One, OneRow, Rows, Error } kind = Nothing;
    Cell value;             // One; Error: the message
    std::vector<Row> rows;  // OneRow: rows[0]
};

void pushCell(lua_State* L, const Cell& c)
{
    switch (c.kind) {
    case Cell::Nil: lua_pushnil(L); break;
    case Cell::Boolean: lua_pushboolean(L, c.b); break;
    case Cell::Integer: lua_pushinteger(L, c.i); break;
    case Cell::String: lua_pushlstring(L, c.s.constData(), std::size_t(c.s.size())); break;
    }
}

// Leaves one table on the stack. Nil fields are left out, which a script reads as nil all the
// same. Where two names become equal in lower case, the later value that is not nil stays.
void pushRow(lua_State* L, const Row& row)
{
    lua_createtable(L, 0, int(row.size()));
    for (const auto& field : row) {
        if (field.second.kind == Cell::Nil)
            continue;
        pushCell(L, field.second);
        lua_setfield(L, -2, field.first.constData());
    }
}

// Runs under lua_pcall: only reads the prepared reply.
int pushReply(lua_State* L)
{
    // The pointer leads into dispatch's frame, which waits in lua_pcall, so an error here unwinds
    // to there and the reply is still destroyed in the normal way.
    const auto* r = static_cast<const Reply*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    luaL_checkstack(L, 4, nullptr);
    switch (r->kind) {
    case Reply::Nothing:
        lua_pushnil(L);
        return 1;
    case Reply::One:
    case Reply::Error:
        pushCell(L, r->value);
        return 1;
    case Reply::OneRow:
        pushRow(L, r->rows.front());
        return 1;
    case Reply::Rows:
        lua_createtable(L, int(r->rows.size()), 0);
        for (std::size_t i = 0; i < r->rows.size(); ++i) {
            pushRow(L, r->rows[i]);
            lua_rawseti(L, -2, lua_Integer(i + 1));
        }
        return 1;
    }
    return 0;
}

Reply errorReply(const QString& message)
{
    Reply r;
    r.kind = Reply::Error;
    r.value.kind = Cell::String;
    r.value.s = message.toUtf8();
    return r;
}

// A result with nothing in it matches none of the three and keeps the kind Nothing, which
// pushReply turns into nil.
Reply toReply(const ScriptObject::Result& result)
{
    Reply r;
    if (const auto* v = std::get_if<Value>(&result)) {
        r.kind = Reply::One;
        r.value = toCell(*v);
    } else if (const auto* row = std::get_if<Record>(&result)) {
        r.kind = Reply::OneRow;
        r.rows.push_back(toRow(*row));
    } else if (const auto* rows = std::get_if<QList<Record>>(&result)) {
        r.kind = Reply::Rows;
        r.rows.reserve(std::size_t(rows->size()));
        for (const Record& rec : *rows)
            r.rows.push_back(toRow(rec));
    }
    return r;
}

// Calls the host function; returns the number of results, -1 with the host's message
// on top, or -2 with an error of Lua's own on top.
int dispatch(lua_State* L) noexcept
{
    // Upvalue 1 points into the object's function list, so that list must not change while the Lua
    // state is in use.
    const auto* entry =
        static_cast<const ScriptObject::Entry*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int top = lua_gettop(L);
    Reply reply;
    try {
        try {
            // object:name(x) passes the object first, object.name(x) does not. A raw comparison
            // with upvalue 2 tells them apart without a metamethod, and skipping the object keeps
            // x as argument 1 in messages.
            const int first = (top >= 1 && lua_rawequal(L, 1, lua_upvalueindex(2))) ? 2 : 1;
            QList<Value> args;
            for (int i = first; i <= top; ++i) {
                try {
                    args.append(fromLua(L, i));
                } catch (const ScriptError& e) {
                    throw ScriptError(QStringLiteral("%1. argument funkcije %2: %3")
                                          .arg(i - first + 1)
                                          .arg(entry->name, e.message()));
                }
            }
            reply = toReply(entry->function(args));
        } catch (const ScriptError& e) {
            reply = errorReply(e.message());
        } catch (const std::exception& e) {
            reply = errorReply(QString::fromUtf8(e.what()));
        } catch (...) {
            reply = errorReply(QStringLiteral("Nepoznata greška programa."));
        }
    } catch (...) {
        // Building the error reply can fail too, for want of memory; then the reply is an error
        // with a nil value. No exception may escape, as the function is noexcept.
        reply = Reply();
        reply.kind = Reply::Error;
    }
    // Neither push allocates, so no Lua error can arise outside the lua_pcall while the C++
    // objects of this frame are alive.
    lua_pushcfunction(L, pushReply);
    lua_pushlightuserdata(L, &reply);
    if (lua_pcall(L, 1, LUA_MULTRET, 0) != LUA_OK)
        return -2;
    if (reply.kind == Reply::Error)
        return -1;
    return lua_gettop(L) - top;
}

// The C function behind each host method. It holds no C++ object, so lua_error may jump out of it;
// that is why dispatch, with its destructors, has returned first. A host message gets the calling
// line in front, such as skripta:4:, while Lua's own errors and values that are not strings are
// raised unchanged.
int callHost(lua_State* L)
{
    const int n = dispatch(L);
    if (n >= 0)
        return n;
    if (n == -1 && lua_type(L, -1) == LUA_TSTRING) {
        luaL_where(L, 1); // the script's line that called
        lua_insert(L, -2);
        lua_concat(L, 2);
    }
    return lua_error(L);
}

// ---- the sandbox -------------------------------------------------------------------

const char* const Kept[] = {"_G", "_VERSION", "assert", "error", "ipairs", "next",
                            "pairs", "pcall", "rawequal", "rawlen", "select", "tonumber",
                            "tostring", "type", "string", "table", "math", "utf8"};

bool kept(lua_State* L, int idx)
{
    // Also keeps lua_tostring from converting a number key in place, which would break the
    // lua_next loop in setup.
    if (lua_type(L, idx) != LUA_TSTRING)
        return false;
    const char* name = lua_tostring(L, idx);
    for (const char* k : Kept)
        if (std::strcmp(name, k) == 0)
            return true;
    return false;
}

struct SetupData {
    const ScriptObject* object = nullptr;
    // UTF-8 names in the order of functions(), made before Lua runs, since temporary byte arrays
    // must not live in setup.
    std::vector<QByteArray> names;
};

// Opens the libraries a script may use and builds its argument. Runs under lua_pcall.
int setup(lua_State* L)
{
    const auto* data = static_cast<const SetupData*>(lua_touserdata(L, 1));
    luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
    luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
    luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
    luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
    luaL_requiref(L, LUA_UTF8LIBNAME, luaopen_utf8, 1);
    lua_settop(L, 1);

    lua_pushglobaltable(L); // 2
    lua_pushnil(L);
    while (lua_next(L, 2) != 0) {
        // Drops the value and keeps the key for the next round. Setting the present key to nil
        // during the walk is permitted; adding new keys is not.
        lua_pop(L, 1);
        if (!kept(L, -1)) {
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, 2);
        }
    }
    // Also reachable as ("").dump through the strings' metatable.
    lua_getfield(L, 2, LUA_STRLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    lua_settop(L, 1);

    // A userdata has no fields of its own, so a script cannot add to or replace the functions by
    // assignment; names are looked up in the __index table.
    lua_newuserdatauv(L, 0, 0); // 2: the caller
    lua_createtable(L, 0, 3);   // 3: its metatable
    const QList<ScriptObject::Entry>& fns = data->object->functions();
    lua_createtable(L, 0, int(fns.size())); // 4: its functions
    for (qsizetype i = 0; i < fns.size(); ++i) {
        lua_pushlightuserdata(L, const_cast<ScriptObject::Entry*>(&fns[i]));
        lua_pushvalue(L, 2);
        lua_pushcclosure(L, callHost, 2);
        lua_setfield(L, 4, data->names[std::size_t(i)].constData());
    }
    lua_setfield(L, 3, "__index");
    lua_pushboolean(L, 0);
    lua_setfield(L, 3, "__metatable");
    lua_pushliteral(L, "objekt");
    lua_setfield(L, 3, "__name");
    lua_setmetatable(L, 2);
    return 1;
}

// ---- results -----------------------------------------------------------------------

QString stopped(const QString& why)
{
    return QStringLiteral("Skripta je prekinuta: ") + why;
}

QString memoryText()
{
    return QStringLiteral("prekoračena je dopuštena memorija.");
}

// The error value on top, read without making Lua allocate.
QString errorText(lua_State* L)
{
    switch (lua_type(L, -1)) {
    case LUA_TSTRING: {
        std::size_t n = 0;
        const char* s = lua_tolstring(L, -1, &n);
        return QString::fromUtf8(s, qsizetype(n));
    }
    case LUA_TNUMBER:
        if (lua_isinteger(L, -1))
            return QString::number(static_cast<long long>(lua_tointeger(L, -1)));
        return QString::number(lua_tonumber(L, -1), 'g', 15);
    default:
        return QStringLiteral("greška bez teksta (%1).")
            .arg(QString::fromLatin1(lua_typename(L, lua_type(L, -1))));
    }
}

// Turns a failed step into the message of the result. A recorded stop decides before the error
// text does, as that text need not say why the run ended.
ScriptResult failure(lua_State* L, const RunState& st, int status, bool loading)
{
    QString why;
    if (st.stop == Stop::Instructions) {
        why = QStringLiteral("prekoračen je dopušteni broj koraka.");
    } else if (st.stop == Stop::Time) {
        why = QStringLiteral("prekoračeno je dopušteno vrijeme izvođenja.");
    } else {
        const QString text = errorText(L);
        // The text is tested as well because such an error can come with an ordinary status and a
        // position in front; strRep raises one through luaL_error.
        if (status == LUA_ERRMEM || text.endsWith(QLatin1String("not enough memory")))
            why = memoryText();
        else if (status == LUA_ERRERR || text.contains(QLatin1String("stack overflow")))
            why = QStringLiteral("pozivi su preduboko ugniježđeni.");
        else if (loading)
            why = QStringLiteral("greška u zapisu: ") + text;
        else
            why = text;
    }
    return ScriptResult{false, false, stopped(why)};
}

// Works in three steps, each of which can fail with its own message: setup, loading the text,
// running it. This frame holds C++ objects, so what can raise an error is done inside lua_pcall or
// by luaL_loadbufferx, which reports a status itself.
ScriptResult execute(lua_State* L, RunState& st, const SetupData& data, const QByteArray& text)
{
    lua_pushcfunction(L, setup);
    lua_pushlightuserdata(L, const_cast<SetupData*>(&data));
    int status = lua_pcall(L, 1, 1, 0);
    if (status != LUA_OK)
        return failure(L, st, status, false);

    // Text only: a precompiled chunk is refused.
    status = luaL_loadbufferx(L, text.constData(), std::size_t(text.size()), ChunkName, "t");
    if (status != LUA_OK)
        return failure(L, st, status, true);
    lua_insert(L, -2); // the chunk, then its argument

    st.arm();
    status = lua_pcall(L, 1, 1, 0);
    st.disarm();
    if (status != LUA_OK)
        return failure(L, st, status, false);

    // A script that returns nothing counts as agreement: nil gives true. A number or string is
    // refused instead of being taken for true, as Lua itself would.
    switch (lua_type(L, -1)) {
    case LUA_TNIL:
        return ScriptResult{true, true, QString()};
    case LUA_TBOOLEAN:
        return ScriptResult{true, lua_toboolean(L, -1) != 0, QString()};
    default:
        return ScriptResult{false, false,
                            QStringLiteral("Skripta je vratila vrijednost koja nije logička (%1).")
                                .arg(QString::fromLatin1(lua_typename(L, lua_type(L, -1))))};
    }
}

// Runs the script in this process, with the limits on steps and memory; the time
// limit is the starting process's.
ScriptResult runHere(const QByteArray& text, const ScriptObject& object, const ScriptRunner::Limits& limits)
{
    // Declared before the state, because allocate uses it up to and including lua_close.
    RunState st;
    st.cap = limits.memoryBytes;
    st.maxSteps = limits.instructions;
    // Far out of reach, so the clock checks in this process do not stop the script before serve
    // does.
    st.maxMs = std::numeric_limits<int>::max();
    if (st.maxSteps < st.hookEvery)
        st.hookEvery = int(std::max<std::int64_t>(1, st.maxSteps));

    SetupData data;
    data.object = &object;
    for (const ScriptObject::Entry& e : object.functions())
        data.names.push_back(e.name.toUtf8());

    lua_State* L = lua_newstate(allocate, &st);
    if (!L)
        return ScriptResult{false, false, stopped(memoryText())};
    st.L = L;
    ScriptResult r = execute(L, st, data, text);
    lua_close(L);
    return r;
}

// The script's process: the caller's functions become calls over the channel.
[[noreturn]] void runChild(int fd, const QByteArray& text, const ScriptObject& caller,
                           const ScriptRunner::Limits& limits)
{
    // The stubs hold a reference to this channel; it stays valid because the process ends by _exit
    // within this frame.
    const ScriptChannel channel(fd);
    ScriptObject stubs;
    const QList<ScriptObject::Entry>& fns = caller.functions();
    for (qsizetype i = 0; i < fns.size(); ++i) {
        // Only the position of the function travels, not its name; serve looks it up in the same
        // list, which fork has copied, so the order must agree on both sides.
        stubs.add(fns[i].name, [&channel, i](const QList<Value>& args) -> ScriptObject::Result {
            if (!channel.send(ScriptChannel::call(int(i), args)))
                ::_exit(3);
            std::optional<QByteArray> message = channel.receive();
            if (!message)
                ::_exit(3);
            std::optional<ScriptChannel::Reply> reply = ScriptChannel::reply(*message);
            if (!reply)
                throw ScriptError(QStringLiteral("Odgovor programa se ne može pročitati."));
            if (reply->refused)
                throw ScriptError(reply->error);
            return reply->result;
        });
    }
    // _exit skips the exit handlers and the flushing of stdio buffers inherited from the parent,
    // which would otherwise run twice.
    const ScriptResult r = runHere(text, stubs, limits);
    ::_exit(channel.send(ScriptChannel::done(r)) ? 0 : 3);
}

void reap(pid_t pid)
{
    // A signal can interrupt the wait; without the repeat the ended child would stay a zombie.
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

ScriptResult killed(pid_t pid, const QString& why)
{
    ::kill(pid, SIGKILL);
    reap(pid);
    return ScriptResult{false, false, stopped(why)};
}

// Answers the script's calls until it ends, or stops it when its own time (the time
// spent in the caller's functions not counted) passes the limit.
ScriptResult serve(int fd, pid_t pid, const ScriptObject& caller, int maxMs)
{
    const ScriptChannel channel(fd);
    const QString broken = QStringLiteral("izvođenje je neočekivano prekinuto.");
    QElapsedTimer clock;
    clock.start();
    qint64 served = 0;
    for (;;) {
        // With a limit of 1000 ms, 700 elapsed and 400 of them served, the script has used 300 and
        // 700 are left.
        const qint64 left = maxMs - (clock.elapsed() - served);
        if (left <= 0)
            return killed(pid, QStringLiteral("prekoračeno je dopušteno vrijeme izvođenja."));
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, int(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            continue; // the limit is looked at again above
        // A poll error, a closed channel and an unreadable message all end in the same way: no
        // request, so the child is killed.
        std::optional<QByteArray> message = n > 0 ? channel.receive() : std::nullopt;
        std::optional<ScriptChannel::Request> request =
            message ? ScriptChannel::request(*message) : std::nullopt;
        if (!request)
            return killed(pid, broken);
        if (request->done) {
            reap(pid);
            return request->result;
        }
        // Times the host function and the building of its answer, so a slow function does not use
        // up the script's limit.
        QElapsedTimer call;
        call.start();
        QByteArray answer;
        const QList<ScriptObject::Entry>& fns = caller.functions();
        // The index comes from the other process and is used as a subscript, so both ends of the
        // range are tested.
        if (request->index < 0 || request->index >= fns.size()) {
            answer = ScriptChannel::refusal(QStringLiteral("Nepoznata funkcija."));
        } else {
            try {
                // An exception from the function must not leave the loop, or the child would be
                // left running and unreaped; it becomes a refusal instead.
                answer = ScriptChannel::reply(fns[request->index].function(request->args));
            } catch (const ScriptError& e) {
                answer = ScriptChannel::refusal(e.message());
            } catch (const std::exception& e) {
                answer = ScriptChannel::refusal(QString::fromUtf8(e.what()));
            } catch (...) {
                answer = ScriptChannel::refusal(QStringLiteral("Nepoznata greška programa."));
            }
        }
        served += call.elapsed();
        if (!channel.send(answer))
            return killed(pid, broken);
    }
}

} // namespace

// The script runs in a process of its own, forked from this one, so that it can be
// stopped at its time limit whatever it is doing (a library call included); it
// reaches its caller only through the channel, and ends by _exit.
ScriptResult ScriptRunner::run(const QString& code, const ScriptObject& caller) const
{
    const QByteArray text = code.toUtf8();
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return ScriptResult{false, false, stopped(QStringLiteral("skripta se ne može pokrenuti."))};
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return ScriptResult{false, false, stopped(QStringLiteral("skripta se ne može pokrenuti."))};
    }
    if (pid == 0) {
        ::close(fds[0]);
        runChild(fds[1], text, caller, limits_);
    }
    ::close(fds[1]);
    // The parent's copy of the child's end is closed by now; otherwise the child's death would not
    // show as an end of the stream, and serve would wait until the time limit.
    ScriptResult r = serve(fds[0], pid, caller, limits_.milliseconds);
    ::close(fds[0]);
    return r;
}

ScriptResult ScriptRunner::run(const QString& code, ScriptHost& caller) const
{
    return run(code, caller.scriptObject());
}

ScriptResult ScriptRunner::run(const QString& code) const
{
    // A script with no host functions still gets its argument, an object without methods.
    return run(code, ScriptObject());
}

} // namespace platform
