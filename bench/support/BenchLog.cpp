/*
 * Prints an engine error to stderr and returns the failure value, so a failing step can log and
 * return in one statement.
 */
#include "bench/support/BenchLog.h"

#include <cstdio>

namespace bench {

bool BenchLog::failed(const char* what, const platform::EngineError& e)
{
    std::fprintf(stderr, "%s: %s\n", what, e.message.toLocal8Bit().constData());
    return false;
}

int BenchLog::failedWith(int code, const char* what, const platform::EngineError& e)
{
    failed(what, e);
    return code;
}

} // namespace bench
