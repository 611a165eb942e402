#pragma once
// Engine faults of a benchmark, written to stderr.

#include "platform/db/EngineError.h"

namespace bench {

class BenchLog {
public:
    // Writes the fault; false, to return from a step that failed.
    static bool failed(const char* what, const platform::EngineError& e);
    // The same, with an exit code to return.
    static int failedWith(int code, const char* what, const platform::EngineError& e);
};

} // namespace bench
