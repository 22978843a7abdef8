#pragma once

#include "estimation/Estimates.h"
#include "estimation/LeveneTests.h"
#include "estimation/SampleMoments.h"
#include "estimation/ShapiroWilk.h"
#include "estimation/SortedValues.h"
#include "reals/ExtendedArray.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The estimates of collected samples (element 0 unused, values 1 … n, as
// CollectSamples gives them), at confidence 0 < C < 1, but for the
// alternatives to the t test (EstimateAlternatives). Never throws on the
// data; a figure it cannot give is empty.
//   X {1, 2, 3}, Y {2, 4, 6}, C 0.95 → student.t ≈ −1.549, student.df 4,
//                                      x.mean 2, y.median 4
Estimates Estimate(const ExtendedArray &valuesX, int32_t nx, const ExtendedArray &valuesY,
                   int32_t ny, long double confidence = 0.95L);

// Estimate in two steps, for a window that keeps the part of a sample that
// did not change: what each sample gives alone, then the figures of two.
// Estimate(x, y) is EstimateFromSummaries(SummarizeSample(x), SummarizeSample(y)),
// figure for figure.
//   {1, 2, 3} → estimates.mean 2, moments.ss 2, spreads.aboutMedian.mean 2/3
struct SampleSummary
{
    SampleMoments moments;
    SampleEstimates estimates;
    SampleSpreads spreads;
    NormalityTest shapiro;
};
SampleSummary SummarizeSample(const ExtendedArray &values, int32_t n, long double confidence);
// The same with the sample sorted (SortedValues) on the workers beside it,
// for the batch forms, whose rank test takes the sort: the quartiles are read
// from it instead of selected.
//   {3, 1, 3} → sorted {1, 3, 3}, distinct 2, summary.estimates.median 3
struct SortedSummary
{
    SortedSample sorted;
    size_t distinct = 0; // as SortedValues counts them
    SampleSummary summary;
};
SortedSummary SummarizeSorting(const ExtendedArray &values, int32_t n, long double confidence);
Estimates EstimateFromSummaries(const SampleSummary &x, const SampleSummary &y,
                                long double confidence);

// The alternatives to the t test of the same samples into estimates that
// Estimate made: the rank-sum test with the Hodges–Lehmann shift, the BCa
// bootstrap interval and the permutation p of the mean difference, drawn as
// `resampling` says, and the Bayes factor of Student's t. They take a sort
// of both samples and, for the resampling, B·(m + n) draws (seconds at
// 10^5 values per sample), so a window may give them after the rest, and
// stop them (*stop true) when it no longer wants them: what they then give
// is incomplete.
//   X {1, 2, 3}, Y {2, 4, 6} → mannWhitney.w 1.5, bayes.bf10 ≈ 0.97977
// The settings a batch run draws with: `asked` as they are, else none past
// UnaskedResampleDraws.
//   default settings, 20 000 + 20 000 values → 5000 resamples
//   default settings, 20 000 + 20 001 values → 0 resamples
//   --resamples 5000 (asked), 10^6 + 10^6 values → 5000 resamples
ResampleSettings BatchResampling(ResampleSettings asked, int32_t nx, int32_t ny);

void EstimateAlternatives(Estimates &estimates, const ExtendedArray &valuesX, int32_t nx,
                          const ExtendedArray &valuesY, int32_t ny,
                          ResampleSettings resampling = {},
                          const std::atomic<bool> *stop = nullptr);
// The same from copies of values 1 … n of each sample (ValuesOf), in any
// order, for a caller that lets the samples go once copied.
//   ValuesOf({_, 3, 1, 2}, 3) → {3, 1, 2}
std::vector<long double> ValuesOf(const ExtendedArray &values, int32_t n);
void EstimateAlternatives(Estimates &estimates, std::vector<long double> valuesX,
                          std::vector<long double> valuesY, ResampleSettings resampling = {},
                          const std::atomic<bool> *stop = nullptr);

// Estimate, then EstimateAlternatives, in one, for the same figures: each
// sample summarized with its sort (SummarizeSorting), X beside Y, and the
// rank test on the sorts. summaryX: X's, when taken already.
Estimates EstimateWithAlternatives(const ExtendedArray &valuesX, int32_t nx,
                                   const ExtendedArray &valuesY, int32_t ny, long double confidence,
                                   ResampleSettings resampling,
                                   std::optional<SortedSummary> summaryX = {});
