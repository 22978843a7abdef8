#include "estimation/SignedRankTest.h"

#include "estimation/DefinedFigure.h"
#include "estimation/KthOfSortedRows.h"
#include "estimation/RankNormal.h"

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace {

// Exact distribution below this many nonzero differences, as in R.
constexpr size_t ExactBelow = 50;
// R doubles α until its interval can be found; a few rounds always do.
constexpr int AlphaDoublings = 64;

struct RankSum
{
    long double n = 0;
    long double v = 0;    // the ranks of the positive ones, summed
    long double ties = 0; // Σ (t³ − t) over the groups of equal ranks
};

// Ranks |d − shift| of the d not equal to shift, with mid-ranks for ties,
// as R's W(shift) does in double precision.
RankSum rankAbout(const std::vector<double> &differences, double shift)
{
    std::vector<std::pair<double, bool>> magnitudes; // |d − shift|, positive
    magnitudes.reserve(differences.size());
    for (const double d : differences) {
        const double x = d - shift;
        if (x != 0)
            magnitudes.emplace_back(std::fabs(x), x > 0);
    }
    std::sort(magnitudes.begin(), magnitudes.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    RankSum sum;
    sum.n = static_cast<long double>(magnitudes.size());
    for (size_t first = 0; first < magnitudes.size();) {
        size_t last = first;
        long double positives = 0;
        while (last < magnitudes.size() && magnitudes[last].first == magnitudes[first].first)
            positives += magnitudes[last++].second ? 1 : 0;
        const auto t = static_cast<long double>(last - first);
        sum.v += positives * (static_cast<long double>(first + 1 + last) / 2);
        sum.ties += t * t * t - t;
        first = last;
    }
    return sum;
}

long double meanOf(long double n)
{
    return n * (n + 1) / 4;
}

long double sigmaOf(long double n, long double ties)
{
    return std::sqrt(n * (n + 1) * (2 * n + 1) / 24 - ties / 48);
}

// R's W(d): the statistic of the differences less d, standardized with the
// continuity correction; empty where it has no spread.
Figure standardizedAbout(const std::vector<double> &differences, double shift)
{
    const RankSum sum = rankAbout(differences, shift);
    return DefinedFigure(StandardizedRank(sum.v, meanOf(sum.n), sigmaOf(sum.n, sum.ties), true));
}

long double medianOfSorted(const std::vector<double> &sorted)
{
    const size_t n = sorted.size();
    if (n % 2 == 1)
        return sorted[n / 2];
    return (static_cast<long double>(sorted[n / 2 - 1]) + sorted[n / 2]) / 2;
}

// The number of subsets of {1 … n} with each rank sum: the exact null
// distribution of V, 2^n subsets in all.
std::vector<long double> signedRankCounts(size_t n)
{
    const size_t total = n * (n + 1) / 2;
    std::vector<long double> counts(total + 1, 0);
    counts[0] = 1;
    for (size_t rank = 1; rank <= n; ++rank)
        for (size_t v = total; v >= rank; --v)
            counts[v] += counts[v - rank];
    return counts;
}

// P(V ≤ q) from the counts; 0 below 0.
long double signedRankCdf(const std::vector<long double> &counts, long double q, size_t n)
{
    long double sum = 0;
    for (size_t v = 0; v < counts.size() && static_cast<long double>(v) <= q; ++v)
        sum += counts[v];
    return sum / std::ldexp(1.0L, static_cast<int>(n));
}

// R's signif(x, 2).
long double twoSignificantDigits(long double x)
{
    if (x == 0)
        return 0;
    const long double scale = std::pow(10.0L, std::floor(std::log10(std::fabs(x))) - 1);
    return std::nearbyint(x / scale) * scale;
}

} // namespace

SignedRankEstimates SignedRankTest(std::vector<double> differences, long double confidence)
{
    SignedRankEstimates estimates;
    // A difference beyond a double (1e4000 − 1), or of two such values, has
    // no rank R would give it, and NaNs would stall the ranking: no figures.
    if (!std::all_of(differences.begin(), differences.end(),
                     [](double d) { return std::isfinite(d); }))
        return estimates;
    const auto zeros = std::remove(differences.begin(), differences.end(), 0.0);
    const bool anyZero = zeros != differences.end();
    differences.erase(zeros, differences.end());
    const size_t n = differences.size();
    const RankSum atZero = rankAbout(differences, 0);
    estimates.v = atZero.v;
    if (n == 0)
        return estimates;

    std::sort(differences.begin(), differences.end());
    const uint64_t walshCount = uint64_t{n} * (n + 1) / 2;
    std::vector<size_t> firstColumn(n);
    std::iota(firstColumn.begin(), firstColumn.end(), size_t{0});
    auto walsh = [&](uint64_t k) {
        return KthOfSortedRows(
            n, firstColumn,
            [&](size_t i, size_t j) {
                return (static_cast<long double>(differences[i]) + differences[j]) / 2;
            },
            std::clamp<uint64_t>(k, 1, walshCount));
    };
    estimates.hlEstimate = walshCount % 2 == 1
                               ? walsh(walshCount / 2 + 1)
                               : (walsh(walshCount / 2) + walsh(walshCount / 2 + 1)) / 2;

    const long double alpha = 1 - confidence;
    const auto count = static_cast<long double>(n);
    estimates.exact = n < ExactBelow && atZero.ties == 0 && !anyZero;
    if (estimates.exact) {
        const std::vector<long double> counts = signedRankCounts(n);
        const long double total = static_cast<long double>(walshCount);
        // P(V ≥ v) = P(V ≤ n(n + 1)/2 − v): the nearer tail, doubled.
        const long double tail = signedRankCdf(counts, std::min(atZero.v, total - atZero.v), n);
        estimates.pTwoSided = std::min(2 * tail, 1.0L);
        // R's qsignrank(α/2): the least q whose P(V ≤ q) reaches α/2.
        const long double target = alpha / 2 - 10 * DBL_EPSILON;
        uint64_t q = 0;
        while (signedRankCdf(counts, static_cast<long double>(q), n) < target)
            ++q;
        q = std::max<uint64_t>(q, 1);
        estimates.hlCiLow = walsh(q);
        estimates.hlCiHigh = walsh(walshCount - q + 1);
        const long double achieved = 2 * signedRankCdf(counts, static_cast<long double>(q) - 1, n);
        estimates.hlConfidence =
            achieved - alpha > alpha / 2 ? 1 - twoSignificantDigits(achieved) : confidence;
        return estimates;
    }

    const long double mean = meanOf(count);
    estimates.pTwoSided =
        TwoSidedNormalP(StandardizedRank(atZero.v, mean, sigmaOf(count, atZero.ties), true));

    // The interval: where R's W(d) crosses ±z of α/2, α doubled while the
    // ends of the differences cannot reach it.
    const Figure atMin = standardizedAbout(differences, differences.front());
    const Figure atMax = standardizedAbout(differences, differences.back());
    if (!atMin || !atMax) {
        // Every nonzero difference the same: R's midrange, no interval.
        estimates.hlEstimate =
            (static_cast<long double>(differences.front()) + differences.back()) / 2;
        return estimates;
    }
    // z with P(Z > z) = p, 0 < p < 1.
    auto upperQuantile = [](long double p) {
        const boost::math::normal_distribution<long double, FigurePolicy> normal;
        return quantile(complement(normal, p));
    };
    long double a = alpha;
    for (int i = 0; i < AlphaDoublings && a < 2; ++i) {
        if (*atMin - upperQuantile(a / 2) < 0 || *atMax + upperQuantile(a / 2) > 0)
            a *= 2;
        else
            break;
    }
    estimates.hlConfidence =
        a >= 1 || 1 - confidence < a * 0.75L ? 1 - std::min(1.0L, a) : confidence;
    if (a >= 1) {
        estimates.hlCiLow = estimates.hlCiHigh = medianOfSorted(differences);
        return estimates;
    }
    // Between neighbouring Walsh averages the differences less d have no
    // zeros and tie only where the differences themselves are equal, and V
    // counts the Walsh averages above d.
    long double dataTies = 0;
    for (size_t first = 0; first < n;) {
        size_t last = first;
        while (last < n && differences[last] == differences[first])
            ++last;
        const auto t = static_cast<long double>(last - first);
        dataTies += t * t * t - t;
        first = last;
    }
    const long double sigma = sigmaOf(count, dataTies);
    auto crossing = [&](long double zq) {
        const long double below = LargestStatisticBelow(zq, mean, sigma, true);
        const long double k = static_cast<long double>(walshCount) - below;
        return walsh(k < 1 ? 1 : static_cast<uint64_t>(k));
    };
    estimates.hlCiLow = crossing(upperQuantile(a / 2));
    estimates.hlCiHigh = crossing(-upperQuantile(a / 2));
    return estimates;
}
