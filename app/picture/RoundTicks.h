#pragma once

#include <vector>

// The ticks of a value axis at round values: multiples of a step that is 1,
// 2 or 5 times a power of ten, the smallest such step that puts no more than
// maxTicks ticks on [low, high] (low < high).
//   (0, 10, 6)          → step 2, ticks 0 2 4 6 8 10, decimals 0
//   (-1.6, 5.5, 8)      → step 1, ticks -1 0 1 … 5
//   (0.0012, 0.0047, 5) → step 0.001, ticks 0.002 0.003 0.004, decimals 3
struct RoundTicks
{
    long double step = 1;
    int decimals = 0; // that show every multiple of step as it is
    std::vector<long double> values;

    static RoundTicks Over(long double low, long double high, int maxTicks);
    // The multiples of step on [low, high], for a second axis of the same step.
    static std::vector<long double> MultiplesOf(long double step, long double low,
                                                long double high);
};
