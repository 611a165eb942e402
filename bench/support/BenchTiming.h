#pragma once
// Wall-clock timing for the benchmarks: seconds since a moment, the fastest of
// several rounds (others share the machine: the fastest round is the one least
// disturbed), and two measurements timed in turns so that drift hits both alike.

#include <chrono>
#include <vector>

namespace bench {

class BenchTiming {
public:
    using Clock = std::chrono::steady_clock;

    static double secondsSince(Clock::time_point t0);
    static double median(std::vector<double> v);
    static double fastest(const std::vector<double>& v);

    // The fastest rounds of a and b over `reps` turns after `warmup` untimed ones.
    // Each callable returns false on a fault.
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
        *ma = fastest(ta);
        *mb = fastest(tb);
        return true;
    }
};

} // namespace bench
