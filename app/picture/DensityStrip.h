#pragma once

#include "analysis/SampleCollection.h"

#include <cstdint>
#include <vector>

// A large sample as the picture draws it: how densely its values lie along
// [low, high] (Gaussian kernel density, the bandwidth in the values' units and
// at least one point's spacing, at `points` evenly spaced points from low to
// high, its peak 1), and the values far out (below fenceLow or above
// fenceHigh, up to MaxOutliers of them in the order they come), which the
// picture draws as dots, so that one mistyped value among millions is seen.
// One pass over the values 1 … n, on all cores, so that 10^7 values take
// milliseconds. Values must lie in [low, high].
//   values spread evenly over [0, 1] → density about 1 inside, falling at the ends
//   1 … 100 and 612, fences 0 and 200 → outliers {612}
//   low == high → every point 1
struct DensityStrip
{
    static constexpr size_t MaxOutliers = 2000;

    std::vector<float> density;
    std::vector<long double> outliers;

    static DensityStrip Of(const SampleValues &values, int32_t n, long double low, long double high,
                           long double bandwidth, int points, long double fenceLow,
                           long double fenceHigh);
};
