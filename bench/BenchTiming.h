#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// What the timing programs share: one run of an operation timed, and the
// spread of several runs.
//   TimeMs([] { work(); }) → 12.5      Spread({3, 1, 2}) → {2, 1, 3}

template <typename Operation> double TimeMs(Operation operation)
{
    const auto start = std::chrono::steady_clock::now();
    operation();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct Timing
{
    double median;
    double fastest;
    double slowest;
};

inline Timing Spread(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}
