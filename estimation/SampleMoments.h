#pragma once

#include "estimation/Estimates.h"
#include "reals/ExtendedArray.h"

#include <cstdint>

// One sample's moments in two passes of block sums (FoldBlocks): the sum
// with the extremes, then the deviations d from that first mean, which
// refine it (mean + Σd/n, as R's mean() refines) and give
// ss = Σd² − (Σd)²/n, the corrected two-pass sum of squares.
//   {_, 1, 2, 3}, n 3 → mean 2, ss 2, min 1, max 3
//   n 0               → everything empty
struct SampleMoments
{
    int32_t n = 0;
    Figure mean; // n ≥ 1
    Figure ss;   // Σ (x − mean)², n ≥ 1
    Figure min, max;
};
SampleMoments ComputeMoments(const ExtendedArray &values, int32_t n);
