/*
 * Reads this process's memory from Linux: the current size from /proc, the high-water mark from
 * getrusage.
 */
#include "bench/support/ProcessMemory.h"

#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace bench {

long ProcessMemory::resident()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, pages = 0;
    statm >> size >> pages;
    // statm counts in pages; its second number is the resident part.
    return pages * sysconf(_SC_PAGESIZE);
}

long ProcessMemory::peak()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // Linux gives ru_maxrss in KiB.
    return ru.ru_maxrss * 1024L;
}

} // namespace bench
