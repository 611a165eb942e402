/*
 * Measures on a monotonic clock and reduces a list of rounds to one figure, with 0 for an empty
 * list.
 */
#include "bench/support/BenchTiming.h"

#include <algorithm>

namespace bench {

double BenchTiming::secondsSince(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double BenchTiming::median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count averages the middle pair: 1, 2, 4, 9 gives 3.
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

double BenchTiming::fastest(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

} // namespace bench
