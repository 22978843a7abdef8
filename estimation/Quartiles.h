#pragma once

#include "estimation/Estimates.h"
#include "reals/ExtendedArray.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The quartiles of R's quantile type 7 (numpy's default): for p in ¼, ½, ¾
// the order statistics k = ⌊(n − 1)p⌋ and k + 1 (from 0) are interpolated
// linearly at h = (n − 1)p − k. No full sort is made: see OrderStatistics.
//   {_, 1, 2, 3, 4}   → q1 1.75, median 2.5, q3 3.25
//   {_, 7}            → 7, 7, 7
//   n 0               → all empty
struct Quartiles
{
    Figure q1, median, q3;
};
Quartiles ComputeQuartiles(const ExtendedArray &values, int32_t n);
// The same read from the sample in order (values 1 … n sorted, as
// SortedValues gives them), with no pass over the values: the same bits, as
// equal values other than zeros have the same bits, and where a quartile
// meets a zero of a sample that holds zeros of both signs, which zero it is
// is left to the selection above.
//   {_, 4, 1, 3, 2}, sorted {1, 2, 3, 4} → q1 1.75, median 2.5, q3 3.25
Quartiles ComputeQuartiles(const ExtendedArray &values, int32_t n,
                           std::span<const long double> sorted);

// The order statistics of the given ranks (from 0, increasing, each below n)
// of values 1 … n, by selection. A large sample is bracketed first: a sorted
// spread of a few thousand of its values gives, for each group of nearby
// ranks, bounds that hold them; one pass in blocks on several threads counts
// the values below each lower bound and keeps those between the bounds, and
// std::nth_element picks the ranks from what was kept. When a bracket misses
// its ranks (values arranged against the spread), for a small sample or
// for more than six ranks, std::nth_element runs over a copy of all the
// values instead.
//   {_, 5, 1, 4, 2, 3}, ranks {0, 2, 4} → {1, 3, 5}
std::vector<long double> OrderStatistics(const ExtendedArray &values, size_t n,
                                         const std::vector<size_t> &ranks);
