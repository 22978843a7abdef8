/*
 * Checks Estimate() in two ways: figure by figure against values computed by R, and on hand-made
 * samples whose results follow from a formula or must be empty. For R's cases, keys() gives each
 * place a name and a tolerance group, flatten() lays out an Estimates in the same order, and
 * agreesWithR() compares the two lists place by place, so both functions and the stored figures
 * have to keep one order. The largest difference of each group gathers in the test object across
 * the data rows and is printed after the last test. Samples passed to Estimate() start with a 0
 * that their count leaves out.
 */
#include "estimation/EffectSizes.h"
#include "estimation/Estimate.h"
#include "tests/estimation/FiguresFromR.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

using Values = std::vector<double>;
using Figures = std::vector<std::optional<double>>;
// QTest can carry a type in a data column only if the meta-type system knows it; the two vector
// types are made known here for addColumn and QFETCH.
Q_DECLARE_METATYPE(Values)
Q_DECLARE_METATYPE(Figures)

namespace {

// The accuracy asked of each group of figures, relative to R's value (to the
// interval's size for interval limits).
enum Group { Moments, Statistics, Limits, PValues, NoncentralLimits, ShapiroWilk, GroupCount };
// Indexed by Group, as is Tolerances below. A group added to the enum without an entry here would
// get a null name, and without one there a tolerance of 0, which only an exact match meets.
constexpr std::array<const char *, GroupCount> GroupNames{
    "moments and quartiles", "t, df, F, Levene W, d, g",
    "interval limits",       "p-values",
    "noncentral-t limits",   "Shapiro-Wilk"};
constexpr std::array<double, GroupCount> Tolerances{1e-11, 1e-11, 1e-9, 1e-8, 1e-7, 1e-6};

// The figures in the order of the JSON form, named "section.key"; an
// interval's limits name each other (by their place in the section), for
// the interval's size.
struct Key
{
    // The key alone in the lists of keys(), "section.key" once add() has put the section before
    // it.
    QByteArray name;
    Group group;
    // -1 for a figure that is not an interval limit. Otherwise the other limit's place, counted
    // from the section's start in the lists and from the start of the whole vector once add() has
    // shifted it.
    int partner = -1;
};

// Builds the 58 keys: 11 for each sample, 9 for each t test, 6 for the effect sizes and 12 for the
// checks. A figure added here needs its counterpart at the same place in flatten() and in R's
// figures.
std::vector<Key> keys()
{
    std::vector<Key> k;
    auto add = [&k](const char *section, std::initializer_list<Key> members) {
        const int at = static_cast<int>(k.size());
        for (Key key : members) {
            // The brackets make '.' join the QByteArray first; section + '.' alone would move the
            // pointer instead of joining text.
            key.name = section + ('.' + key.name);
            // For example, "student" starts at 22, so its ci_low, at place 29, turns partner 8
            // into 30, where ci_high stands.
            if (key.partner >= 0)
                key.partner += at;
            k.push_back(key);
        }
    };
    for (const char *sample : {"x", "y"})
        add(sample, {{"mean", Moments},
                     {"variance", Moments},
                     {"sd", Moments},
                     {"se", Moments},
                     {"ci_low", Limits, 5},
                     {"ci_high", Limits, 4},
                     {"min", Moments},
                     {"q1", Moments},
                     {"median", Moments},
                     {"q3", Moments},
                     {"max", Moments}});
    for (const char *test : {"student", "welch"})
        add(test, {{"t", Statistics},
                   {"df", Statistics},
                   {"p_two_sided", PValues},
                   {"p_less", PValues},
                   {"p_greater", PValues},
                   {"difference", Moments},
                   {"se", Moments},
                   {"ci_low", Limits, 8},
                   {"ci_high", Limits, 7}});
    add("effect", {{"cohen_d", Statistics},
                   {"cohen_d_ci_low", NoncentralLimits, 2},
                   {"cohen_d_ci_high", NoncentralLimits, 1},
                   {"hedges_g", Statistics},
                   {"hedges_g_ci_low", NoncentralLimits, 5},
                   {"hedges_g_ci_high", NoncentralLimits, 4}});
    add("checks", {{"f", Statistics},
                   {"f_df1", Statistics},
                   {"f_df2", Statistics},
                   {"f_p", PValues},
                   {"levene_w", Statistics},
                   {"levene_p", PValues},
                   {"brown_forsythe_w", Statistics},
                   {"brown_forsythe_p", PValues},
                   {"shapiro_x_w", ShapiroWilk},
                   {"shapiro_x_p", ShapiroWilk},
                   {"shapiro_y_w", ShapiroWilk},
                   {"shapiro_y_p", ShapiroWilk}});
    return k;
}

// Follows the order of keys(). The caller compares only the lengths, so two members swapped here
// show up as wrong values under each other's names, or not at all where the values agree.
std::vector<Figure> flatten(const Estimates &e)
{
    std::vector<Figure> f;
    for (const SampleEstimates *s : {&e.x, &e.y})
        f.insert(f.end(), {s->mean, s->variance, s->sd, s->se, s->ciLow, s->ciHigh, s->min, s->q1,
                           s->median, s->q3, s->max});
    for (const TestEstimates *t : {&e.student, &e.welch})
        f.insert(f.end(), {t->t, t->df, t->pTwoSided, t->pLess, t->pGreater, t->difference, t->se,
                           t->ciLow, t->ciHigh});
    const EffectEstimates &d = e.effect;
    f.insert(f.end(),
             {d.cohenD, d.cohenDCiLow, d.cohenDCiHigh, d.hedgesG, d.hedgesGCiLow, d.hedgesGCiHigh});
    const CheckEstimates &c = e.checks;
    f.insert(f.end(), {c.f, c.fDf1, c.fDf2, c.fP, c.leveneW, c.leveneP, c.brownForsytheW,
                       c.brownForsytheP, c.shapiroXW, c.shapiroXP, c.shapiroYW, c.shapiroYP});
    return f;
}

// Puts the values at 1 … n behind a leading 0. The array is thus one longer than the sample, and
// callers pass the count from the original values, not from the array's size.
ExtendedArray sampleOf(const Values &values)
{
    ExtendedArray sample{0};
    for (const double v : values)
        sample.push_back(v);
    return sample;
}

// The integers of reference.R's "over 5000 values", the case of
// FiguresFromR.h without values: each a sum of three scrambled uniforms.
Values scrambled(int64_t n, std::array<int64_t, 3> multipliers, std::array<int64_t, 3> moduli,
                 int64_t offset)
{
    Values v;
    for (int64_t i = 1; i <= n; ++i) {
        int64_t sum = offset;
        // Multiplies before taking the remainder: for largeX, i = 1 gives 41 + 19 + 83 = 143. The
        // products reach about 7.7·10^10, so 32-bit integers would overflow.
        for (size_t j = 0; j < 3; ++j)
            sum += i * multipliers[j] % moduli[j];
        v.push_back(static_cast<double>(sum));
    }
    return v;
}
// 5001 values, one more than R's shapiro.test accepts; largeY has exactly the 5000 it still takes.
Values largeX()
{
    return scrambled(5001, {7919, 15485863, 104729}, {101, 103, 107}, 0);
}
Values largeY()
{
    return scrambled(5000, {7919, 104729, 15485863}, {103, 101, 109}, 1);
}

} // namespace

// The estimates against R on the same values: R's t.test, var.test,
// shapiro.test, quantile(type = 7), and pt(ncp =) inverted with uniroot.
// The expected figures were computed once by reference.R beside this file,
// into FiguresFromR.h.
class tst_estimates : public QObject
{
    Q_OBJECT

    std::array<double, GroupCount> worst_{};
    // The case and key at which worst_ was reached; stays empty for a group that never differed
    // from R.
    std::array<QByteArray, GroupCount> worstWhere_;

private slots:
    void agreesWithR_data()
    {
        QTest::addColumn<Values>("x");
        QTest::addColumn<Values>("y");
        QTest::addColumn<long double>("confidence");
        QTest::addColumn<Figures>("expected");

        for (const CaseFromR &c : CasesFromR()) {
            // An empty x marks the case whose values are built here, and then y is built too,
            // whatever the case holds.
            const bool built = c.x.empty();
            QTest::newRow(c.name) << (built ? largeX() : Values(c.x))
                                  << (built ? largeY() : Values(c.y)) << c.confidence
                                  << Figures(c.figures);
        }
    }

    void agreesWithR()
    {
        QFETCH(Values, x);
        QFETCH(Values, y);
        QFETCH(long double, confidence);
        QFETCH(Figures, expected);

        const Estimates e = Estimate(sampleOf(x), static_cast<int32_t>(x.size()), sampleOf(y),
                                     static_cast<int32_t>(y.size()), confidence);
        // The counts must come back without the leading 0 of the arrays.
        QCOMPARE(e.x.n, static_cast<int32_t>(x.size()));
        QCOMPARE(e.y.n, static_cast<int32_t>(y.size()));
        QCOMPARE(e.confidence, confidence);

        const std::vector<Key> k = keys();
        const std::vector<Figure> ours = flatten(e);
        // Both lengths are checked before the loop, which indexes all three lists by the same i.
        QCOMPARE(expected.size(), k.size());
        QCOMPARE(ours.size(), k.size());
        for (size_t i = 0; i < k.size(); ++i) {
            const QByteArray where = QTest::currentDataTag() + (": " + k[i].name);
            // A figure R leaves undefined must be empty here as well, and one it gives must be
            // present; past this line either both are there or neither is.
            QVERIFY2(ours[i].has_value() == expected[i].has_value(), where.constData());
            if (!expected[i])
                continue;
            const double want = *expected[i];
            double scale = std::fabs(want);
            // A limit close to 0 would make a plain relative difference huge. Limits of 0.001 and
            // 2.001 are both measured against 2, so 1e-9 allows each to be off by 2e-9. R's
            // figures must hold both limits whenever they hold one.
            if (k[i].partner >= 0)
                scale = std::fabs(want - *expected[static_cast<size_t>(k[i].partner)]);
            // An expected 0, or an interval of no width, is compared by absolute difference, which
            // avoids dividing by 0.
            if (scale == 0)
                scale = 1;
            // Subtracted in long double and narrowed afterwards, so that rounding our figure to
            // double does not add to the difference.
            const double difference =
                static_cast<double>(std::fabs(*ours[i] - static_cast<long double>(want))) / scale;
            const Group group = k[i].group;
            // Recorded before the check below, so a figure that fails still appears in the closing
            // summary.
            if (difference > worst_[group]) {
                worst_[group] = difference;
                worstWhere_[group] = where;
            }
            // A NaN compares false and so fails here, though it never enters worst_.
            QVERIFY2(difference <= Tolerances[group],
                     (where + ": " + QByteArray::number(static_cast<double>(*ours[i]), 'g', 17) +
                      " against R's " + QByteArray::number(want, 'g', 17))
                         .constData());
        }
    }

    void shapiroWilkIgnoresACommonOffset_data()
    {
        QTest::addColumn<double>("offset");
        QTest::newRow("none") << 0.0;
        QTest::newRow("1e15") << 1e15;
        QTest::newRow("-1e15") << -1e15;
        QTest::newRow("1e17") << 1e17;
    }

    // W and p depend on the spacing of the values alone: offset + 1 … 4
    // give R's shapiro.test(1:4), W 0.992912006800619, p 0.9718770576209.
    void shapiroWilkIgnoresACommonOffset()
    {
        QFETCH(double, offset);
        // The sum has to be made in long double: at 1e17 neighbouring doubles are 16 apart, and 1
        // … 4 added to it would all vanish.
        const long double base = offset;
        ExtendedArray values{0};
        for (const long double v : {1.0L, 2.0L, 3.0L, 4.0L})
            values.push_back(base + v);
        const Estimates e = Estimate(values, 4, values, 4);
        QVERIFY(e.checks.shapiroXW && e.checks.shapiroXP);
        QVERIFY2(std::fabs(*e.checks.shapiroXW / 0.992912006800619L - 1) < 1e-12L,
                 QByteArray::number(double(*e.checks.shapiroXW), 'g', 17).constData());
        QVERIFY2(std::fabs(*e.checks.shapiroXP / 0.9718770576209L - 1) < 1e-12L,
                 QByteArray::number(double(*e.checks.shapiroXP), 'g', 17).constData());
    }

    // Many blocks of sums and a selection far from sorted: 1 … N shuffled
    // has mean (N + 1)/2, variance N(N + 1)/12 and type-7 quantiles 1 + (N − 1)p.
    void manyValuesInAnyOrder()
    {
        // N − 1 divides by 4, so the quartiles fall on whole values, 75001, 150001 and 225001, and
        // can be compared exactly.
        constexpr int32_t n = 300001;
        std::vector<double> order(n);
        std::iota(order.begin(), order.end(), 1.0);
        std::shuffle(order.begin(), order.end(), std::mt19937(20240229));
        const ExtendedArray values = sampleOf(order);
        const Estimates e = Estimate(values, n, values, n);
        const long double count = n;
        QCOMPARE(*e.x.mean, (count + 1) / 2);
        QVERIFY(std::fabs(*e.x.variance / (count * (count + 1) / 12) - 1) < 1e-15L);
        QCOMPARE(*e.x.min, 1.0L);
        QCOMPARE(*e.x.max, count);
        QCOMPARE(*e.x.q1, 1 + (count - 1) / 4);
        QCOMPARE(*e.x.median, 1 + (count - 1) / 2);
        QCOMPARE(*e.x.q3, 1 + 3 * (count - 1) / 4);
        // X and Y are the same sample, so the means' difference is exactly 0 and the variances'
        // ratio exactly 1.
        QCOMPARE(*e.student.t, 0.0L);
        QCOMPARE(*e.checks.f, 1.0L);
        // No Shapiro-Wilk figure is given for a sample this large.
        QVERIFY(!e.checks.shapiroXW);
    }

    // Ties fill the brackets of a large sample with equal values.
    void manyTiedValues()
    {
        constexpr int32_t n = 200001; // 66667 each of 0, 1, 2
        ExtendedArray values{0};
        for (int32_t i = 0; i < n; ++i)
            values.push_back(i % 3);
        const Estimates e = Estimate(values, n, values, n);
        // In sorted order the quartiles are values 50001, 100001 and 150001, each well inside its
        // run of 66667 equal ones.
        QCOMPARE(*e.x.q1, 0.0L);
        QCOMPARE(*e.x.median, 1.0L);
        QCOMPARE(*e.x.q3, 2.0L);
        QVERIFY(*e.checks.brownForsytheW < 1e-15L); // the same spread, up to rounding
    }

    // What the report fails on gives empty figures here, never a NaN.
    void undefinedFiguresAreEmpty_data()
    {
        QTest::addColumn<Values>("x");
        QTest::addColumn<Values>("y");
        // Labels for the comparisons in the test, not member names: "x.extremes" stands for X's
        // median and "y.extremes" for Y's maximum. A figure that is present without its label
        // fails the row just as a missing one does.
        QTest::addColumn<QByteArrayList>("defined");

        QTest::newRow("no values") << Values{} << Values{} << QByteArrayList{};
        QTest::newRow("one value each")
            << Values{1} << Values{2}
            << QByteArrayList{"x.mean", "x.extremes", "y.mean", "y.extremes", "difference"};
        // Equal values have a variance, 0, and Student's df comes from the counts alone, 2 + 2 − 2
        // = 2. Welch's df divides by the variances and is empty.
        QTest::newRow("no spread")
            << Values{1, 1} << Values{2, 2}
            << QByteArrayList{"x.mean",     "x.extremes", "y.mean",     "y.extremes",
                              "difference", "x.variance", "y.variance", "student.df"};
    }

    void undefinedFiguresAreEmpty()
    {
        QFETCH(Values, x);
        QFETCH(Values, y);
        QFETCH(QByteArrayList, defined);
        const Estimates e = Estimate(sampleOf(x), static_cast<int32_t>(x.size()), sampleOf(y),
                                     static_cast<int32_t>(y.size()));
        QCOMPARE(e.x.mean.has_value(), defined.contains("x.mean"));
        QCOMPARE(e.x.median.has_value(), defined.contains("x.extremes"));
        QCOMPARE(e.y.max.has_value(), defined.contains("y.extremes"));
        QCOMPARE(e.x.variance.has_value(), defined.contains("x.variance"));
        QCOMPARE(e.y.variance.has_value(), defined.contains("y.variance"));
        QCOMPARE(e.student.difference.has_value(), defined.contains("difference"));
        QCOMPARE(e.student.df.has_value(), defined.contains("student.df"));
        // Expected empty in all three rows, hence no labels: each of these needs a spread that the
        // samples lack.
        QVERIFY(!e.student.t && !e.student.pTwoSided && !e.student.ciLow);
        QVERIFY(!e.welch.t && !e.welch.df && !e.welch.ciHigh);
        QVERIFY(!e.effect.cohenD && !e.effect.hedgesGCiLow);
        QVERIFY(!e.checks.f && !e.checks.leveneW && !e.checks.brownForsytheP);
        QVERIFY(!e.checks.shapiroXW && !e.checks.shapiroYP);
    }

    // A t beyond 10^4 gives d but no interval for it, rather than a wait
    // for Boost.Math's noncentral sum or its failure past δ 6.5·10^4.
    void noIntervalOfDBeyondTenThousandT()
    {
        // Means 1 apart with a standard deviation of 1e-6 give t ≈ 1 / (1e-6 · √(2/3)) ≈ 1.2·10^6,
        // far past the bound. The first 0 is the uncounted place.
        const ExtendedArray x{0, 1, 1.000001L, 1.000002L};
        const ExtendedArray y{0, 0, 0.000001L, 0.000002L};
        const Estimates e = Estimate(x, 3, y, 3);
        QVERIFY(*e.student.t > 1e4L);
        QVERIFY(e.effect.cohenD && e.effect.hedgesG);
        QVERIFY(!e.effect.cohenDCiLow && !e.effect.cohenDCiHigh && !e.effect.hedgesGCiLow);
        // Only the intervals of d and g are given up; the t test itself stays complete.
        QVERIFY(e.student.ciLow && e.student.pTwoSided);
    }

    // Values whose squares leave the extended range: the report stops with
    // an overflow; here the figures that need the squares are empty.
    void valuesBeyondTheSquaresRange()
    {
        // The deviations of 5e2999 square to about 10^5999, past the extended maximum near
        // 10^4932, while the sum for the mean, 3e3000, still fits.
        const ExtendedArray x{0, 1e3000L, 2e3000L};
        const ExtendedArray y{0, 1, 2};
        const Estimates e = Estimate(x, 2, y, 2);
        QCOMPARE(*e.x.mean, 1.5e3000L);
        QCOMPARE(*e.x.max, 2e3000L);
        QVERIFY(!e.x.variance);
        QVERIFY(!e.student.t && !e.welch.t && !e.checks.f);
        // Y is ordinary and keeps its variance: X's overflow empties only the figures that depend
        // on X.
        QCOMPARE(*e.y.variance, 0.5L);
    }

    // A root search stopped before it converged gives no limit, rather than
    // the middle of its last bracket; a failing Boost.Math argument none either.
    void unconvergedSearchGivesNoLimit_data()
    {
        QTest::addColumn<long double>("t");
        QTest::addColumn<long double>("df");
        QTest::addColumn<long double>("p");
        // The chance of a t up to the observed one falls as the noncentrality grows, so the high
        // p, 0.975, belongs to the lower limit and 0.025 to the upper.
        QTest::newRow("d's lower limit at t 2, df 10") << 2.0L << 10.0L << 0.975L;
        QTest::newRow("d's upper limit at t -1.549, df 4") << -1.549L << 4.0L << 0.025L;
    }
    void unconvergedSearchGivesNoLimit()
    {
        QFETCH(long double, t);
        QFETCH(long double, df);
        QFETCH(long double, p);
        // Shows first that the search succeeds for these arguments, so the empty result below is
        // due to the 3 alone.
        QVERIFY(NoncentralityAt(t, df, p).has_value());
        QVERIFY(!NoncentralityAt(t, df, p, 3).has_value());
        // 1.5 is no probability, so no noncentrality can answer to it.
        QVERIFY(!NoncentralityAt(t, df, 1.5L).has_value());
    }

    // QTest calls this once, after the last test function. The figures cover just the rows that
    // ran, and show how much room each tolerance leaves.
    void cleanupTestCase()
    {
        for (size_t g = 0; g < GroupCount; ++g)
            qInfo("largest relative difference from R, %s: %.3g (%s)", GroupNames[g], worst_[g],
                  worstWhere_[g].constData());
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_estimates)
#include "tst_estimates.moc"
