#pragma once
// Wall-clock timing for the benchmarks: seconds since a moment, medians, and two
// measurements timed in turns so that drift of the machine hits both alike.

#include <chrono>
#include <vector>

namespace bench {

class BenchTiming {
public:
    using Clock = std::chrono::steady_clock;

    static double secondsSince(Clock::time_point t0);
    static double median(std::vector<double> v);

    // Medians of a and b over `reps` turns after `warmup` untimed ones. Each callable
    // returns false on a fault.
    template <class A, class B>
    static bool timeInTurns(int warmup, int reps, A&& a, B&& b, double* ma, double* mb)
    {
        for (int i = 0; i < warmup; ++i)
            if (!a() || !b())
                return false;
        std::vector<double> ta, tb;
        for (int i = 0; i < reps; ++i) {
            auto t0 = Clock::now();
            if (!a())
                return false;
            ta.push_back(secondsSince(t0));
            t0 = Clock::now();
            if (!b())
                return false;
            tb.push_back(secondsSince(t0));
        }
        *ma = median(ta);
        *mb = median(tb);
        return true;
    }
};

} // namespace bench
