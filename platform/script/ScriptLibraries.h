#pragma once
// The string, table and utf8 functions of the sandbox, made to count their work
// against the script's budget (ScriptBudget): the pattern functions (find, match,
// gmatch, gsub) are matched here step by step, string.rep and the table functions
// that loop over a range are sized before they start, and every other function is
// charged by the size of what it is given. So no single call of a library function
// runs past the script's limits: the instruction hook cannot stop a C function.

#include <lua.hpp>

namespace platform {

class ScriptLibraries {
public:
    // Replaces the functions in the opened libraries string, table and utf8 of L.
    // Runs under lua_pcall.
    static void install(lua_State* L);
};

} // namespace platform
