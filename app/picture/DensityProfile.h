#pragma once

#include "analysis/SampleCollection.h"

#include <cstdint>
#include <vector>

// How densely a large sample's values lie along [low, high]: a Gaussian
// kernel density (bandwidth in the values' units, widened to at least a
// point's spacing) at `points` evenly spaced points from low to high, scaled
// so that its peak is 1. One pass over the values into bins, on all cores,
// then the kernel over the bins, so that 10^7 values take milliseconds.
// Values must lie in [low, high].
// Values 1 … n of values are used (element 0 is not).
//   values spread evenly over [0, 1] → about 1 inside, falling off at the ends
//   low == high → every point 1
std::vector<float> DensityProfile(const SampleValues &values, int32_t n, long double low,
                                  long double high, long double bandwidth, int points);
