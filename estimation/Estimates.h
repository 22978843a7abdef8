#pragma once

#include "estimation/Figure.h"

#include <cstdint>

// The figures that estimate beside the fixed report: per-sample descriptives,
// Student's and Welch's tests, effect sizes and the usual assumption checks.
// A figure the data leave undefined (a variance of one value, a test with
// df 0, Shapiro–Wilk outside 3 … 5000 values or of equal values) is empty,
// never a NaN. The F of a Y without spread against an X with some is the one
// infinite figure.

struct SampleEstimates
{
    int32_t n = 0;
    Figure mean, variance, sd, se, ciLow, ciHigh; // variance with divisor n − 1
    Figure min, q1, median, q3, max;              // quartiles of R's type 7
};

// Alternatives: less / greater mean X's mean is below / above Y's.
struct TestEstimates
{
    Figure t, df, pTwoSided, pLess, pGreater;
    Figure difference, se, ciLow, ciHigh; // difference = mean X − mean Y
};

struct EffectEstimates
{
    Figure cohenD, cohenDCiLow, cohenDCiHigh;
    Figure hedgesG, hedgesGCiLow, hedgesGCiHigh;
};

struct CheckEstimates
{
    Figure f, fDf1, fDf2, fP;              // var X / var Y, two-sided
    Figure leveneW, leveneP;               // from each group's mean
    Figure brownForsytheW, brownForsytheP; // from each group's median
    Figure shapiroXW, shapiroXP, shapiroYW, shapiroYP;
};

struct Estimates
{
    long double confidence = 0.95L;
    SampleEstimates x, y;
    TestEstimates student, welch; // pooled variance; Welch–Satterthwaite df
    EffectEstimates effect;
    CheckEstimates checks;
};
