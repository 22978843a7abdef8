/*
 * Pairs two samples row by row, then computes the paired figures from the kept rows. The t figures
 * and d_z come from the moments of the differences, the correlation from the two sides themselves,
 * and the signed-rank test from a separate list of differences in double.
 */
#include "estimation/PairedEstimates.h"

#include "estimation/DefinedFigure.h"
#include "estimation/EffectSizes.h"
#include "estimation/SampleMoments.h"
#include "estimation/SignedRankTest.h"
#include "estimation/TwoSampleTests.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Pearson's r from the deviations about each side's mean (two passes, as R's
// cor does); empty when a side has no spread.
Figure correlation(const PairedValues &pairs, const SampleMoments &x, const SampleMoments &y)
{
    if (pairs.n < 2 || !x.mean || !y.mean)
        return std::nullopt;
    long double xy = 0, xx = 0, yy = 0;
    for (int32_t i = 1; i <= pairs.n; ++i) {
        const long double dx = pairs.x[static_cast<size_t>(i)] - *x.mean;
        const long double dy = pairs.y[static_cast<size_t>(i)] - *y.mean;
        xy += dx * dy;
        xx += dx * dx;
        yy += dy * dy;
    }
    // Squares beyond the extended range leave r untold, as they leave the
    // variance; their product alone may still overflow.
    if (!std::isfinite(xx) || !std::isfinite(yy))
        return std::nullopt;
    const long double spread = xx * yy;
    // A side without spread makes this 0/0, which ends as an empty figure.
    const Figure r = DefinedFigure(
        xy / (std::isfinite(spread) ? std::sqrt(spread) : std::sqrt(xx) * std::sqrt(yy)));
    if (!r)
        return std::nullopt;
    // Rounding can carry r just past ±1 for pairs on a straight line.
    return std::clamp(*r, -1.0L, 1.0L);
}

} // namespace

PairedValues PairRows(const ExtendedArray &valuesX, int32_t nx, const ExtendedArray &valuesY,
                      int32_t ny)
{
    PairedValues pairs;
    const int32_t rows = std::max(nx, ny);
    for (int32_t i = 1; i <= rows; ++i) {
        const auto at = static_cast<size_t>(i);
        // The bound is tested first, so the shorter sample is not read past its end. A row missing
        // on both sides is neither kept nor counted: X {_, 1, NaN, 3}, Y {_, 2, NaN} gives n 1,
        // leftOut 1.
        const bool inX = i <= nx && !std::isnan(valuesX[at]);
        const bool inY = i <= ny && !std::isnan(valuesY[at]);
        if (inX && inY) {
            pairs.x.push_back(valuesX[at]);
            pairs.y.push_back(valuesY[at]);
            ++pairs.n;
        } else if (inX || inY) {
            ++pairs.leftOut;
        }
    }
    return pairs;
}

PairedEstimates EstimatePaired(const PairedValues &pairs, long double confidence)
{
    PairedEstimates estimates;
    estimates.confidence = confidence;
    PairedTestEstimates &paired = estimates.paired;
    paired.nPairs = pairs.n;
    paired.leftOut = pairs.leftOut;

    const auto count = static_cast<size_t>(pairs.n);
    // One place more than the pairs, since values start at index 1; asR starts at 0.
    ExtendedArray differences(count + 1, 0);
    std::vector<double> asR(count);
    for (size_t i = 1; i <= count; ++i) {
        differences.set(i, pairs.x[i] - pairs.y[i]);
        // Each side is rounded to double before subtracting, so the last digits, and with them
        // ties, can differ from the extended difference above.
        asR[i - 1] = static_cast<double>(pairs.x[i]) - static_cast<double>(pairs.y[i]);
    }
    const SampleMoments moments = ComputeMoments(differences, pairs.n);
    const TestEstimates test = PairedTest(moments, confidence);
    paired.meanDifference = test.difference;
    paired.se = test.se;
    paired.t = test.t;
    paired.df = test.df;
    paired.pTwoSided = test.pTwoSided;
    paired.pLess = test.pLess;
    paired.pGreater = test.pGreater;
    paired.ciLow = test.ciLow;
    paired.ciHigh = test.ciHigh;
    if (pairs.n >= 2 && moments.ss) {
        paired.sdDifference =
            DefinedFigure(std::sqrt(*moments.ss / static_cast<long double>(pairs.n - 1)));
        // Equal differences give an sd of 0, for which d_z and so its limits stay empty.
        if (paired.sdDifference && *paired.sdDifference > 0 && moments.mean)
            paired.cohenDz = DefinedFigure(*moments.mean / *paired.sdDifference);
    }
    // d_z's limits: the noncentralities at t, over √n.
    if (paired.cohenDz && test.t && test.df) {
        const long double tail = (1 - confidence) / 2;
        const long double root = std::sqrt(static_cast<long double>(pairs.n));
        // As t is d_z·√n, limits on the noncentrality become limits on d_z when divided by √n. A
        // larger noncentrality lowers the distribution function at t, so the low limit takes the
        // high probability: 0.975 at confidence 0.95, and 0.025 for the high one.
        const Figure low = NoncentralityAt(*test.t, *test.df, 1 - tail);
        const Figure high = NoncentralityAt(*test.t, *test.df, tail);
        if (low)
            paired.cohenDzCiLow = DefinedFigure(*low / root);
        if (high)
            paired.cohenDzCiHigh = DefinedFigure(*high / root);
    }
    paired.correlation =
        correlation(pairs, ComputeMoments(pairs.x, pairs.n), ComputeMoments(pairs.y, pairs.n));
    // The list is moved away here, so asR must not be read afterwards.
    estimates.signedRank = SignedRankTest(std::move(asR), confidence);
    return estimates;
}
