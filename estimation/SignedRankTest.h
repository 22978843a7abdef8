#pragma once

#include "estimation/PairedFigures.h"

#include <vector>

// The signed-rank test and the Hodges–Lehmann interval of the differences
// at confidence 0 < C < 1 (see SignedRankEstimates). The differences are
// doubles, X − Y in double precision as R takes them, so that the zeros and
// ties R finds are found here: 1.1 − 2.4 and 0.2 − 1.5 tie as R ties them.
// Every Walsh average it needs is found among the n(n + 1)/2 without
// storing them (KthOfSortedRows); the normal route's interval limits are
// the Walsh averages where R's standardized statistic crosses its
// quantiles, which R's uniroot finds to about 10^-4.
//   {0.95, 0.147, 1.022, 0.43, 0.62, 0.59, 0.49, −0.08, 0.01} (no ties)
//       → V 40, exact, p 0.039062, estimate 0.46
//   {0, 0, 0}                             → V 0, the rest empty
//   {inf, 1, 2}                           → every figure empty
SignedRankEstimates SignedRankTest(std::vector<double> differences, long double confidence);
