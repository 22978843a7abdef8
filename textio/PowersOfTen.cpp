#include "textio/PowersOfTen.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace {

// glibc's strtold rounds correctly, but it is slow at the far ends of the
// range, which only extreme texts and magnitudes reach.
Extended readPowerOfTen(long long k)
{
    char text[32];
    std::snprintf(text, sizeof text, "1e%lld", k);
    return std::strtold(text, nullptr);
}

// Texts with ordinary exponents and up to hundreds of digits, and the
// magnitudes from about 1e-495 to 1e529 that are printed, find their power here.
using PowerTable = std::array<Extended, 2 * TabledPowerReach + 1>;

const PowerTable &powerTable()
{
    // Made at the first call (well under a millisecond), on whichever thread
    // comes first; no start-up order can reach it unmade.
    static const PowerTable powers = [] {
        PowerTable table{};
        for (int k = -TabledPowerReach; k <= TabledPowerReach; ++k)
            table[static_cast<size_t>(k + TabledPowerReach)] = readPowerOfTen(k);
        return table;
    }();
    return powers;
}

} // namespace

Extended NearestPowerOfTen(long long k)
{
    if (k < -TabledPowerReach || k > TabledPowerReach)
        return readPowerOfTen(k);
    return TabledPowerOfTen(static_cast<int>(k));
}

const Extended &TabledPowerOfTen(int k)
{
    return powerTable().at(static_cast<size_t>(k + TabledPowerReach));
}
