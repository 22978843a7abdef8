#pragma once

#include "analysis/SampleCollection.h"
#include "estimation/Estimates.h"

#include <cstdint>

// The quartiles of R's quantile type 7 (numpy's default): for p in ¼, ½, ¾
// the order statistics k = ⌊(n − 1)p⌋ and k + 1 (from 0) are interpolated
// linearly at h = (n − 1)p − k. The order statistics are selected from one
// working copy (std::nth_element, each within what the last left), so no
// full sort is made.
//   {_, 1, 2, 3, 4}   → q1 1.75, median 2.5, q3 3.25
//   {_, 7}            → 7, 7, 7
//   n 0               → all empty
struct Quartiles
{
    Figure q1, median, q3;
};
Quartiles ComputeQuartiles(const SampleValues &values, int32_t n);
