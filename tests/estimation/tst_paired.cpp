/*
 * Checks the paired-sample estimation code: figures computed from two columns of values are
 * compared with reference figures from R, one tolerance per group of figures. Other tests cover
 * the pairing of rows, the selection of the k-th pair value, and the inputs that leave a figure
 * undefined or overflow. Most of the data go through one path: sampleOf puts a filler before the
 * values, PairRows matches the rows, EstimatePaired computes, and flatten lays the result out in
 * the order of keys(). The largest difference per group is kept in the test object across data
 * rows and printed once all tests have run.
 */
#include "estimation/KthOfSortedRows.h"
#include "estimation/PairedEstimates.h"
#include "estimation/SignedRankTest.h"
#include "tests/estimation/PairedFiguresFromR.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

using Values = std::vector<double>;
using Figures = std::vector<std::optional<double>>;
// Qt Test keeps each cell of a data table in a QVariant, so the element types of the columns have
// to be registered before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Figures)

namespace {

// The accuracy asked of each group of figures, as tst_estimates asks it of
// the independent ones; Exact for counts, Uniroot for what wilcox.test's
// uniroot found to about 10^-4 (absolute).
enum Group { Exact, Moments, Statistics, Limits, PValues, NoncentralLimits, Uniroot, GroupCount };
// Indexed by Group, as Tolerances is, so both follow the order of the enum. An entry left out
// would still compile, as a null name or a tolerance of 0.
constexpr std::array<const char *, GroupCount> GroupNames{
    "counts",   "moments and Walsh averages", "t, df, d_z, r, V",     "interval limits",
    "p-values", "noncentral-t limits",        "wilcox.test's uniroot"};
// Relative to the scale that agreesWithR picks for each figure, which is 1 for the Uniroot group.
// The 0 for counts admits equality only.
constexpr std::array<double, GroupCount> Tolerances{0, 1e-11, 1e-11, 1e-9, 1e-8, 1e-7, 2e-4};

// What one position in the list of figures is called and how strictly it is compared.
struct Key
{
    const char *name;
    Group group;
    int partner = -1; // the other limit of an interval, for its size
};

// The figures of PairedFiguresFromR.h, in its order.
constexpr size_t UnirootEstimate = 23;

// Position is what ties a key to its figure, here, in flatten and in R's list. Inserting a figure
// means moving the partner indices after it, and UnirootEstimate too.
const std::vector<Key> &keys()
{
    static const std::vector<Key> k{{"paired.n_pairs", Exact},
                                    {"paired.left_out", Exact},
                                    {"paired.mean_difference", Moments},
                                    {"paired.sd_difference", Moments},
                                    {"paired.se", Moments},
                                    {"paired.t", Statistics},
                                    {"paired.df", Statistics},
                                    {"paired.p_two_sided", PValues},
                                    {"paired.p_less", PValues},
                                    {"paired.p_greater", PValues},
                                    {"paired.ci_low", Limits, 11},
                                    {"paired.ci_high", Limits, 10},
                                    {"paired.cohen_dz", Statistics},
                                    {"paired.cohen_dz_ci_low", NoncentralLimits, 14},
                                    {"paired.cohen_dz_ci_high", NoncentralLimits, 13},
                                    {"paired.correlation", Statistics},
                                    {"wilcoxon.v", Statistics},
                                    {"wilcoxon.p_two_sided", PValues},
                                    {"wilcoxon.exact", Exact},
                                    {"wilcoxon.hl_estimate", Moments},
                                    {"wilcoxon.hl_ci_low", Limits, 21},
                                    {"wilcoxon.hl_ci_high", Limits, 20},
                                    {"wilcoxon.hl_confidence", Statistics},
                                    {"uniroot estimate", Uniroot},
                                    {"uniroot ci_low", Uniroot},
                                    {"uniroot ci_high", Uniroot},
                                    {"the stretch uniroot's estimate may lie on", Exact}};
    return k;
}

// The Hodges-Lehmann estimate and its two limits appear twice, at 19 to 21 and again at 23 to 25,
// because each is held against two R figures of different accuracy. The last place is empty: R's
// list has the length of the stretch there, which is no estimate of ours, and agreesWithR stops
// before it.
std::vector<Figure> flatten(const PairedEstimates &e)
{
    const PairedTestEstimates &p = e.paired;
    const SignedRankEstimates &w = e.signedRank;
    return {static_cast<long double>(p.nPairs),
            static_cast<long double>(p.leftOut),
            p.meanDifference,
            p.sdDifference,
            p.se,
            p.t,
            p.df,
            p.pTwoSided,
            p.pLess,
            p.pGreater,
            p.ciLow,
            p.ciHigh,
            p.cohenDz,
            p.cohenDzCiLow,
            p.cohenDzCiHigh,
            p.correlation,
            w.v,
            w.pTwoSided,
            w.exact ? 1.0L : 0.0L,
            w.hlEstimate,
            w.hlCiLow,
            w.hlCiHigh,
            w.hlConfidence,
            w.hlEstimate,
            w.hlCiLow,
            w.hlCiHigh,
            std::nullopt};
}

// The samples count from 1, so place 0 holds a filler and {4, 5} becomes {0, 4, 5}. The array is
// one longer than the sample, which is why callers pass the number of values separately.
ExtendedArray sampleOf(const Values &values)
{
    ExtendedArray sample{0};
    for (const double v : values)
        sample.push_back(v);
    return sample;
}

// paired-reference.R's scrambled(n, m, mod, offset): the sum of three
// (i·m_j) mod mod_j, plus offset.
Values scrambled(int64_t n, std::array<int64_t, 3> m, std::array<int64_t, 3> mod, int64_t offset)
{
    Values v;
    v.reserve(static_cast<size_t>(n));
    for (int64_t i = 1; i <= n; ++i) {
        // Integer arithmetic throughout: the largest product, 10^6 · 15485863, is about 1.5·10^13
        // and fits 64 bits. For the first X value the remainders are 41, 81 and 74, so the sum is
        // 196.
        int64_t sum = offset;
        for (size_t j = 0; j < 3; ++j)
            sum += i * m[j] % mod[j];
        v.push_back(static_cast<double>(sum));
    }
    return v;
}

// "a million pairs": Y has one more in every twentieth row.
Values millionX()
{
    return scrambled(1000000, {7919, 104729, 15485863}, {101, 103, 107}, 0);
}
Values millionY()
{
    Values y = scrambled(1000000, {15485863, 7907, 104723}, {107, 97, 109}, -1);
    // Index 19 is row 20 counted from 1, then rows 40, 60 and so on.
    for (size_t i = 19; i < y.size(); i += 20)
        y[i] += 1;
    return y;
}

PairedEstimates estimate(const Values &x, const Values &y, long double confidence = 0.95L)
{
    return EstimatePaired(PairRows(sampleOf(x), static_cast<int32_t>(x.size()), sampleOf(y),
                                   static_cast<int32_t>(y.size())),
                          confidence);
}

} // namespace

// The paired estimates against R on the same values: t.test(paired = TRUE),
// cor, pt(ncp =) inverted with uniroot, and wilcox.test(paired = TRUE,
// conf.int = TRUE), from paired-reference.R beside this file.
class tst_paired : public QObject
{
    Q_OBJECT

    std::array<double, GroupCount> worst_{};
    // The data row and figure behind each entry of worst_. It stays empty for a group in which no
    // difference above 0 was met.
    std::array<QByteArray, GroupCount> worstWhere_;

private slots:
    // Qt Test calls the function with the suffix _data first and then runs agreesWithR once per
    // row. Column names and types here must match the QFETCH lines there.
    void agreesWithR_data()
    {
        QTest::addColumn<Values>("x");
        QTest::addColumn<Values>("y");
        QTest::addColumn<long double>("confidence");
        QTest::addColumn<Figures>("expected");
        for (const PairedCaseFromR &c : PairedCasesFromR()) {
            // A case without X values stands for the million pairs, which are generated here
            // instead of being stored with the figures.
            const bool built = c.x.empty();
            QTest::newRow(c.name) << (built ? millionX() : c.x) << (built ? millionY() : c.y)
                                  << c.confidence << Figures(c.figures);
        }
    }

    void agreesWithR()
    {
        QFETCH(Values, x);
        QFETCH(Values, y);
        QFETCH(long double, confidence);
        QFETCH(Figures, expected);

        const PairedEstimates e = estimate(x, y, confidence);
        QCOMPARE(e.confidence, confidence);
        const std::vector<Key> &k = keys();
        const std::vector<Figure> ours = flatten(e);
        // Checked before the loop, which indexes expected, ours and the keys alike.
        QCOMPARE(expected.size(), k.size());
        // Where uniroot may stop anywhere between the two middle Walsh
        // averages, its estimate is only asked to lie there.
        const double stretch = *expected.back();
        for (size_t i = 0; i + 1 < k.size(); ++i) {
            const QByteArray where = QByteArray(QTest::currentDataTag()) + ": " + k[i].name;
            // Both sides must agree on whether a figure is defined at all. One that is empty on
            // both sides passes and is skipped below, before anything is dereferenced.
            QVERIFY2(ours[i].has_value() == expected[i].has_value(), where.constData());
            if (!expected[i])
                continue;
            const double want = *expected[i];
            double scale = std::fabs(want);
            // A limit is measured against the width of its interval, since a limit near 0 would
            // make a relative error meaningless. With limits 1 and 3 the scale is 2, so 1e-9
            // allows 2e-9. R's list must therefore hold both limits or neither.
            if (k[i].partner >= 0)
                scale = std::fabs(want - *expected[static_cast<size_t>(k[i].partner)]);
            // Falls back to the absolute difference where R's figure is 0 or the interval has no
            // width, which would otherwise divide by 0.
            if (scale == 0 || k[i].group == Uniroot)
                scale = 1;
            // Subtracted in extended precision and only then narrowed, so that rounding our figure
            // to double first does not add to the difference.
            double difference =
                static_cast<double>(std::fabs(*ours[i] - static_cast<long double>(want))) / scale;
            // Half the stretch is forgiven before the tolerance applies. With a stretch of 0.5, a
            // difference of 0.25 counts as 0 and one of 0.2501 as 0.0001, still within 2e-4. The
            // units agree because the scale of this group is 1.
            if (i == UnirootEstimate)
                difference = std::max(0.0, difference - stretch / 2);
            const Group group = k[i].group;
            // Recorded before the check below, which leaves the function on failure, so the
            // closing summary includes a difference that failed.
            if (difference > worst_[group]) {
                worst_[group] = difference;
                worstWhere_[group] = where;
            }
            QVERIFY2(difference <= Tolerances[group],
                     (where + ": " + QByteArray::number(static_cast<double>(*ours[i]), 'g', 17) +
                      " against R's " + QByteArray::number(want, 'g', 17))
                         .constData());
        }
    }

    // Row i with row i; a row with one side only, at the end of the shorter
    // sample or a missing value (NaN) in it, is left out and counted.
    void pairingRule_data()
    {
        const double missing = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<Values>("x");
        QTest::addColumn<Values>("y");
        QTest::addColumn<Values>("keptX");
        QTest::addColumn<Values>("keptY");
        QTest::addColumn<int>("leftOut");
        QTest::newRow("equal lengths")
            << Values{1, 2, 3} << Values{4, 5, 6} << Values{1, 2, 3} << Values{4, 5, 6} << 0;
        // Rows 3 and 4 have an X only, hence 2 left out.
        QTest::newRow("Y shorter")
            << Values{1, 2, 3, 7} << Values{4, 5} << Values{1, 2} << Values{4, 5} << 2;
        QTest::newRow("X shorter") << Values{1} << Values{4, 5, 6} << Values{1} << Values{4} << 2;
        QTest::newRow("a missing value on each side")
            << Values{1, missing, 3, 8} << Values{4, 5, missing, 9} << Values{1, 8} << Values{4, 9}
            << 2;
        // A row with neither side is dropped without being counted, unlike a row that has one of
        // them.
        QTest::newRow("a row missing on both sides")
            << Values{1, missing, 3} << Values{4, missing, 6} << Values{1, 3} << Values{4, 6} << 0;
        QTest::newRow("one side empty") << Values{} << Values{4, 5} << Values{} << Values{} << 2;
    }

    void pairingRule()
    {
        QFETCH(Values, x);
        QFETCH(Values, y);
        QFETCH(Values, keptX);
        QFETCH(Values, keptY);
        QFETCH(int, leftOut);
        const PairedValues pairs = PairRows(sampleOf(x), static_cast<int32_t>(x.size()),
                                            sampleOf(y), static_cast<int32_t>(y.size()));
        QCOMPARE(pairs.n, static_cast<int32_t>(keptX.size()));
        QCOMPARE(pairs.leftOut, leftOut);
        // Compared with the filler included, so the kept rows must be closed up from place 1 in
        // their old order.
        QCOMPARE(pairs.x, sampleOf(keptX));
        QCOMPARE(pairs.y, sampleOf(keptY));
    }

    // The k-th of the never-stored pair values against the stored values
    // sorted, for every k, on sets with ties and without.
    void kthOfSortedRows_data()
    {
        QTest::addColumn<bool>("walsh");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("levels"); // 0: continuous values
        QTest::newRow("Walsh averages, no ties") << true << 300 << 0;
        QTest::newRow("Walsh averages, many ties") << true << 400 << 7;
        QTest::newRow("Walsh averages, one value") << true << 200 << 1;
        QTest::newRow("x − y, no ties") << false << 250 << 0;
        QTest::newRow("x − y, many ties") << false << 300 << 5;
    }

    void kthOfSortedRows()
    {
        QFETCH(bool, walsh);
        QFETCH(int, rows);
        QFETCH(int, levels);
        // The seed comes from the data row, so each row draws the same values on every run,
        // whichever other rows are run.
        std::mt19937_64 random(static_cast<uint64_t>(rows * 31 + levels));
        auto draw = [&] {
            std::vector<long double> v(static_cast<size_t>(rows));
            for (long double &x : v)
                x = levels == 0 ? std::normal_distribution<double>(0, 10)(random)
                                : static_cast<double>(random() % static_cast<uint64_t>(levels));
            std::sort(v.begin(), v.end());
            return v;
        };
        const std::vector<long double> a = draw();
        std::vector<long double> b = walsh ? a : draw();
        // Each row of pair values must ascend with j. For x = 5 and y = 1, 2, 3, the reversed y
        // gives 2, 3, 4.
        if (!walsh)
            std::reverse(b.begin(), b.end()); // y from the largest down
        const size_t n = a.size();
        std::vector<size_t> first(n, 0);
        // Row i starts at column i, so a pair counts once and each value is also paired with
        // itself: 300 values give 300 · 301 / 2 = 45150 averages.
        if (walsh)
            std::iota(first.begin(), first.end(), size_t{0});
        auto value = [&](size_t i, size_t j) { return walsh ? (a[i] + a[j]) / 2 : a[i] - b[j]; };

        std::vector<long double> all;
        for (size_t i = 0; i < n; ++i)
            for (size_t j = first[i]; j < n; ++j)
                all.push_back(value(i, j));
        std::sort(all.begin(), all.end());
        // Steps through k to limit the run to about 500 selections. With 45150 values the step is
        // 91, so k is 1, 92, 183 and so on; k counts from 1, hence the index k − 1.
        for (uint64_t k = 1; k <= all.size(); k += 1 + all.size() / 500) {
            const long double found = KthOfSortedRows(n, first, value, k);
            // Exact equality is fair here, as the stored values come from the same value function
            // as the selected one.
            QVERIFY2(found == all[k - 1], QByteArray::number(static_cast<qulonglong>(k)));
        }
        // The steps above can pass over the last k, so the largest value is asked for on its own.
        QCOMPARE(KthOfSortedRows(n, first, value, all.size()), all.back());
    }

    // What the data leave undefined is empty, never a NaN.
    void undefinedFiguresAreEmpty()
    {
        const PairedEstimates none = estimate({}, {});
        QCOMPARE(none.paired.nPairs, 0);
        QVERIFY(!none.paired.meanDifference && !none.paired.t && !none.paired.correlation);
        // V is a sum of ranks, so with no differences it is 0 and defined, while p and the
        // estimate are not.
        QCOMPARE(*none.signedRank.v, 0.0L);
        QVERIFY(!none.signedRank.pTwoSided && !none.signedRank.hlEstimate);

        // Row 2 has no X and is left out. The one pair gives a mean difference of 3 − 1 = 2, but a
        // standard deviation needs two.
        const PairedEstimates one = estimate({3}, {1, 2});
        QCOMPARE(one.paired.leftOut, 1);
        QCOMPARE(*one.paired.meanDifference, 2.0L);
        QVERIFY(!one.paired.sdDifference && !one.paired.t && !one.paired.cohenDz);

        // Differences all 2: no spread, so no t and no d_z; all tied for
        // the signed ranks, whose interval R leaves out (midrange 2).
        const PairedEstimates same = estimate({3, 4, 5}, {1, 2, 3});
        QCOMPARE(*same.paired.sdDifference, 0.0L);
        QVERIFY(!same.paired.t && !same.paired.ciLow && !same.paired.cohenDz);
        QCOMPARE(*same.paired.correlation, 1.0L);
        // Three equal differences share the ranks 1, 2 and 3 at 2 each, and all are positive: V =
        // 3 · 2 = 6.
        QCOMPARE(*same.signedRank.v, 6.0L);
        QVERIFY(!same.signedRank.exact && same.signedRank.pTwoSided);
        QCOMPARE(*same.signedRank.hlEstimate, 2.0L);
        QVERIFY(!same.signedRank.hlCiLow && !same.signedRank.hlCiHigh);

        // Differences of 0 carry no sign and drop out of the signed ranks, which leaves the same
        // state there as no data. The spread is 0 as well, so t and d_z stay empty.
        const PairedEstimates zeros = estimate({1, 2, 3}, {1, 2, 3});
        QCOMPARE(*zeros.signedRank.v, 0.0L);
        QVERIFY(!zeros.signedRank.pTwoSided && !zeros.signedRank.hlEstimate);
        QVERIFY(!zeros.paired.t && !zeros.paired.cohenDz);
    }

    // Differences a double cannot hold (X − Y overflows, or both sides do)
    // leave the signed ranks empty; the paired t, in extended precision,
    // stays.
    void differencesBeyondADouble_data()
    {
        constexpr double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<Values>("x");
        QTest::addColumn<Values>("y");
        QTest::addColumn<Values>("differences"); // as doubles
        // 1.7e308 + 1.7e308 = 3.4e308 is past the largest double, about 1.8e308, so the first
        // difference becomes infinite.
        QTest::newRow("one") << Values{1.7e308, 1, 2} << Values{-1.7e308, 2, 4}
                             << Values{inf, -1, -2};
        QTest::newRow("all, one sign")
            << Values{1.7e308, 1.6e308, 1.5e308} << Values{-1.7e308, -1.6e308, -1.5e308}
            << Values{inf, inf, inf};
        // Infinity minus infinity is NaN. Empty X and Y mark a row that tests SignedRankTest
        // alone.
        QTest::newRow("of two infinities")
            << Values{} << Values{} << Values{std::numeric_limits<double>::quiet_NaN(), 3, inf};
    }

    void differencesBeyondADouble()
    {
        QFETCH(Values, x);
        QFETCH(Values, y);
        QFETCH(Values, differences);
        const auto empty = [](const SignedRankEstimates &ranks) {
            return !ranks.v && !ranks.pTwoSided && !ranks.hlEstimate && !ranks.hlCiLow &&
                   !ranks.hlCiHigh && !ranks.hlConfidence;
        };
        QVERIFY(empty(SignedRankTest(differences, 0.95L)));
        if (x.empty())
            return;
        const PairedEstimates estimates = estimate(x, y);
        QVERIFY(empty(estimates.signedRank));
        QVERIFY(estimates.paired.meanDifference);
        // For the row where all overflow, the mean is about 3.2e308: finite as an extended value,
        // infinite if it were narrowed to double first.
        QVERIFY(std::isfinite(*estimates.paired.meanDifference));
    }

    // Pearson's r where the sums of squares leave the extended range, or
    // only their product does; by hand: two pairs give ±1.
    void correlationOfHugeValues_data()
    {
        QTest::addColumn<long double>("scaleX");
        QTest::addColumn<long double>("scaleY");
        QTest::addColumn<bool>("defined");
        // The squares reach about 1e8000, past the extended range that ends near 1e4932, so r is
        // left empty.
        QTest::newRow("squares overflow") << 1e4000L << 1.0L << false;
        // Each sum of squares is near 1e2600 and fits, but their product near 1e5200 does not. r
        // is still expected, so it cannot depend on forming that product.
        QTest::newRow("their product overflows") << 1e1300L << 1e1300L << true;
    }

    void correlationOfHugeValues()
    {
        QFETCH(long double, scaleX);
        QFETCH(long double, scaleY);
        QFETCH(bool, defined);
        // Filled by hand, without PairRows, so the filler at place 0 and the count n have to be
        // set to match.
        PairedValues pairs;
        pairs.x = ExtendedArray{0, scaleX, 2 * scaleX, 4 * scaleX};
        pairs.y = ExtendedArray{0, 3 * scaleY, 2 * scaleY, 1 * scaleY};
        pairs.n = 3;
        const Figure r = EstimatePaired(pairs, 0.95L).paired.correlation;
        QCOMPARE(r.has_value(), defined);
        // The means are 7/3 and 2, so the sum of products is −4/3 + 0 − 5/3 = −3. The scales
        // cancel, which is why the huge values give the same r.
        if (defined) // x 1 2 4, y 3 2 1: r = −3/√(14/3 · 2)
            QVERIFY(std::fabs(*r - -0.981980506061965715697L) < 1e-15L);
    }

    // Qt Test recognises this name and calls it once, after the last test function, when worst_
    // holds the maxima over all data rows.
    void cleanupTestCase()
    {
        for (size_t g = 0; g < GroupCount; ++g)
            qInfo("largest difference from R, %s: %.3g (%s)", GroupNames[g], worst_[g],
                  worstWhere_[g].constData());
    }
};

// Runs the tests under a QCoreApplication, with no need of a display.
QTEST_GUILESS_MAIN(tst_paired)
#include "tst_paired.moc"
