#pragma once

#include "reals/Extended.h"

// The Extended nearest to 10^k (to nearest, ties to even), as a correctly
// rounded reading of "1e<k>" gives it: a denormal or 0 below the extended
// range, infinity above it. Reading value texts and printing reals scale by
// these same powers.
//   0 → 1   −1 → 0.1L   27 → 10^27 exactly   600 → 1e600L   −5000 → 0   5000 → inf
Extended NearestPowerOfTen(long long k);

// The same for the ordinary exponents, −TabledPowerReach ≤ k ≤
// TabledPowerReach, as a reference into the table that serves them: a printer
// reads its bits without a trip through the FPU's registers, which costs more
// than the lookup. Throws std::out_of_range for any other k.
//   TabledPowerOfTen(-1) == 0.1L   TabledPowerOfTen(513) → throw
constexpr int TabledPowerReach = 512;
const Extended &TabledPowerOfTen(int k);
