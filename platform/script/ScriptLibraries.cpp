/*
 * Runs Lua's pattern matching and string.rep in counted steps, and puts a price on other library
 * functions before they run. install swaps the entries in the library tables: some for the
 * functions written here, the rest for charged, which keeps the original as an upvalue. A pattern
 * call fills a MatchState, tries match at one start after another and turns the recorded captures
 * into Lua values. Steps gather in the MatchState and go to the ScriptBudget in batches, so a
 * search that ends normally has to call flush before it returns.
 */
#include "platform/script/ScriptLibraries.h"

#include "platform/script/ScriptBudget.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

// Every function here is called by Lua and may end in a Lua error (a longjmp): no
// C++ object with a destructor lives in these frames.
//
// The pattern functions follow the semantics of Lua 5.4's string library (classes,
// sets, the quantifiers * + - ?, captures and position captures, %b, %f, back
// references, the anchors ^ and $, and gsub's replacement string, table or function);
// what differs is that every step of the matcher is counted.

namespace platform {

namespace {

constexpr char Esc = '%';
// A find pattern holding none of these is searched as plain text. A lone ) or ] is not among them,
// so find(s, ")") takes it literally.
constexpr const char* Specials = "^$*+?.([%-";
constexpr int MaxCaptures = 32;
constexpr int MaxMatchDepth = 200;
// Both marks are negative, so they cannot be mistaken for a real capture length, which is 0 or
// more.
constexpr std::ptrdiff_t CapUnfinished = -1;
constexpr std::ptrdiff_t CapPosition = -2;
// Steps counted in the matcher before they are charged to the budget.
constexpr std::int64_t TickBatch = 1024;
// Bytes of a string argument that cost one step.
constexpr std::int64_t BytesPerStep = 16;
constexpr std::size_t MaxSize = std::size_t(std::numeric_limits<lua_Integer>::max()) < std::numeric_limits<std::size_t>::max()
                                    ? std::size_t(std::numeric_limits<lua_Integer>::max())
                                    : std::numeric_limits<std::size_t>::max();

// The ctype functions take no negative values other than EOF: where char is signed, byte 0xE9
// would arrive as -23 instead of 233.
inline int uchar(char c)
{
    return static_cast<unsigned char>(c);
}

// ---- the matcher -------------------------------------------------------------------

struct MatchState {
    const char* srcInit;
    const char* srcEnd;
    const char* pEnd;
    lua_State* L;
    ScriptBudget* budget;
    std::int64_t ticks;
    int matchDepth;
    int level;
    struct {
        const char* init;
        std::ptrdiff_t len;
    } capture[MaxCaptures];
};

// Collects steps and charges them once a batch is full: at 1020, five more make 1025, and all 1025
// are spent, not just 1024. The counter is cleared before the call, so the batch is not charged
// twice if spend leaves by an error.
void tick(MatchState* ms, std::int64_t n = 1)
{
    ms->ticks += n;
    if (ms->ticks >= TickBatch) {
        const std::int64_t t = ms->ticks;
        ms->ticks = 0;
        ms->budget->spend(ms->L, t);
    }
}

// Charges what is left below a full batch. Without it a search of fewer than 1024 steps would cost
// nothing.
void flush(MatchState* ms)
{
    const std::int64_t t = ms->ticks;
    ms->ticks = 0;
    if (t > 0)
        ms->budget->spend(ms->L, t);
}

const char* match(MatchState* ms, const char* s, const char* p);

// Turns the digit of a back reference into an index: '1' gives 0, and '0' gives -1, which is
// refused. A capture that is still open is refused as well, as in (a%1).
int checkCapture(MatchState* ms, int l)
{
    l -= '1';
    if (l < 0 || l >= ms->level || ms->capture[l].len == CapUnfinished)
        return luaL_error(ms->L, "invalid capture index %%%d", l + 1);
    return l;
}

// Searches downwards, so a ) closes the innermost open capture: in ((a)b) the first ) finds index
// 1 and the second index 0.
int captureToClose(MatchState* ms)
{
    for (int level = ms->level - 1; level >= 0; level--)
        if (ms->capture[level].len == CapUnfinished)
            return level;
    return luaL_error(ms->L, "invalid pattern capture");
}

// Gives the position just after one pattern item, where a quantifier may stand: one character on
// for x, two for %a, five for [a-z]. p must lie before pEnd.
const char* classEnd(MatchState* ms, const char* p)
{
    switch (*p++) {
    case Esc:
        if (p == ms->pEnd)
            luaL_error(ms->L, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            p++;
        // The body runs before the first test for ], so a ] right after [ or [^ belongs to the
        // set: []] is a set of one character.
        do { // look for a ']'
            if (p == ms->pEnd)
                luaL_error(ms->L, "malformed pattern (missing ']')");
            if (*(p++) == Esc && p < ms->pEnd)
                p++; // skip escapes (e.g. '%]')
        } while (*p != ']');
        return p + 1;
    default:
        return p;
    }
}

// Lower-case letters name a class and upper-case ones its complement: %D on '7' finds a digit and
// turns true into false. A character that names no class stands for itself, as in %. or %%, and
// returns before the inversion.
bool matchClass(int c, int cl)
{
    bool res;
    switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'g': res = std::isgraph(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = c == 0; break;
    default: return cl == c;
    }
    if (std::isupper(cl))
        res = !res;
    return res;
}

// p at the '[' of a set, ec at its ']'.
bool matchBracketClass(MatchState* ms, int c, const char* p, const char* ec)
{
    // The answer for a hit: for [^0-9] it is false, so '5' gives false, while 'x' runs off the end
    // of the set and gives true.
    bool sig = true;
    if (*(p + 1) == '^') {
        sig = false;
        p++;
    }
    while (++p < ec) {
        tick(ms);
        if (*p == Esc) {
            p++;
            if (matchClass(c, uchar(*p)))
                return sig;
        } else if (*(p + 1) == '-' && p + 2 < ec) {
            // A range needs a character on both sides of the hyphen before the closing ]; in [a-]
            // the hyphen is therefore an ordinary member.
            p += 2;
            if (uchar(*(p - 2)) <= c && c <= uchar(*p))
                return sig;
        } else if (uchar(*p) == c) {
            return sig;
        }
    }
    return !sig;
}

bool singleMatch(MatchState* ms, const char* s, const char* p, const char* ep)
{
    tick(ms);
    if (s >= ms->srcEnd)
        return false;
    const int c = uchar(*s);
    switch (*p) {
    case '.': return true;
    case Esc: return matchClass(c, uchar(*(p + 1)));
    case '[': return matchBracketClass(ms, c, p, ep - 1);
    default: return uchar(*p) == c;
    }
}

// p stands at the two delimiters after %b. For %b() on "(a(b)c)d" the count goes 1, 2, 1, 0 and
// the result points at the d.
const char* matchBalance(MatchState* ms, const char* s, const char* p)
{
    if (p >= ms->pEnd - 1)
        luaL_error(ms->L, "malformed pattern (missing arguments to '%%b')");
    if (s >= ms->srcEnd || *s != *p)
        return nullptr;
    const char b = *p;
    const char e = *(p + 1);
    int cont = 1;
    while (++s < ms->srcEnd) {
        tick(ms);
        // The closing delimiter is tested first, so with two equal delimiters the next occurrence
        // ends the match instead of nesting.
        if (*s == e) {
            if (--cont == 0)
                return s + 1;
        } else if (*s == b) {
            cont++;
        }
    }
    return nullptr;
}

// Takes as many repeats as it can, then gives them back one by one until the rest of the pattern
// matches. For a*ab on "aaab", i reaches 3, the rest fails there, and it fits with i at 2.
const char* maxExpand(MatchState* ms, const char* s, const char* p, const char* ep)
{
    std::ptrdiff_t i = 0;
    while (singleMatch(ms, s + i, p, ep))
        i++;
    // tries the longest repetition first, then one less
    while (i >= 0) {
        const char* res = match(ms, s + i, ep + 1);
        if (res)
            return res;
        i--;
    }
    return nullptr;
}

// The reverse order of maxExpand: the rest is tried first and a character is taken only when that
// fails, so a-b on "aab" succeeds on the third try.
const char* minExpand(MatchState* ms, const char* s, const char* p, const char* ep)
{
    for (;;) {
        const char* res = match(ms, s, ep + 1);
        if (res)
            return res;
        if (singleMatch(ms, s, p, ep))
            s++;
        else
            return nullptr;
    }
}

const char* startCapture(MatchState* ms, const char* s, const char* p, std::ptrdiff_t what)
{
    const int level = ms->level;
    if (level >= MaxCaptures)
        luaL_error(ms->L, "too many captures");
    ms->capture[level].init = s;
    ms->capture[level].len = what;
    ms->level = level + 1;
    const char* res = match(ms, s, p);
    if (!res)
        ms->level--;
    return res;
}

const char* endCapture(MatchState* ms, const char* s, const char* p)
{
    const int l = captureToClose(ms);
    ms->capture[l].len = s - ms->capture[l].init;
    const char* res = match(ms, s, p);
    // Open again, because backtracking may reach the same ) with another length: (a*)ab on "aab"
    // first closes with 2 bytes, fails, then closes with 1.
    if (!res)
        ms->capture[l].len = CapUnfinished;
    return res;
}

const char* matchCapture(MatchState* ms, const char* s, int l)
{
    l = checkCapture(ms, l);
    const std::size_t len = std::size_t(ms->capture[l].len);
    tick(ms, std::int64_t(len / BytesPerStep) + 1);
    if (std::size_t(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
        return s + len;
    return nullptr;
}

// Matches the pattern from p at s and returns the end of the match, or null. Plain items go round
// through init in the same call; recursion is needed only where a failure must be undone or
// another length tried, that is for captures and quantifiers. So abc uses one level of depth.
const char* match(MatchState* ms, const char* s, const char* p)
{
    // With 200 calls open the counter is 0 and the next one raises the error.
    if (ms->matchDepth-- == 0)
        luaL_error(ms->L, "pattern too complex");
    tick(ms);
init:
    if (p != ms->pEnd) {
        switch (*p) {
        case '(':
            if (*(p + 1) == ')')
                s = startCapture(ms, s, p + 2, CapPosition);
            else
                s = startCapture(ms, s, p + 1, CapUnfinished);
            break;
        case ')':
            s = endCapture(ms, s, p + 1);
            break;
        case '$':
            if (p + 1 != ms->pEnd)
                goto dflt;
            s = s == ms->srcEnd ? s : nullptr;
            break;
        case Esc:
            switch (*(p + 1)) {
            case 'b':
                s = matchBalance(ms, s, p + 2);
                if (s) {
                    p += 4;
                    goto init;
                }
                break;
            case 'f': {
                p += 2;
                if (*p != '[')
                    luaL_error(ms->L, "missing '[' after '%%f' in pattern");
                const char* ep = classEnd(ms, p);
                // Both ends of the text count as the character 0, so %f[%w] matches before the t
                // of "the" at the start: 0 is outside the set and t inside.
                const int previous = s == ms->srcInit ? 0 : uchar(*(s - 1));
                const int current = s < ms->srcEnd ? uchar(*s) : 0;
                if (!matchBracketClass(ms, previous, p, ep - 1) && matchBracketClass(ms, current, p, ep - 1)) {
                    p = ep;
                    goto init;
                }
                s = nullptr;
                break;
            }
            case '0': case '1': case '2': case '3': case '4':
            case '5': case '6': case '7': case '8': case '9':
                s = matchCapture(ms, s, uchar(*(p + 1)));
                if (s) {
                    p += 2;
                    goto init;
                }
                break;
            default:
                goto dflt;
            }
            break;
        default:
        dflt: {
            const char* ep = classEnd(ms, p);
            if (!singleMatch(ms, s, p, ep)) {
                // ep may equal pEnd; the read then gets the zero byte that ends a Lua string,
                // which is no quantifier.
                if (*ep == '*' || *ep == '?' || *ep == '-') { // accept empty
                    p = ep + 1;
                    goto init;
                }
                s = nullptr;
            } else {
                switch (*ep) {
                case '?': {
                    const char* res = match(ms, s + 1, ep + 1);
                    if (res) {
                        s = res;
                    } else {
                        p = ep + 1;
                        goto init;
                    }
                    break;
                }
                case '+':
                    s++; // one already matched
                    s = maxExpand(ms, s, p, ep);
                    break;
                case '*':
                    s = maxExpand(ms, s, p, ep);
                    break;
                case '-':
                    s = minExpand(ms, s, p, ep);
                    break;
                default:
                    s++;
                    p = ep;
                    goto init;
                }
            }
            break;
        }
        }
    }
    ms->matchDepth++;
    return s;
}

// Gives the start of capture i in cap and returns its length. With no captures at all, index 0
// means the whole match s..e. A position capture instead pushes its 1-based position on the Lua
// stack and returns CapPosition, so the caller must not push or add cap as text.
std::ptrdiff_t getOneCapture(MatchState* ms, int i, const char* s, const char* e, const char** cap)
{
    if (i >= ms->level) {
        if (i != 0)
            luaL_error(ms->L, "invalid capture index %%%d", i + 1);
        *cap = s;
        return e - s;
    }
    const std::ptrdiff_t capl = ms->capture[i].len;
    *cap = ms->capture[i].init;
    if (capl == CapUnfinished)
        luaL_error(ms->L, "unfinished capture");
    else if (capl == CapPosition)
        lua_pushinteger(ms->L, lua_Integer(ms->capture[i].init - ms->srcInit) + 1);
    return capl;
}

void pushOneCapture(MatchState* ms, int i, const char* s, const char* e)
{
    const char* cap = nullptr;
    const std::ptrdiff_t l = getOneCapture(ms, i, s, e, &cap);
    if (l != CapPosition)
        lua_pushlstring(ms->L, cap, std::size_t(l));
}

// Without captures the whole match s..e is pushed in their place. find passes null for s, as it
// has already pushed the two positions, and then gets no extra value.
int pushCaptures(MatchState* ms, const char* s, const char* e)
{
    const int n = (ms->level == 0 && s) ? 1 : ms->level;
    luaL_checkstack(ms->L, n, "too many captures");
    for (int i = 0; i < n; i++)
        pushOneCapture(ms, i, s, e);
    return n;
}

// strpbrk stops at a zero byte, so a pattern with embedded zeros is checked piece by piece: for
// "a\0b", upto goes 0, 2, 4 and ends beyond l = 3.
bool noSpecials(const char* p, std::size_t l)
{
    std::size_t upto = 0;
    do {
        if (std::strpbrk(p + upto, Specials))
            return false;
        upto += std::strlen(p + upto) + 1; // may have more after a \0
    } while (upto <= l);
    return true;
}

// Only pointers are kept, so both strings must stay reachable for Lua as long as the state is
// used.
void prepState(MatchState* ms, lua_State* L, const char* s, std::size_t ls, const char* p, std::size_t lp)
{
    ms->L = L;
    ms->budget = ScriptBudget::of(L);
    ms->ticks = 0;
    ms->matchDepth = MaxMatchDepth;
    ms->srcInit = s;
    ms->srcEnd = s + ls;
    ms->pEnd = p + lp;
    ms->level = 0;
}

// Called before each new start position: it drops the captures of the last try but keeps ticks,
// which add up over the whole search.
void reprepState(MatchState* ms)
{
    ms->level = 0;
    ms->matchDepth = MaxMatchDepth;
}

const char* memFind(MatchState* ms, const char* s1, std::size_t l1, const char* s2, std::size_t l2)
{
    if (l2 == 0)
        return s1;
    if (l2 > l1)
        return nullptr;
    l2--; // the first character is found by memchr
    // With l2 one shorter, l1 becomes the number of places where the whole text still fits: 10
    // bytes searched for 3 leave 10 - 2 = 8 starts.
    l1 = l1 - l2;
    const char* init;
    while (l1 > 0 && (init = static_cast<const char*>(std::memchr(s1, *s2, l1))) != nullptr) {
        // The scan by memchr is priced at a quarter of the compare: 640 bytes skipped and 32
        // compared count 10 + 2 + 1 = 13 steps.
        tick(ms, std::int64_t(init - s1) / (BytesPerStep * 4) + std::int64_t(l2) / BytesPerStep + 1);
        init++;
        if (std::memcmp(init, s2 + 1, l2) == 0)
            return init - 1;
        l1 -= std::size_t(init - s1);
        s1 = init;
    }
    tick(ms, std::int64_t(l1) / (BytesPerStep * 4));
    return nullptr;
}

// Turns a Lua position into a 1-based start. Negative ones count from the end: with len 5, -1
// gives 5 and -3 gives 3, by unsigned wrap-around; 0 and anything before the start give 1. A
// position past the end is passed on for the caller to test.
std::size_t startIndex(lua_Integer pos, std::size_t len)
{
    if (pos > 0)
        return std::size_t(pos);
    if (pos == 0)
        return 1;
    if (pos < -lua_Integer(len))
        return 1;
    return len + std::size_t(pos) + 1;
}

int findAux(lua_State* L, bool find)
{
    std::size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    const std::size_t init = startIndex(luaL_optinteger(L, 3, 1), ls) - 1;
    // init equal to ls is allowed, because an empty pattern can still match at the very end.
    if (init > ls) {
        luaL_pushfail(L);
        return 1;
    }
    MatchState ms;
    prepState(&ms, L, s, ls, p, lp);
    if (find && (lua_toboolean(L, 4) || noSpecials(p, lp))) {
        const char* s2 = memFind(&ms, s + init, ls - init, p, lp);
        flush(&ms);
        if (s2) {
            lua_pushinteger(L, lua_Integer(s2 - s) + 1);
            lua_pushinteger(L, lua_Integer(s2 - s) + lua_Integer(lp));
            return 2;
        }
    } else {
        const char* s1 = s + init;
        const bool anchor = *p == '^';
        if (anchor) {
            p++;
            lp--;
        }
        prepState(&ms, L, s, ls, p, lp);
        do {
            reprepState(&ms);
            const char* res = match(&ms, s1, p);
            if (res) {
                flush(&ms);
                if (find) {
                    lua_pushinteger(L, lua_Integer(s1 - s) + 1);
                    lua_pushinteger(L, lua_Integer(res - s));
                    return pushCaptures(&ms, nullptr, nullptr) + 2;
                }
                return pushCaptures(&ms, s1, res);
            }
        } while (s1++ < ms.srcEnd && !anchor);
        flush(&ms);
    }
    luaL_pushfail(L);
    return 1;
}

int strFind(lua_State* L)
{
    return findAux(L, true);
}

int strMatch(lua_State* L)
{
    return findAux(L, false);
}

// State of one gmatch loop. It lives in a userdata, the iterator's third upvalue, so it lasts
// between calls.
struct GMatchState {
    const char* src;
    const char* p;
    // End of the match given last; an empty match at that same place is passed over.
    const char* lastMatch;
    MatchState ms;
};

int gmatchAux(lua_State* L)
{
    auto* gm = static_cast<GMatchState*>(lua_touserdata(L, lua_upvalueindex(3)));
    // The iterator may be called from another coroutine than the one that made it; errors and
    // results belong to the current one.
    gm->ms.L = L;
    // A leading ^ is not removed here, so match compares it as an ordinary character.
    for (const char* src = gm->src; src <= gm->ms.srcEnd; src++) {
        reprepState(&gm->ms);
        const char* e = match(&gm->ms, src, gm->p);
        if (e && e != gm->lastMatch) {
            flush(&gm->ms);
            gm->src = gm->lastMatch = e;
            return pushCaptures(&gm->ms, src, e);
        }
    }
    flush(&gm->ms);
    return 0;
}

int strGmatch(lua_State* L)
{
    std::size_t ls = 0, lp = 0;
    const char* s = luaL_checklstring(L, 1, &ls);
    const char* p = luaL_checklstring(L, 2, &lp);
    std::size_t init = startIndex(luaL_optinteger(L, 3, 1), ls) - 1;
    lua_settop(L, 2); // the strings stay alive as upvalues of the iterator
    auto* gm = static_cast<GMatchState*>(lua_newuserdatauv(L, sizeof(GMatchState), 0));
    if (init > ls)
        init = ls + 1; // start after the end: no match
    prepState(&gm->ms, L, s, ls, p, lp);
    gm->src = s + init;
    gm->p = p;
    gm->lastMatch = nullptr;
    lua_pushcclosure(L, gmatchAux, 3);
    return 1;
}

void addString(MatchState* ms, luaL_Buffer* b, const char* s, const char* e)
{
    lua_State* L = ms->L;
    std::size_t l = 0;
    const char* news = lua_tolstring(L, 3, &l);
    tick(ms, std::int64_t(l) / BytesPerStep + 1);
    const char* p;
    while ((p = static_cast<const char*>(std::memchr(news, Esc, l))) != nullptr) {
        luaL_addlstring(b, news, std::size_t(p - news));
        p++; // skip the escape
        if (*p == Esc) {
            luaL_addchar(b, *p);
        } else if (*p == '0') {
            luaL_addlstring(b, s, std::size_t(e - s));
        } else if (std::isdigit(uchar(*p))) {
            const char* cap = nullptr;
            const std::ptrdiff_t resl = getOneCapture(ms, *p - '1', s, e, &cap);
            // getOneCapture has left the position on the stack, and luaL_addvalue takes it from
            // there.
            if (resl == CapPosition)
                luaL_addvalue(b);
            else
                luaL_addlstring(b, cap, std::size_t(resl));
        } else {
            luaL_error(L, "invalid use of '%c' in replacement string", Esc);
        }
        l -= std::size_t(p + 1 - news);
        news = p + 1;
    }
    luaL_addlstring(b, news, l);
}

// Adds the replacement of one match; whether it changed the text.
bool addValue(MatchState* ms, luaL_Buffer* b, const char* s, const char* e, int tr)
{
    lua_State* L = ms->L;
    switch (tr) {
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int n = pushCaptures(ms, s, e);
        lua_call(L, n, 1);
        break;
    }
    case LUA_TTABLE:
        pushOneCapture(ms, 0, s, e);
        lua_gettable(L, 3);
        break;
    default:
        addString(ms, b, s, e);
        return true;
    }
    if (!lua_toboolean(L, -1)) { // nil or false: keep the original text
        lua_pop(L, 1);
        luaL_addlstring(b, s, std::size_t(e - s));
        return false;
    }
    if (!lua_isstring(L, -1))
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(b);
    return true;
}

int strGsub(lua_State* L)
{
    std::size_t srcl = 0, lp = 0;
    const char* src = luaL_checklstring(L, 1, &srcl);
    const char* p = luaL_checklstring(L, 2, &lp);
    const char* lastMatch = nullptr;
    const int tr = lua_type(L, 3);
    // A text of length n has at most n + 1 matches, the empty ones before each byte and at the
    // end: "abc" with an empty pattern gives 4.
    const lua_Integer maxN = luaL_optinteger(L, 4, lua_Integer(srcl) + 1);
    const bool anchor = *p == '^';
    lua_Integer n = 0;
    bool changed = false;
    luaL_argexpected(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                     "string/function/table");
    MatchState ms;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    if (anchor) {
        p++;
        lp--;
    }
    prepState(&ms, L, src, srcl, p, lp);
    while (n < maxN) {
        reprepState(&ms);
        const char* e = match(&ms, src, p);
        // An empty match where the last one ended is not replaced again: gsub("abc", "%w*", "x")
        // gives "x" and 1, not "xx".
        if (e && e != lastMatch) {
            n++;
            changed = addValue(&ms, &b, src, e, tr) || changed;
            src = lastMatch = e;
        } else if (src < ms.srcEnd) {
            luaL_addchar(&b, *src++);
        } else {
            break;
        }
        if (anchor)
            break;
    }
    flush(&ms);
    if (!changed) {
        lua_pushvalue(L, 1);
    } else {
        luaL_addlstring(&b, src, std::size_t(ms.srcEnd - src));
        luaL_pushresult(&b);
    }
    lua_pushinteger(L, n);
    return 2;
}

// string.rep, sized before any work: the result must fit the memory left, and an
// empty result is given at once however many repetitions are asked for.
int strRep(lua_State* L)
{
    std::size_t l = 0, lsep = 0;
    const char* s = luaL_checklstring(L, 1, &l);
    lua_Integer n = luaL_checkinteger(L, 2);
    const char* sep = luaL_optlstring(L, 3, "", &lsep);
    if (n <= 0 || l + lsep == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    // The first test catches overflow of the sum; the second compares by division, as the product
    // with n could overflow itself.
    if (l + lsep < l || l + lsep > MaxSize / std::size_t(n))
        return luaL_error(L, "resulting string too large");
    const std::size_t total = std::size_t(n) * l + std::size_t(n - 1) * lsep;
    ScriptBudget* budget = ScriptBudget::of(L);
    // Checked before the buffer is asked for. For "ab" three times with ",", total is 3 * 2 + 2 *
    // 1 = 8.
    if (total >= budget->room())
        return luaL_error(L, "not enough memory");
    budget->spend(L, std::int64_t(total / BytesPerStep) + 1);
    luaL_Buffer b;
    char* out = luaL_buffinitsize(L, &b, total);
    while (n-- > 1) {
        std::memcpy(out, s, l);
        out += l;
        if (lsep > 0) {
            std::memcpy(out, sep, lsep);
            out += lsep;
        }
    }
    std::memcpy(out, s, l);
    luaL_pushresultsize(&b, total);
    return 1;
}

// ---- charged wrappers --------------------------------------------------------------

enum class Cost : lua_Integer {
    Arguments,   // by the bytes of the string arguments
    Range,       // first argument a table, a range i..j of it (j: its length by default)
    MoveRange,   // table.move(a, f, e, ...): e - f + 1
    Length,      // the length of the table in the first argument
    SortLength,  // n log n of the table in the first argument
};

// Never raises an error for a wrong type: the value serves only for the price, and the library
// function checks its own arguments afterwards.
lua_Integer optInteger(lua_State* L, int idx, lua_Integer fallback)
{
    if (lua_isnoneornil(L, idx))
        return fallback;
    int isnum = 0;
    const lua_Integer v = lua_tointegerx(L, idx, &isnum);
    return isnum ? v : fallback;
}

std::int64_t span(lua_Integer from, lua_Integer to)
{
    if (to < from)
        return 0;
    // differences beyond the step limit need no exact value
    if (from < 0 && to > std::numeric_limits<lua_Integer>::max() + from)
        return std::numeric_limits<std::int64_t>::max() / 2;
    return std::int64_t(to - from) + 1;
}

std::int64_t costOf(lua_State* L, Cost kind)
{
    const int top = lua_gettop(L);
    switch (kind) {
    case Cost::Arguments: {
        std::int64_t bytes = 0;
        for (int i = 1; i <= top; ++i)
            if (lua_type(L, i) == LUA_TSTRING)
                bytes += std::int64_t(lua_rawlen(L, i));
        return bytes / BytesPerStep;
    }
    case Cost::Range: {
        const lua_Integer len = lua_type(L, 1) == LUA_TTABLE ? lua_Integer(lua_rawlen(L, 1)) : 0;
        const int first = lua_type(L, 2) == LUA_TSTRING ? 3 : 2; // concat(t, sep, i, j)
        return span(optInteger(L, first, 1), optInteger(L, first + 1, len));
    }
    case Cost::MoveRange:
        return span(optInteger(L, 2, 1), optInteger(L, 3, 0));
    case Cost::Length:
        return lua_type(L, 1) == LUA_TTABLE ? std::int64_t(lua_rawlen(L, 1)) : 0;
    case Cost::SortLength: {
        const std::int64_t n = lua_type(L, 1) == LUA_TTABLE ? std::int64_t(lua_rawlen(L, 1)) : 0;
        // Halvings of n plus one: for n = 8 log becomes 4 and the price 32.
        std::int64_t log = 1;
        for (std::int64_t k = n; k > 1; k >>= 1)
            ++log;
        return n * log;
    }
    }
    return 0;
}

// Charges the cost, then calls the library's own function with the same arguments.
int charged(lua_State* L)
{
    const auto kind = static_cast<Cost>(lua_tointeger(L, lua_upvalueindex(2)));
    // The added 1 keeps a call with nothing to count from being free.
    ScriptBudget::of(L)->spend(L, costOf(L, kind) + 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Replaces lib[name] by a charged closure over the original and its cost kind. lib must be an
// absolute index, because the pushes move relative ones. A name that is absent or no C function is
// left alone.
void wrap(lua_State* L, int lib, const char* name, Cost kind)
{
    lua_getfield(L, lib, name);
    if (!lua_iscfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(kind));
    lua_pushcclosure(L, charged, 2);
    lua_setfield(L, lib, name);
}

void replace(lua_State* L, int lib, const char* name, lua_CFunction f)
{
    lua_pushcfunction(L, f);
    lua_setfield(L, lib, name);
}

} // namespace

// Needs the libraries opened beforehand, and one run per state: charged is a C function too, so a
// second run would wrap the wrappers and charge twice.
void ScriptLibraries::install(lua_State* L)
{
    lua_getglobal(L, LUA_STRLIBNAME);
    const int str = lua_gettop(L);
    replace(L, str, "find", strFind);
    replace(L, str, "match", strMatch);
    replace(L, str, "gmatch", strGmatch);
    replace(L, str, "gsub", strGsub);
    replace(L, str, "rep", strRep);
    for (const char* name : {"byte", "char", "format", "lower", "upper", "reverse", "sub", "pack", "packsize",
                             "unpack"})
        wrap(L, str, name, Cost::Arguments);

    lua_getglobal(L, LUA_TABLIBNAME);
    const int tab = lua_gettop(L);
    wrap(L, tab, "concat", Cost::Range);
    wrap(L, tab, "unpack", Cost::Range);
    wrap(L, tab, "move", Cost::MoveRange);
    wrap(L, tab, "insert", Cost::Length);
    wrap(L, tab, "remove", Cost::Length);
    wrap(L, tab, "sort", Cost::SortLength);
    wrap(L, tab, "pack", Cost::Arguments);

    lua_getglobal(L, LUA_UTF8LIBNAME);
    const int utf = lua_gettop(L);
    for (const char* name : {"char", "codepoint", "len", "offset"})
        wrap(L, utf, name, Cost::Arguments);
    // utf8.codes steps through its text one character per call: an instruction each

    lua_pushglobaltable(L);
    wrap(L, lua_gettop(L), "tonumber", Cost::Arguments);
    lua_settop(L, str - 1);
}

} // namespace platform
