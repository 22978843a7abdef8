#pragma once

#include "estimation/Figure.h"

#include <cstdint>

// The figures of paired samples: row i of X with row i of Y, the
// differences d = X − Y. An undefined figure is empty, as in Estimates.

// The paired t test of the mean difference (df n − 1), Cohen's d_z (mean
// difference / sd of the differences) with its noncentral-t interval, and
// Pearson's correlation of the pairs. Alternatives: less / greater mean the
// mean difference is below / above 0.
struct PairedTestEstimates
{
    int32_t nPairs = 0;  // rows with a value on both sides
    int32_t leftOut = 0; // rows with a value on one side only
    Figure meanDifference, sdDifference, se, t, df, pTwoSided, pLess, pGreater, ciLow, ciHigh;
    Figure cohenDz, cohenDzCiLow, cohenDzCiHigh;
    Figure correlation;
};

// The Wilcoxon signed-rank test of the differences, as R's wilcox.test(x,
// y, paired = TRUE, conf.int = TRUE): V, the sum of the ranks of the
// positive differences (zeros left out); exact for fewer than 50 nonzero
// differences without ties or zeros, else the normal approximation with
// the tie and continuity corrections. The Hodges–Lehmann estimate is the
// pseudo-median, the median of the Walsh averages (d_i + d_j)/2, i ≤ j;
// its interval has the level hlConfidence, which is C unless so few
// differences cannot reach C, when it is the lower level R gives instead.
struct SignedRankEstimates
{
    Figure v, pTwoSided;
    bool exact = false;
    Figure hlEstimate, hlCiLow, hlCiHigh, hlConfidence;
};

struct PairedEstimates
{
    long double confidence = 0.95L;
    PairedTestEstimates paired;
    SignedRankEstimates signedRank;
};
