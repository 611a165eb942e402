#pragma once
// Runs the text of a stored script (Lua 5.4) in a sandbox, with the caller as its one
// argument (`...` in the script).
//
// The script sees only functions that compute: assert, error, ipairs, next, pairs, pcall,
// rawequal, rawlen, select, tonumber, tostring, type and the libraries string (without
// dump), table, math and utf8. Only source text is run, never precompiled chunks. Every
// run gets a fresh interpreter, so nothing of one run reaches the next.
//
// Result: no return value or nil -> true; true or false -> itself; any other value is
// refused (ok false), as is a script that raises an error or breaks a limit. The script
// runs in a process of its own that is killed when its time is up, so no step of it,
// a library call included, runs past the limit; the time spent in the caller's
// functions does not count. Its steps (executed instructions) and its memory are
// limited too; deep recursion ends in an error.

#include "platform/script/ScriptHost.h"
#include "platform/script/ScriptObject.h"
#include "platform/script/ScriptResult.h"

#include <cstddef>
#include <cstdint>

namespace platform {

class ScriptRunner {
public:
    struct Limits {
        std::int64_t instructions = 20'000'000; // executed instructions
        std::size_t memoryBytes = std::size_t(32) << 20; // the interpreter's whole heap
        int milliseconds = 2000; // the script's own wall-clock time
    };

    ScriptRunner() = default;
    explicit ScriptRunner(const Limits& limits) : limits_(limits) {}

    const Limits& limits() const { return limits_; }

    ScriptResult run(const QString& code, const ScriptObject& caller) const;
    ScriptResult run(const QString& code, ScriptHost& caller) const;
    // Without a caller: the argument is an object without functions.
    ScriptResult run(const QString& code) const;

private:
    Limits limits_;
};

} // namespace platform
