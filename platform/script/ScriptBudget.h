#pragma once
// What one run of a script may spend: executed instructions, the elapsed time and the
// interpreter's memory. The interpreter's allocator carries it as its user data.

#include <QElapsedTimer>
#include <lua.hpp>

#include <cstddef>
#include <cstdint>

namespace platform {

class ScriptBudget {
public:
    enum class Stop { None, Instructions, Time };

    lua_State* L = nullptr;
    std::size_t used = 0;       // bytes the interpreter holds
    std::size_t cap = 0;        // bytes it may hold
    std::int64_t steps = 0;
    std::int64_t maxSteps = 0;
    int maxMs = 0;
    int hookEvery = 100;        // instructions between two looks at the budget
    QElapsedTimer timer;        // runs while the script runs
    Stop stop = Stop::None;

    static ScriptBudget* of(lua_State* L)
    {
        void* ud = nullptr;
        lua_getallocf(L, &ud);
        return static_cast<ScriptBudget*>(ud);
    }

    // Counts n steps and looks at the clock; false once a limit is broken, after
    // which every further instruction of the script fails.
    bool charge(std::int64_t n);
    void stopWith(Stop why);
    // Starts the clock and the counting of instructions; disarm() ends the counting.
    void arm();
    void disarm();

    // Raises the error that tells the script it is stopped (never returns).
    static int raiseStop(lua_State* L);
};

} // namespace platform
