/*
 * Assembles the estimates of two samples from the separate tests. Each sample is first summarized
 * alone, then the summaries are combined into the t tests, effect sizes and checks, and last the
 * rank test, resampling and Bayes factor are added, which need both samples sorted and Student's t
 * already in the estimates. Where a sort runs on a background worker, its result is read only
 * after wait(). The sorted samples are passed on as spans, so their owner must keep them until the
 * alternatives are done.
 */
#include "estimation/Estimate.h"

#include "estimation/BayesFactor.h"
#include "estimation/BootstrapInterval.h"
#include "estimation/DefinedFigure.h"
#include "estimation/EffectSizes.h"
#include "estimation/PermutationTest.h"
#include "estimation/Quartiles.h"
#include "estimation/RankSumTest.h"
#include "estimation/SortedValues.h"
#include "estimation/TwoSampleTests.h"
#include "estimation/VarianceRatio.h"
#include "threads/BackgroundWork.h"

#include <boost/math/distributions/students_t.hpp>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

namespace {

SampleEstimates describe(const SampleMoments &moments, const Quartiles &quartiles,
                         long double confidence)
{
    SampleEstimates sample;
    sample.n = moments.n;
    sample.mean = moments.mean;
    sample.min = moments.min;
    sample.max = moments.max;
    sample.q1 = quartiles.q1;
    sample.median = quartiles.median;
    sample.q3 = quartiles.q3;
    // One value has a mean but no variance: n − 1 would be 0, and sd, se and the interval stay
    // empty with it.
    if (moments.n >= 2 && moments.ss) {
        const auto n = static_cast<long double>(moments.n);
        sample.variance = DefinedFigure(*moments.ss / (n - 1));
        if (sample.variance) {
            sample.sd = DefinedFigure(std::sqrt(*sample.variance));
            sample.se = DefinedFigure(std::sqrt(*sample.variance / n));
        }
        // Values without spread have no interval of their mean.
        if (sample.se && *sample.se > 0 && sample.mean) {
            // The quantile is taken from the upper tail by complement, which keeps its precision
            // when (1 − C)/2 is tiny. {1, 2, 3} at C 0.95 has se 0.577 and q 4.303 at 2 degrees of
            // freedom, so the limits are about −0.484 and 4.484.
            const Figure q = FigureOf([&] {
                const boost::math::students_t_distribution<long double, FigurePolicy> t(n - 1);
                return quantile(complement(t, (1 - confidence) / 2));
            });
            if (q) {
                sample.ciLow = DefinedFigure(*sample.mean - *q * *sample.se);
                sample.ciHigh = DefinedFigure(*sample.mean + *q * *sample.se);
            }
        }
    }
    return sample;
}

SampleSummary summaryOf(const ExtendedArray &values, int32_t n, long double confidence,
                        const SampleMoments &moments, const Quartiles &quartiles)
{
    SampleSummary summary;
    summary.moments = moments;
    summary.estimates = describe(moments, quartiles, confidence);
    // describe must have run by now: the spreads are taken about its median as well as the mean,
    // and EstimateFromSummaries hands the same two centres to LeveneTests.
    summary.spreads = SpreadsOf(values, n, {summary.moments.mean, summary.estimates.median});
    summary.shapiro = ShapiroWilkTest(values, n);
    return summary;
}

} // namespace

SampleSummary SummarizeSample(const ExtendedArray &values, int32_t n, long double confidence)
{
    const SampleMoments moments = ComputeMoments(values, n);
    return summaryOf(values, n, confidence, moments, ComputeQuartiles(values, n));
}

SortedSummary SummarizeSorting(const ExtendedArray &values, int32_t n, long double confidence)
{
    SortedSummary sample;
    // The worker writes sorted and distinct while this thread computes the moments from the
    // unsorted values; neither field may be touched before wait().
    BackgroundWork sorting([&] { sample.sorted = SortedValues(values, n, &sample.distinct); });
    const SampleMoments moments = ComputeMoments(values, n);
    sorting.wait();
    sample.summary =
        summaryOf(values, n, confidence, moments, ComputeQuartiles(values, n, sample.sorted));
    return sample;
}

Estimates EstimateFromSummaries(const SampleSummary &x, const SampleSummary &y,
                                long double confidence)
{
    Estimates estimates;
    estimates.confidence = confidence;
    estimates.x = x.estimates;
    estimates.y = y.estimates;
    // Comes before ComputeEffects, which takes t, df and the difference from it; JzsBayesFactor
    // later reads the same t.
    estimates.student = StudentTest(x.moments, y.moments, confidence);
    estimates.welch = WelchTest(x.moments, y.moments, confidence);
    estimates.effect = ComputeEffects(x.moments, y.moments, estimates.student, confidence);

    CheckEstimates &checks = estimates.checks;
    const VarianceRatio ratio = VarianceRatioTest(x.moments, y.moments);
    checks.f = ratio.f;
    checks.fDf1 = ratio.df1;
    checks.fDf2 = ratio.df2;
    checks.fP = ratio.p;
    const SpreadTests spread =
        LeveneTests(x.spreads, x.moments.n, {x.moments.mean, x.estimates.median}, y.spreads,
                    y.moments.n, {y.moments.mean, y.estimates.median});
    checks.leveneW = spread.levene.w;
    checks.leveneP = spread.levene.p;
    checks.brownForsytheW = spread.brownForsythe.w;
    checks.brownForsytheP = spread.brownForsythe.p;
    checks.shapiroXW = x.shapiro.w;
    checks.shapiroXP = x.shapiro.p;
    checks.shapiroYW = y.shapiro.w;
    checks.shapiroYP = y.shapiro.p;
    return estimates;
}

Estimates Estimate(const ExtendedArray &valuesX, int32_t nx, const ExtendedArray &valuesY,
                   int32_t ny, long double confidence)
{
    return EstimateFromSummaries(SummarizeSample(valuesX, nx, confidence),
                                 SummarizeSample(valuesY, ny, confidence), confidence);
}

std::vector<long double> ValuesOf(const ExtendedArray &values, int32_t n)
{
    // A negative n gives an empty vector; cast to size_t unclamped it would ask for a huge one.
    // The loop moves values 1 … n to 0 … n − 1.
    std::vector<long double> copied(static_cast<size_t>(std::max(n, 0)));
    for (size_t i = 0; i < copied.size(); ++i)
        copied[i] = values[i + 1];
    return copied;
}

namespace {

// The samples in order, and the rank test on them. In order: the rank test
// works on them, and the resampling draws from them, so its figures depend
// on the values and not on the rows they stand in.
struct RankedSamples
{
    std::span<const long double> sortedX, sortedY; // kept by the caller
    RankSumEstimates mannWhitney;
};

RankedSamples rankSorted(std::span<const long double> sortedX, std::span<const long double> sortedY,
                         long double confidence)
{
    return {sortedX, sortedY, RankSumTest(sortedX, sortedY, confidence)};
}

// Reads confidence and student.t from the estimates, so both must be set before; it writes the
// rank test, resampling and Bayes fields and leaves the others as they are.
void alternativesFrom(Estimates &estimates, const RankedSamples &ranked,
                      ResampleSettings resampling, const std::atomic<bool> *stop)
{
    estimates.mannWhitney = ranked.mannWhitney;
    if (resampling.resamples > 0) {
        estimates.bootstrap = BootstrapMeanDifference(ranked.sortedX, ranked.sortedY,
                                                      estimates.confidence, resampling, 0, stop);
        estimates.permutation =
            PermutationTest(ranked.sortedX, ranked.sortedY, resampling, 0, stop);
    } else {
        // With 0 resamples the settings are still recorded, so a reader of the estimates can tell
        // that nothing was drawn; the figures stay empty.
        estimates.bootstrap = {resampling, {}, {}, {}};
        estimates.permutation = {resampling, {}};
    }
    estimates.bayes =
        JzsBayesFactor(estimates.student.t, static_cast<int32_t>(ranked.sortedX.size()),
                       static_cast<int32_t>(ranked.sortedY.size()));
}

} // namespace

void EstimateAlternatives(Estimates &estimates, const ExtendedArray &valuesX, int32_t nx,
                          const ExtendedArray &valuesY, int32_t ny, ResampleSettings resampling,
                          const std::atomic<bool> *stop)
{
    // X sorted beside Y, so that what either does on one thread overlaps
    // the other's parallel parts.
    SortedSample x, y;
    size_t distinctX = 0, distinctY = 0;
    {
        // x and distinctX belong to the worker until wait() returns; Y is sorted on this thread in
        // the meantime, and RankSumTest needs both.
        BackgroundWork sortingX([&] { x = SortedValues(valuesX, nx, &distinctX); });
        y = SortedValues(valuesY, ny, &distinctY);
        sortingX.wait();
    }
    const RankedSamples ranked{x, y, RankSumTest(x, y, estimates.confidence, distinctX, distinctY)};
    alternativesFrom(estimates, ranked, resampling, stop);
}

void EstimateAlternatives(Estimates &estimates, std::vector<long double> valuesX,
                          std::vector<long double> valuesY, ResampleSettings resampling,
                          const std::atomic<bool> *stop)
{
    // What is made once stopped goes unused: the steps that cannot stop
    // midway are not begun.
    auto stopped = [stop] { return stop && stop->load(std::memory_order_relaxed); };
    // The vectors are this call's own, so they are sorted in place. Returning early leaves the
    // estimates untouched and keeps the rank test from a sort that was given up; with a null stop
    // the work runs to its end.
    SortValues(valuesX, stop);
    if (stopped())
        return;
    SortValues(valuesY, stop);
    if (stopped())
        return;
    alternativesFrom(estimates, rankSorted(valuesX, valuesY, estimates.confidence), resampling,
                     stop);
}

Estimates EstimateWithAlternatives(const ExtendedArray &valuesX, int32_t nx,
                                   const ExtendedArray &valuesY, int32_t ny, long double confidence,
                                   ResampleSettings resampling,
                                   std::optional<SortedSummary> summaryX)
{
    SortedSummary x, y;
    {
        // Filled only when X has to be summarized here; a given summaryX is moved in, and valuesX
        // and nx are then not read, so it must come from the same sample and confidence.
        std::optional<BackgroundWork> summarizingX;
        if (summaryX)
            x = std::move(*summaryX);
        else
            summarizingX.emplace([&] { x = SummarizeSorting(valuesX, nx, confidence); });
        y = SummarizeSorting(valuesY, ny, confidence);
        if (summarizingX)
            summarizingX->wait();
    }
    Estimates estimates = EstimateFromSummaries(x.summary, y.summary, confidence);
    const RankedSamples ranked{x.sorted, y.sorted,
                               RankSumTest(x.sorted, y.sorted, confidence, x.distinct, y.distinct)};
    alternativesFrom(estimates, ranked, resampling, nullptr);
    // Released only now, because the spans in ranked point into both sorts and the resampling
    // draws from them.
    ReleaseSorted(x.sorted);
    ReleaseSorted(y.sorted);
    return estimates;
}

ResampleSettings BatchResampling(ResampleSettings asked, int32_t nx, int32_t ny)
{
    // Widened to 64 bits before multiplying, since 5000 × 2 000 000 = 10^10 would not fit in 32;
    // negative counts are taken as 0, as their cast would be huge.
    const uint64_t draws =
        uint64_t{asked.resamples} * (uint64_t(std::max(nx, 0)) + uint64_t(std::max(ny, 0)));
    // A batch exactly at the limit still draws, and settings marked as asked are kept at any size.
    if (!asked.asked && draws > UnaskedResampleDraws)
        asked.resamples = 0;
    return asked;
}
