#pragma once

#include "estimation/Figure.h"

// The normal approximation of a rank statistic S (the signed-rank V, the
// rank-sum W) as R's wilcox.test makes it for a two-sided test: with the
// statistic's mean and its standard deviation σ (ties already taken off),
// z = (S − mean − c)/σ, where c = sign(S − mean)·0.5 with the continuity
// correction and 0 without.
//   (S 0, mean 22.5, σ 8.4336, corrected) → −2.6086   (S 22.5, …) → 0
long double StandardizedRank(long double s, long double mean, long double sigma, bool corrected);

// The two-sided p-value of z, 2·min(Φ(z), Φ(−z)); empty for a z that is not
// a number (σ 0).
//   −2.6086 → 0.009091   0 → 1   NaN → empty
Figure TwoSidedNormalP(long double z);

// Between two neighbouring values of a pair statistic (Walsh averages,
// differences x − y) an integer statistic S stands still, and R's root of
// z(S(d)) = zq, found by uniroot to about 10^-4, lies at the value where S
// falls past the largest integer whose z is below zq. This gives that
// integer, exactly.
//   (zq 1.96, mean 22.5, σ 8.441, corrected) → 39   (z(39) 1.896 < 1.96 ≤ z(40) 2.014)
long double LargestStatisticBelow(long double zq, long double mean, long double sigma,
                                  bool corrected);
