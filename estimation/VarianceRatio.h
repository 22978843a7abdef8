#pragma once

#include "estimation/Estimates.h"
#include "estimation/SampleMoments.h"

// The F test of equal variances, var X / var Y with nx − 1 and ny − 1
// degrees of freedom; its p-value is two-sided, twice the smaller tail.
//   X {1, 2, 3}, Y {2, 4, 6} → f 0.25, df 2 and 2, p 0.4
//   var Y 0 → f ∞ (the one figure that may be infinite), p 0;  var X 0 → f 0, p 0
//   both without spread → f and p empty, df 2 and 2;  a sample of one value → all empty
struct VarianceRatio
{
    Figure f, df1, df2, p;
};
VarianceRatio VarianceRatioTest(const SampleMoments &x, const SampleMoments &y);
