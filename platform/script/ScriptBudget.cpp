/*
 * Stops a script that uses up its steps or time. arm() installs a count hook that charges the
 * budget; once a limit is broken, stopWith() keeps the first reason and the hook raises an error
 * at every instruction.
 */
#include "platform/script/ScriptBudget.h"

namespace platform {

namespace {

// Steps between two looks at the clock.
constexpr std::int64_t ClockEvery = 1000;

void hook(lua_State* L, lua_Debug*)
{
    ScriptBudget* b = ScriptBudget::of(L);
    if (b->stop == ScriptBudget::Stop::None && b->charge(b->hookEvery))
        return;
    ScriptBudget::raiseStop(L);
}

} // namespace

void ScriptBudget::stopWith(Stop why)
{
    if (stop != Stop::None)
        return;
    stop = why;
    // From now on every instruction fails, so that pcall cannot swallow the stop.
    if (L)
        lua_sethook(L, hook, LUA_MASKCOUNT, 1);
}

void ScriptBudget::arm()
{
    timer.start();
    lua_sethook(L, hook, LUA_MASKCOUNT, hookEvery);
}

void ScriptBudget::disarm()
{
    lua_sethook(L, nullptr, 0, 0);
}

bool ScriptBudget::charge(std::int64_t n)
{
    if (stop != Stop::None)
        return false;
    const std::int64_t before = steps;
    steps += n < 0 ? 0 : n;
    if (steps >= maxSteps) {
        stopWith(Stop::Instructions);
        return false;
    }
    // The clock is read only when the count passes a multiple of ClockEvery: going from 900 to
    // 1000 steps reads it, from 1000 to 1100 does not.
    if (steps / ClockEvery != before / ClockEvery && timer.isValid() && timer.hasExpired(maxMs)) {
        stopWith(Stop::Time);
        return false;
    }
    return true;
}

int ScriptBudget::raiseStop(lua_State* L)
{
    return luaL_error(L, "prekid");
}

} // namespace platform
