#pragma once

#include "estimation/Figure.h"

#include <cstdint>
#include <vector>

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

// The Wilcoxon rank-sum (Mann–Whitney) test of X against Y with the
// Hodges–Lehmann shift, two-sided, as R's wilcox.test(x, y, conf.int = TRUE).
struct RankSumEstimates
{
    Figure w;         // R₁ − m(m + 1)/2, midranks for ties
    Figure pTwoSided; // exact, or normal with R's tie and continuity corrections
    bool exact = false;
    Figure hlEstimate; // the median of the differences x_i − y_j
    Figure hlCiLow, hlCiHigh;
    Figure rankBiserial; // 2W/(mn) − 1, positive when X tends to be larger
};

// What a resampling figure is drawn from: how many resamples and the seed.
// The default seed is fixed, so that a figure reads the same on every run
// until the user asks for another seed.
constexpr uint32_t DefaultResamples = 5000;
constexpr uint64_t DefaultSeed = 20090401;
struct ResampleSettings
{
    uint32_t resamples = DefaultResamples; // 0: none drawn, the figures empty
    uint64_t seed = DefaultSeed;
    bool asked = false; // the user named the resamples or the seed
};

// The draws B·(m + n) a batch run makes unasked: 5000 resamples of 20 000
// values per sample, about a second. Past that the draws would take minutes
// (B·(m + n) random reads), so they are made only when the user asks for
// them by naming the resamples or the seed.
constexpr uint64_t UnaskedResampleDraws = 200'000'000;

// The BCa bootstrap interval of mean X − mean Y, each sample resampled
// within itself.
struct BootstrapEstimates
{
    ResampleSettings settings;
    Figure ciLow, ciHigh;
    std::vector<long double> replicates; // the resampled differences, sorted
};

// The two-sided permutation p of mean X − mean Y.
struct PermutationEstimates
{
    ResampleSettings settings;
    Figure pTwoSided;
};

// The JZS Bayes factor of the two-sample t test, with the Cauchy prior's scale.
struct BayesEstimates
{
    long double priorR = 0.70710678118654752440L; // √2/2, BayesFactor's "medium"
    Figure bf10, bf01;
};

struct Estimates
{
    long double confidence = 0.95L;
    SampleEstimates x, y;
    TestEstimates student, welch; // pooled variance; Welch–Satterthwaite df
    EffectEstimates effect;
    CheckEstimates checks;
    RankSumEstimates mannWhitney;
    BootstrapEstimates bootstrap;
    PermutationEstimates permutation;
    BayesEstimates bayes;
};
