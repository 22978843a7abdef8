#include "estimation/RankSumTest.h"

#include "estimation/DefinedFigure.h"
#include "estimation/KthOfSortedRows.h"
#include "estimation/RankNormal.h"
#include "estimation/RankSumDistribution.h"
#include "threads/BackgroundWork.h"
#include "threads/OrderedBlocks.h"

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace {

struct Ranks
{
    long double w = 0;
    long double tieTerm = 0; // of the m + n values together
    bool ties = false;
};

// A sorted sample as its distinct values, each with how often it stands;
// −0 and +0 apart, so that each value keeps its bits.
struct Runs
{
    std::vector<long double> values;
    std::vector<uint64_t> counts;
    size_t size() const { return values.size(); }
    long double value(size_t i) const { return values[i]; }
    uint64_t count(size_t i) const { return counts[i]; }
};

// A sorted sample as it stands: each value a run of one.
struct Plain
{
    std::span<const long double> values;
    size_t size() const { return values.size(); }
    long double value(size_t i) const { return values[i]; }
    uint64_t count(size_t) const { return 1; }
};

// One merge of the sorted samples: W counts, for each x, the y below it and
// half the y equal to it. The same terms in the same order whether the
// samples come as runs or value by value.
template <typename Sample> Ranks rankSum(const Sample &x, const Sample &y)
{
    Ranks ranks;
    size_t i = 0, j = 0;
    uint64_t belowY = 0;
    while (i < x.size() || j < y.size()) {
        const long double v =
            j == y.size() || (i < x.size() && x.value(i) < y.value(j)) ? x.value(i) : y.value(j);
        uint64_t a = 0, b = 0;
        while (i < x.size() && x.value(i) == v)
            a += x.count(i++);
        while (j < y.size() && y.value(j) == v)
            b += y.count(j++);
        const auto t = static_cast<long double>(a + b);
        ranks.tieTerm += t * t * t - t;
        ranks.ties = ranks.ties || a + b > 1;
        ranks.w += static_cast<long double>(a) * (static_cast<long double>(belowY) + 0.5L * b);
        belowY += b;
    }
    return ranks;
}

// The values are never NaN: equal bits are equal values of one sign. Read
// as integers, without the FPU.
bool sameBits(const long double &a, const long double &b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

constexpr size_t ValuesPerPart = 1 << 20;

// How many runs a sorted sample has, counted in parts on the workers.
size_t runCount(std::span<const long double> sorted)
{
    const size_t parts = sorted.empty() ? 0 : (sorted.size() - 1) / ValuesPerPart + 1;
    std::vector<size_t> starts(parts, 0);
    RunOrderedBlocks(
        parts, parts,
        [&](size_t part, size_t) {
            const size_t first = part * ValuesPerPart;
            const size_t last = std::min(sorted.size(), first + ValuesPerPart);
            size_t count = 0;
            for (size_t i = first; i < last; ++i)
                count += i == 0 || !sameBits(sorted[i], sorted[i - 1]);
            starts[part] = count;
        },
        [](size_t, size_t) { return true; });
    size_t count = 0;
    for (const size_t c : starts)
        count += c;
    return count;
}

// The runs, made in parts on the workers and joined in order, a run across
// two parts made one.
Runs runsOf(std::span<const long double> sorted)
{
    const size_t parts = sorted.empty() ? 0 : (sorted.size() - 1) / ValuesPerPart + 1;
    std::vector<Runs> made(parts);
    Runs runs;
    RunOrderedBlocks(
        parts, parts,
        [&](size_t part, size_t) {
            const size_t from = part * ValuesPerPart;
            const size_t to = std::min(sorted.size(), from + ValuesPerPart);
            Runs &r = made[part];
            for (size_t first = from; first < to;) {
                size_t last = first + 1;
                while (last < to && sameBits(sorted[last], sorted[first]))
                    ++last;
                r.values.push_back(sorted[first]);
                r.counts.push_back(last - first);
                first = last;
            }
        },
        [&](size_t part, size_t) {
            Runs &r = made[part];
            size_t first = 0;
            if (!runs.values.empty() && sameBits(runs.values.back(), r.values.front())) {
                runs.counts.back() += r.counts.front();
                first = 1;
            }
            runs.values.insert(runs.values.end(),
                               r.values.begin() + static_cast<std::ptrdiff_t>(first),
                               r.values.end());
            runs.counts.insert(runs.counts.end(),
                               r.counts.begin() + static_cast<std::ptrdiff_t>(first),
                               r.counts.end());
            r = Runs();
            return true;
        });
    return runs;
}

size_t runFromStart(std::span<const long double> v)
{
    size_t run = 1;
    while (run < v.size() && v[run] == v[0])
        ++run;
    return run;
}

size_t runFromEnd(std::span<const long double> v)
{
    size_t run = 1;
    while (run < v.size() && v[v.size() - 1 - run] == v.back())
        ++run;
    return run;
}

long double cube(long double t)
{
    return t * t * t - t;
}

// Σ (t³ − t) over the runs of equal values of a sorted sample.
template <typename Sample> long double tieTerm(const Sample &sorted)
{
    long double term = 0;
    for (size_t first = 0; first < sorted.size();) {
        uint64_t t = sorted.count(first);
        size_t last = first + 1;
        while (last < sorted.size() && sorted.value(last) == sorted.value(first))
            t += sorted.count(last++);
        term += cube(static_cast<long double>(t));
        first = last;
    }
    return term;
}

// kth(k) for each k, the first on this thread and the others each on a
// worker of its own.
template <typename Kth>
std::vector<long double> selections(const std::vector<uint64_t> &ks, const Kth &kth)
{
    std::vector<long double> selected(ks.size());
    std::vector<std::unique_ptr<BackgroundWork>> others;
    for (size_t i = 1; i < ks.size(); ++i)
        others.push_back(std::make_unique<BackgroundWork>([&, i] { selected[i] = kth(ks[i]); }));
    if (!ks.empty())
        selected[0] = kth(ks[0]);
    for (const std::unique_ptr<BackgroundWork> &other : others)
        other->wait();
    return selected;
}

} // namespace

RankSumEstimates RankSumTest(std::span<const long double> x, std::span<const long double> y,
                             long double confidence)
{
    return RankSumTest(x, y, confidence, runCount(x), runCount(y));
}

RankSumEstimates RankSumTest(std::span<const long double> x, std::span<const long double> y,
                             long double confidence, size_t distinctX, size_t distinctY)
{
    RankSumEstimates test;
    const size_t m = x.size(), n = y.size();
    if (m == 0 || n == 0)
        return test;
    const uint64_t mn = uint64_t{m} * n;
    const auto mnReal = static_cast<long double>(mn);
    const auto total = static_cast<long double>(m + n);
    // With many ties each distinct value is one row or column, counted as
    // often as it stands: the merge and the walks then pass the distinct
    // values only.
    const bool counted = 2 * (distinctX + distinctY) < m + n;
    Runs runsX, runsY;
    if (counted) {
        BackgroundWork runningX([&] { runsX = runsOf(x); });
        runsY = runsOf(y);
        runningX.wait();
    }
    const Ranks ranks = counted ? rankSum(runsX, runsY) : rankSum(Plain{x}, Plain{y});
    test.w = ranks.w;
    test.rankBiserial = DefinedFigure(2 * ranks.w / mnReal - 1);
    test.exact = m < 50 && n < 50 && !ranks.ties;

    // The differences x_i − y_j as rows sorted both ways: y from its largest.
    std::vector<uint64_t> columnCounts(runsY.counts.rbegin(), runsY.counts.rend());
    const std::vector<size_t> firstColumn(counted ? 0 : m, 0);
    const auto kth = [&](uint64_t k) {
        if (counted) {
            const size_t last = runsY.values.size() - 1;
            return KthOfCountedRows(
                runsX.counts, columnCounts,
                [&](size_t i, size_t j) { return runsX.values[i] - runsY.values[last - j]; }, k);
        }
        return KthOfSortedRows(
            n, firstColumn, [&](size_t i, size_t j) { return x[i] - y[n - 1 - j]; }, k);
    };
    // The estimate's order statistics (and the interval's, once known) are
    // independent selections: each on a worker of its own, as each takes
    // tens of walks over both samples at 10^7 values.
    const std::vector<uint64_t> middle = mn % 2 == 1 ? std::vector<uint64_t>{(mn + 1) / 2}
                                                     : std::vector<uint64_t>{mn / 2, mn / 2 + 1};
    const auto estimateFrom = [&](const std::vector<long double> &selected) {
        test.hlEstimate = selected.size() == 1 ? selected[0] : (selected[0] + selected[1]) / 2;
    };

    const auto sigmaOf = [&](long double tieTerm) {
        return std::sqrt(mnReal / 12 * ((total + 1) - tieTerm / (total * (total - 1))));
    };
    const long double alpha = 1 - confidence;
    if (test.exact) {
        const RankSumDistribution null(static_cast<int>(m), static_cast<int>(n));
        const auto w = static_cast<int64_t>(ranks.w);
        const long double tail =
            2 * (ranks.w > mnReal / 2 ? null.Cdf(static_cast<int64_t>(mn) - w) : null.Cdf(w));
        test.pTwoSided = std::min<long double>(tail, 1);
        uint64_t qu = static_cast<uint64_t>(null.Quantile(alpha / 2));
        if (qu == 0)
            qu = 1;
        estimateFrom(selections(middle, kth));
        test.hlCiLow = kth(qu);
        test.hlCiHigh = kth(mn - qu + 1);
        return test;
    }

    const long double sigma = sigmaOf(ranks.tieTerm);
    if (sigma > 0)
        test.pTwoSided = TwoSidedNormalP(StandardizedRank(ranks.w, mnReal / 2, sigma, true));

    // Between two differences no x − d ties a y: σ has only the ties within
    // each sample. At the smallest difference the least x meet the largest y
    // (at the largest, the largest x the least y), and R starts its search
    // from the standardized statistic there.
    const long double tiesWithin =
        counted ? tieTerm(runsX) + tieTerm(runsY) : tieTerm(Plain{x}) + tieTerm(Plain{y});
    const long double sigmaBetween = sigmaOf(tiesWithin);
    const auto atEnd = [&](size_t a, size_t b, long double sign) {
        const auto ta = static_cast<long double>(a), tb = static_cast<long double>(b);
        const long double s = sigmaOf(tiesWithin - cube(ta) - cube(tb) + cube(ta + tb));
        return s > 0 ? DefinedFigure(StandardizedRank(sign * (mnReal - ta * tb) / 2, 0, s, true))
                     : Figure();
    };
    const Figure atMin = atEnd(runFromStart(x), runFromEnd(y), 1);
    const Figure atMax = atEnd(runFromEnd(x), runFromStart(y), -1);
    if (!atMin || !atMax) {
        estimateFrom(selections(middle, kth));
        return test;
    }
    // A limit is an end of the differences, or the k-th of them (0: none).
    struct Limit
    {
        long double end = 0;
        uint64_t k = 0;
    };
    const auto limit = [&](long double zq) -> Limit {
        if (*atMin - zq <= 0)
            return {x.front() - y.back(), 0};
        if (*atMax - zq >= 0)
            return {x.back() - y.front(), 0};
        // Between differences W counts those above the shift; the limit is
        // the difference where that count falls past the largest whose z is
        // below zq.
        const long double below = LargestStatisticBelow(zq, mnReal / 2, sigmaBetween, true);
        return {0, static_cast<uint64_t>(std::clamp(mnReal - below, 1.0L, mnReal))};
    };
    const boost::math::normal_distribution<long double> normal;
    const long double zq = quantile(complement(normal, alpha / 2));
    const Limit low = limit(zq);
    const Limit high = limit(-zq);
    std::vector<uint64_t> wanted = middle;
    for (const Limit &l : {low, high})
        if (l.k != 0)
            wanted.push_back(l.k);
    const std::vector<long double> selected = selections(wanted, kth);
    estimateFrom({selected.begin(), selected.begin() + static_cast<std::ptrdiff_t>(middle.size())});
    size_t next = middle.size();
    test.hlCiLow = low.k != 0 ? selected[next++] : low.end;
    test.hlCiHigh = high.k != 0 ? selected[next++] : high.end;
    return test;
}
