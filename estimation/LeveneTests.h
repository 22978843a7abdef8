#pragma once

#include "estimation/Estimates.h"
#include "reals/ExtendedArray.h"

#include <cstdint>

// Levene's test of equal spread: the one-way ANOVA F of the absolute
// deviations |x − centre| of each value from its own sample's centre, with
// 1 and nx + ny − 2 degrees of freedom. With the means as centres it is
// Levene's; with the medians, Brown and Forsythe's. Both come from one pass
// over each sample, its sums shifted by the first value's deviation.
//   X {1, 2, 3}, Y {2, 4, 6} → Levene W 0.8, p 0.42165 (the medians are the means here)
//   fewer than three values, or no spread within the samples → empty
struct SpreadTest
{
    Figure w, p;
};
struct SpreadTests
{
    SpreadTest levene, brownForsythe;
};
struct SampleCentres
{
    Figure mean, median;
};
SpreadTests LeveneTests(const ExtendedArray &valuesX, int32_t nx, const SampleCentres &centresX,
                        const ExtendedArray &valuesY, int32_t ny, const SampleCentres &centresY);

// The same in two steps, for a sample whose part stays while the other
// changes: each sample's absolute deviations from its centres (the mean,
// the median; an undefined centre is taken as 0), then the tests of two.
//   {1, 2, 3} about 2 and 2 → mean deviation 2/3 and their sum of squares 2/3, each
struct SampleSpreads
{
    struct AboutCentre
    {
        long double mean = 0, ss = 0;
    };
    AboutCentre aboutMean, aboutMedian; // n ≥ 1
};
SampleSpreads SpreadsOf(const ExtendedArray &values, int32_t n, const SampleCentres &centres);
SpreadTests LeveneTests(const SampleSpreads &x, int32_t nx, const SampleCentres &centresX,
                        const SampleSpreads &y, int32_t ny, const SampleCentres &centresY);
