#pragma once
// The resident set of this process, now and at its peak (bytes).

namespace bench {

class ProcessMemory {
public:
    static long resident();
    static long peak();
};

} // namespace bench
