#pragma once

#include "analysis/SampleCollection.h"
#include "estimation/Estimates.h"

#include <cstdint>

// Levene's test of equal spread: the one-way ANOVA F of the absolute
// deviations |x − centre| of each value from its own sample's centre, with
// 1 and nx + ny − 2 degrees of freedom. With the means as centres it is
// Levene's; with the medians, Brown and Forsythe's.
//   X {1, 2, 3}, Y {2, 4, 6}, means → W 0.8, p 0.42165
//   fewer than three values, or no spread within the samples → empty
struct SpreadTest
{
    Figure w, p;
};
SpreadTest LeveneTest(const SampleValues &valuesX, int32_t nx, const Figure &centreX,
                      const SampleValues &valuesY, int32_t ny, const Figure &centreY);
