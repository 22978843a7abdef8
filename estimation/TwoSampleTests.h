#pragma once

#include "estimation/Estimates.h"
#include "estimation/SampleMoments.h"

// The t tests of mean X − mean Y, with the two-sided interval at confidence
// C (0 < C < 1); the p-values and the interval come from Student's t with
// the test's df. Without a df or a standard error the figures that need
// them are empty; a standard error of 0 (no spread) gives no t and no interval.

// Pooled variance: df nx + ny − 2, se √(((ssx + ssy) / df)·(1/nx + 1/ny)).
//   X {1, 2, 3}, Y {2, 4, 6} → t −1.5492, df 4, p_two_sided 0.19626, ci −5.5844 … 1.5844
//   X {1}, Y {2}             → difference −1, the rest empty
TestEstimates StudentTest(const SampleMoments &x, const SampleMoments &y, long double confidence);

// Welch–Satterthwaite: se √(vx/nx + vy/ny), df se⁴ / Σ (v/n)²/(n − 1); both
// samples need two values.
//   X {1, 2, 3}, Y {2, 4, 6} → t −1.5492, df 2.9412, p_two_sided 0.22088
TestEstimates WelchTest(const SampleMoments &x, const SampleMoments &y, long double confidence);

// The paired t test: the one-sample test of the differences' mean against
// 0, df n − 1, se sd / √n; needs two differences.
//   differences {1, 2, 4} → t 3.0237, df 2, p_two_sided 0.094178
TestEstimates PairedTest(const SampleMoments &differences, long double confidence);
