#include "estimation/BayesFactor.h"
#include "estimation/BootstrapInterval.h"
#include "estimation/KthOfSortedRows.h"
#include "estimation/PermutationTest.h"
#include "estimation/RankSumDistribution.h"
#include "estimation/RankSumTest.h"
#include "estimation/SortedValues.h"
#include "tests/estimation/RanksFromR.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

using Values = std::vector<long double>;
Q_DECLARE_METATYPE(Values)

namespace {

Values sorted(const std::vector<double> &v)
{
    Values s(v.begin(), v.end());
    std::sort(s.begin(), s.end());
    return s;
}

// |actual − expected| within tolerance × max(|expected|, scale).
void compare(const Figure &actual, double expected, double tolerance, double scale,
             const char *what)
{
    QVERIFY2(actual, what);
    const double error = std::fabs(static_cast<double>(*actual) - expected);
    QVERIFY2(error <= tolerance * std::max(std::fabs(expected), scale),
             qPrintable(QStringLiteral("%1: %2, R %3")
                            .arg(what)
                            .arg(static_cast<double>(*actual), 0, 'g', 17)
                            .arg(expected, 0, 'g', 17)));
}

// Integer values with many ties, for the selection.
Values tiedIntegers(size_t n, uint64_t seed, int spread)
{
    std::mt19937_64 generator(seed);
    Values v(n);
    for (long double &value : v)
        value = static_cast<long double>(generator() % static_cast<uint64_t>(spread)) / 4;
    std::sort(v.begin(), v.end());
    return v;
}

// The k-th smallest x_i − y_j as the rank-sum test selects it.
long double kthDifference(const Values &x, const Values &y, uint64_t k)
{
    return KthOfSortedRows(
        y.size(), std::vector<size_t>(x.size(), 0),
        [&](size_t i, size_t j) { return x[i] - y[y.size() - 1 - j]; }, k);
}

// The same over the distinct values, each counted as often as it stands.
long double kthCountedDifference(const Values &x, const Values &y, uint64_t k)
{
    const auto runs = [](const Values &v) {
        std::pair<Values, std::vector<uint64_t>> r;
        for (const long double value : v) {
            if (!r.first.empty() && r.first.back() == value)
                ++r.second.back();
            else
                r.first.push_back(value), r.second.push_back(1);
        }
        return r;
    };
    const auto [ux, cx] = runs(x);
    auto [uy, cy] = runs(y);
    std::reverse(cy.begin(), cy.end());
    return KthOfCountedRows(
        cx, cy, [&](size_t i, size_t j) { return ux[i] - uy[uy.size() - 1 - j]; }, k);
}

} // namespace

class TestRanks : public QObject
{
    Q_OBJECT

private slots:
    void rankSumAsR_data();
    void rankSumAsR();
    void nullDistributionAsR_data();
    void nullDistributionAsR();
    void sortedValuesInOrder_data();
    void sortedValuesInOrder();
    void aStoppedSortLeavesTheValues();
    void selectionMatchesTheSortedDifferences_data();
    void selectionMatchesTheSortedDifferences();
    void largeSamplesTakeTheNormalRoute();
    void emptyOrTiedSamples();
    void bayesFactorAsR_data();
    void bayesFactorAsR();
    void bcaAsBootCi();
    void bootstrapNearALongRun();
    void resamplingIsReproducibleOnAnyNumberOfThreads();
    void permutationNearTheExactP_data();
    void permutationNearTheExactP();
};

void TestRanks::rankSumAsR_data()
{
    QTest::addColumn<int>("index");
    const auto &cases = RankSumsFromR();
    for (size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(cases[i].name) << static_cast<int>(i);
}

void TestRanks::rankSumAsR()
{
    QFETCH(int, index);
    const RankSumFromR &r = RankSumsFromR()[static_cast<size_t>(index)];
    const Values x = sorted(r.x), y = sorted(r.y);
    const RankSumEstimates test = RankSumTest(x, y, r.confidence);
    QCOMPARE(test.exact, r.exact);
    compare(test.w, r.w, 1e-12, 1, "W");
    compare(test.pTwoSided, r.p, 1e-8, 0, "p");
    compare(test.rankBiserial, r.rankBiserial, 1e-12, 1e-12, "rank-biserial");
    // R's limits are roots found to 1e-15 around an order statistic.
    const double scale = std::max(std::fabs(r.high), std::fabs(r.low));
    compare(test.hlEstimate, r.estimate, 1e-12, scale, "estimate");
    compare(test.hlCiLow, r.low, 1e-12, scale, "low");
    compare(test.hlCiHigh, r.high, 1e-12, scale, "high");
}

void TestRanks::nullDistributionAsR_data()
{
    QTest::addColumn<int>("index");
    const auto &cases = RankSumNullsFromR();
    for (size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("m %1, n %2").arg(cases[i].m).arg(cases[i].n)))
            << static_cast<int>(i);
}

void TestRanks::nullDistributionAsR()
{
    QFETCH(int, index);
    const RankSumNullFromR &r = RankSumNullsFromR()[static_cast<size_t>(index)];
    const RankSumDistribution null(r.m, r.n);
    compare(null.Cdf(r.q), r.cdf, 1e-12, 0, "P(W <= q)");
    QCOMPARE(null.Quantile(r.p), int64_t{r.quantile});
    QCOMPARE(null.Cdf(-1), 0.0L);
    QCOMPARE(null.Cdf(int64_t{r.m} * r.n), 1.0L);
}

void TestRanks::sortedValuesInOrder_data()
{
    QTest::addColumn<Values>("values");
    QTest::newRow("a few, by hand, signed zeros") << Values{3, -0.0L, 1, +0.0L, -2};
    QTest::newRow("the extremes") << Values{LDBL_MAX, -LDBL_TRUE_MIN, -LDBL_MAX, LDBL_TRUE_MIN,
                                            LDBL_MIN, -LDBL_MIN,      0};
    // Past 2^17 values the sort takes buckets on the workers.
    std::mt19937_64 generator(11);
    Values mixed(300000);
    for (long double &value : mixed) {
        const uint64_t r = generator();
        // One in eight a zero of either sign; the rest of both signs over
        // many magnitudes, some tied.
        value = r % 8 == 0 ? (r & 16 ? -0.0L : 0.0L)
                           : std::ldexp(static_cast<long double>((r >> 8) % 5000) - 2500,
                                        static_cast<int>((r >> 40) % 64) - 32);
    }
    QTest::newRow("bucketed, both signs, zeros, ties") << mixed;
    // Values near one another, as measurements are, untied to twelve digits:
    // each bucket is sorted by its keys' distances from its least.
    Values near(250000);
    for (long double &value : near) {
        const uint64_t r = generator();
        value = ((r & 1) != 0 ? 1 : -1) *
                (40 + static_cast<long double>((r >> 1) % 2000000000000u) / 1e11L);
    }
    QTest::newRow("bucketed, near one another, both signs") << near;
    // Values of two decimals, each standing about 40 times: few distinct
    // keys a bucket, counted and stored as often as they stand.
    Values decimals(300000);
    for (long double &value : decimals)
        value = static_cast<long double>(generator() % 8000) / 100 - 40;
    QTest::newRow("bucketed, two decimals, tied") << decimals;
    Values ascending = tiedIntegers(200000, 12, 1 << 20);
    QTest::newRow("bucketed, in order already") << ascending;
    std::reverse(ascending.begin(), ascending.end());
    QTest::newRow("bucketed, in reverse") << ascending;
    QTest::newRow("bucketed, all equal") << Values(150000, 51.2345L);
}

void TestRanks::sortedValuesInOrder()
{
    QFETCH(Values, values);
    ExtendedArray array(values.size() + 1, 0);
    for (size_t i = 0; i < values.size(); ++i)
        array.set(i + 1, values[i]);
    // std::sort, then −0 before +0 among the zeros.
    Values expected = values;
    std::sort(expected.begin(), expected.end());
    const auto zeros = std::equal_range(expected.begin(), expected.end(), 0.0L);
    std::stable_partition(zeros.first, zeros.second, [](long double z) { return std::signbit(z); });
    const SortedSample sorted = SortedValues(array, static_cast<int32_t>(values.size()));
    QCOMPARE(sorted.size(), expected.size());
    Values inPlace = values;
    SortValues(inPlace);
    QCOMPARE(inPlace.size(), expected.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        QVERIFY2(std::memcmp(&sorted[i], &expected[i], 10) == 0, qPrintable(QString::number(i)));
        QVERIFY2(std::memcmp(&inPlace[i], &expected[i], 10) == 0, qPrintable(QString::number(i)));
    }
}

// A sort stopped before it begins leaves the values where they were; one
// stopped while its passes run ends with as many values, never reading or
// writing past them (a pass cut short is followed by none that would read
// its counts: what the sanitizers' build looks at).
void TestRanks::aStoppedSortLeavesTheValues()
{
    const Values values = tiedIntegers(400000, 12, 1 << 20);
    std::atomic<bool> stop{true};
    Values stopped = values;
    SortValues(stopped, &stop);
    QVERIFY(stopped == values);
    for (const int delayUs : {0, 200, 2000}) {
        stop = false;
        stopped = values;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
            stop = true;
        });
        SortValues(stopped, &stop);
        stopper.join();
        QCOMPARE(stopped.size(), values.size());
    }
}

void TestRanks::selectionMatchesTheSortedDifferences_data()
{
    QTest::addColumn<Values>("x");
    QTest::addColumn<Values>("y");
    QTest::newRow("a few, by hand") << Values{1, 2, 5} << Values{0, 3};
    QTest::newRow("one value against many") << Values{7} << tiedIntegers(5000, 1, 40);
    QTest::newRow("many ties, past the direct selection")
        << tiedIntegers(900, 2, 30) << tiedIntegers(700, 3, 25);
    QTest::newRow("few ties") << tiedIntegers(1500, 4, 1 << 30) << tiedIntegers(1100, 5, 1 << 30);
    QTest::newRow("many ties, the distinct values past the direct selection")
        << tiedIntegers(3000, 13, 400) << tiedIntegers(2500, 14, 300);
}

void TestRanks::selectionMatchesTheSortedDifferences()
{
    QFETCH(Values, x);
    QFETCH(Values, y);
    Values all;
    for (const long double a : x)
        for (const long double b : y)
            all.push_back(a - b);
    std::sort(all.begin(), all.end());
    const uint64_t mn = all.size();
    for (const uint64_t k : {uint64_t{1}, uint64_t{2}, mn / 3, mn / 2, mn / 2 + 1, mn - 7, mn}) {
        if (k < 1 || k > mn)
            continue;
        QCOMPARE(kthDifference(x, y, k), all[k - 1]);
        QCOMPARE(kthCountedDifference(x, y, k), all[k - 1]);
    }
}

void TestRanks::largeSamplesTakeTheNormalRoute()
{
    // 10^5 + 10^5 values as no user would wait for R to take every
    // difference of: the estimate and limits against a direct count.
    const Values x = tiedIntegers(100000, 6, 4000), y = tiedIntegers(100000, 7, 3900);
    const RankSumEstimates test = RankSumTest(x, y, 0.95L);
    QVERIFY(!test.exact);
    QVERIFY(test.hlEstimate && test.hlCiLow && test.hlCiHigh && test.pTwoSided);
    // The differences beyond a shift, counted by merging y + d into x.
    const auto beyond = [&](long double d) {
        uint64_t greater = 0, equal = 0;
        size_t j = 0, e = 0;
        for (const long double a : x) {
            while (j < y.size() && y[j] < a - d)
                ++j;
            e = std::max(e, j);
            while (e < y.size() && y[e] == a - d)
                ++e;
            greater += j;
            equal += e - j;
        }
        return std::pair{greater, equal};
    };
    // Half the differences lie on each side of the estimate.
    const auto [above, at] = beyond(*test.hlEstimate);
    const long double half = 1e10L / 2;
    QVERIFY(above <= half && above + at >= half);
    // Between differences (all multiples of ¼ here) the standardized
    // statistic, with the ties within each sample and the continuity
    // correction, is above z just below the lower limit and at most z just
    // above it; the upper limit mirrors it at −z.
    const auto tieTerm = [](const Values &v) {
        long double term = 0;
        for (size_t i = 0, j = 0; i < v.size(); i = j) {
            while (j < v.size() && v[j] == v[i])
                ++j;
            const auto t = static_cast<long double>(j - i);
            term += t * t * t - t;
        }
        return term;
    };
    const long double sigma =
        std::sqrt(1e10L / 12 * (200001 - (tieTerm(x) + tieTerm(y)) / (200000.0L * 199999)));
    const auto standardized = [&](long double d) {
        const long double centred = static_cast<long double>(beyond(d).first) - half;
        return (centred - (centred > 0 ? 0.5L : -0.5L)) / sigma;
    };
    const long double z = 1.959963984540054L;
    QVERIFY(*test.hlCiLow < *test.hlEstimate && *test.hlEstimate < *test.hlCiHigh);
    QVERIFY(standardized(*test.hlCiLow - 0.1L) > z);
    QVERIFY(standardized(*test.hlCiLow + 0.1L) <= z);
    QVERIFY(standardized(*test.hlCiHigh - 0.1L) > -z);
    QVERIFY(standardized(*test.hlCiHigh + 0.1L) <= -z);
}

void TestRanks::emptyOrTiedSamples()
{
    const RankSumEstimates none = RankSumTest({}, Values{1, 2}, 0.95L);
    QVERIFY(!none.w && !none.pTwoSided && !none.hlEstimate && !none.hlCiLow);
    // All equal: R refuses the interval and leaves p undefined.
    const RankSumEstimates tied = RankSumTest(Values{2, 2, 2}, Values{2, 2}, 0.95L);
    QCOMPARE(*tied.w, 3.0L);
    QCOMPARE(*tied.hlEstimate, 0.0L);
    QVERIFY(!tied.pTwoSided && !tied.hlCiLow && !tied.hlCiHigh);
}

void TestRanks::bayesFactorAsR_data()
{
    QTest::addColumn<int>("index");
    const auto &cases = BayesFactorsFromR();
    for (size_t i = 0; i < cases.size(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("t %1, %2 + %3, r %4")
                                     .arg(cases[i].t)
                                     .arg(cases[i].n1)
                                     .arg(cases[i].n2)
                                     .arg(cases[i].r)))
            << static_cast<int>(i);
}

void TestRanks::bayesFactorAsR()
{
    QFETCH(int, index);
    const BayesFromR &r = BayesFactorsFromR()[static_cast<size_t>(index)];
    const BayesEstimates bayes = JzsBayesFactor(r.t, r.n1, r.n2, r.r);
    compare(bayes.bf10, r.bf10, 1e-7, 0, "BF10");
    compare(bayes.bf01, 1 / r.bf10, 1e-7, 0, "BF01");
}

void TestRanks::bcaAsBootCi()
{
    const BcaFromR &r = BcaCaseFromR();
    const Values x(r.x.begin(), r.x.end()), y(r.y.begin(), r.y.end());
    const Values replicates(r.replicates.begin(), r.replicates.end());
    const Figure a = MeanDifferenceAcceleration(x, y);
    QVERIFY(a);
    const double width = r.high95 - r.low95;
    const BcaLimits at95 = BcaInterval(replicates, r.estimate, *a, 0.95L);
    compare(at95.low, r.low95, 1e-12, width, "low at 0.95");
    compare(at95.high, r.high95, 1e-12, width, "high at 0.95");
    const BcaLimits at90 = BcaInterval(replicates, r.estimate, *a, 0.9L);
    compare(at90.low, r.low90, 1e-12, width, "low at 0.9");
    compare(at90.high, r.high90, 1e-12, width, "high at 0.9");
    // No replicate below the estimate: z₀ is infinite, as boot.ci refuses.
    QVERIFY(!BcaInterval(replicates, -1e9L, *a, 0.95L).low);
}

void TestRanks::bootstrapNearALongRun()
{
    // Our 5000 resamples against boot.ci of R's 200000: for these samples
    // the limits of 5000 move between seeds with standard deviations of
    // 0.9 % (low) and 1.6 % (high) of the interval's width (README); 6 % is
    // about four of the larger.
    const BcaFromR &r = BcaCaseFromR();
    const Values x(r.x.begin(), r.x.end()), y(r.y.begin(), r.y.end());
    const BootstrapEstimates bootstrap = BootstrapMeanDifference(x, y, 0.95L, ResampleSettings{});
    QCOMPARE(bootstrap.replicates.size(), size_t{5000});
    const double width = r.high95Long - r.low95Long;
    compare(bootstrap.ciLow, r.low95Long, 0.06, width, "low");
    compare(bootstrap.ciHigh, r.high95Long, 0.06, width, "high");
}

void TestRanks::resamplingIsReproducibleOnAnyNumberOfThreads()
{
    const Values x = tiedIntegers(3000, 8, 1000), y = tiedIntegers(2000, 9, 900);
    const ResampleSettings settings{2000, 77};
    const BootstrapEstimates all = BootstrapMeanDifference(x, y, 0.95L, settings, 16);
    const BootstrapEstimates one = BootstrapMeanDifference(x, y, 0.95L, settings, 1);
    QVERIFY(all.replicates == one.replicates);
    QCOMPARE(*all.ciLow, *one.ciLow);
    QCOMPARE(*all.ciHigh, *one.ciHigh);
    const BootstrapEstimates other = BootstrapMeanDifference(x, y, 0.95L, {2000, 78});
    QVERIFY(other.replicates != all.replicates);

    QCOMPARE(*PermutationTest(x, y, settings, 1).pTwoSided,
             *PermutationTest(x, y, settings, 16).pTwoSided);
}

void TestRanks::permutationNearTheExactP_data()
{
    QTest::addColumn<Values>("x");
    QTest::addColumn<Values>("y");
    QTest::newRow("apart") << Values{1, 2, 3} << Values{4, 5, 6};
    QTest::newRow("ties, unequal sizes") << Values{1, 1, 2, 3, 5, 5} << Values{2, 3, 3, 4};
    QTest::newRow("sleep") << Values{0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0, 2}
                           << Values{1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};
}

void TestRanks::permutationNearTheExactP()
{
    QFETCH(Values, x);
    QFETCH(Values, y);
    // Every split of the pooled values, by bit masks.
    Values pooled(x);
    pooled.insert(pooled.end(), y.begin(), y.end());
    const size_t total = pooled.size();
    long double sum = 0;
    for (const long double v : pooled)
        sum += v;
    const auto gap = [&](long double sx) {
        return std::fabs(sx / x.size() - (sum - sx) / y.size());
    };
    long double sx = 0;
    for (const long double v : x)
        sx += v;
    const long double observed = gap(sx);
    uint64_t splits = 0, reaching = 0;
    for (uint32_t mask = 0; mask < (1u << total); ++mask) {
        if (static_cast<size_t>(__builtin_popcount(mask)) != x.size())
            continue;
        long double s = 0;
        for (size_t i = 0; i < total; ++i)
            if (mask & (1u << i))
                s += pooled[i];
        ++splits;
        reaching += gap(s) >= observed - 1e-12L;
    }
    const double exact = static_cast<double>(reaching) / static_cast<double>(splits);
    const PermutationEstimates test = PermutationTest(x, y, ResampleSettings{});
    const double sd = std::sqrt(exact * (1 - exact) / 5000);
    QVERIFY2(
        std::fabs(static_cast<double>(*test.pTwoSided) - exact) < 4 * sd + 1.0 / 5000,
        qPrintable(
            QStringLiteral("%1 against %2").arg(static_cast<double>(*test.pTwoSided)).arg(exact)));
}

QTEST_APPLESS_MAIN(TestRanks)
#include "tst_ranks.moc"
