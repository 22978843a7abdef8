#pragma once

#include "estimation/Estimates.h"

#include <cstddef>
#include <span>
#include <vector>

// The rank-sum test as R's wilcox.test(x, y, conf.int = TRUE, conf.level = C)
// gives it, two-sided, from the sorted samples.
// Exact when both samples have fewer than 50 values and the m + n values no
// ties: the p-value from the null distribution, the interval from the
// sorted differences at R's qwilcox places. Otherwise the normal
// approximation, and the interval where the standardized statistic, with
// the ties and the continuity correction as R counts them, crosses ∓z — the
// exact crossing, an order statistic of the differences, which R's root
// search reaches within its tol.root. No difference is stored: each limit
// is a selection (KthDifference). Empty samples give empty figures; values
// all equal leave the interval empty, as R refuses it.
//   x {0.8, 0.83, 1.89, 1.04, 1.45, 1.38, 1.91, 1.64, 0.73, 1.46},
//   y {1.15, 0.88, 0.9, 0.74, 1.21}, C 0.95 → W 35, p 0.2544, exact,
//                          HL 0.305, interval −0.15 … 0.76 (R's example)
RankSumEstimates RankSumTest(std::span<const long double> sortedX,
                             std::span<const long double> sortedY, long double confidence);
// The same for samples whose distinct values (−0 and +0 apart) are counted
// already, as SortedValues counts them.
RankSumEstimates RankSumTest(std::span<const long double> sortedX,
                             std::span<const long double> sortedY, long double confidence,
                             size_t distinctX, size_t distinctY);
