#pragma once

#include "estimation/Estimates.h"
#include "reals/ExtendedArray.h"

#include <cstdint>

// The estimates of collected samples (element 0 unused, values 1 … n, as
// CollectSamples gives them), at confidence 0 < C < 1. Never throws on the
// data; a figure it cannot give is empty.
//   X {1, 2, 3}, Y {2, 4, 6}, C 0.95 → student.t ≈ −1.549, student.df 4,
//                                      x.mean 2, y.median 4
Estimates Estimate(const ExtendedArray &valuesX, int32_t nx, const ExtendedArray &valuesY,
                   int32_t ny, long double confidence = 0.95L);
