/*
 * Checks the calculations behind the report: sums, means, sums of squares and deviations for two
 * samples, then the pooled standard error, t and degrees of freedom. The basic results feed the
 * variance functions and the pooled step, so the order in which they run decides which failure is
 * seen first. One helper runs the steps in that order and stops at the first failure, and a table
 * gives the step and failure expected for each pair of samples. The other tests compare a worked
 * example and the effect of exchanging the samples.
 */
#include "analysis/Statistics.h"

#include "AnalysisTesting.h"

#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Index 0 of a sample is unused, so an empty sample has size 1 and count 0. A vector without even
// that entry would give -1.
int32_t countOf(const SampleValues &values)
{
    return static_cast<int32_t>(values.size()) - 1;
}

// Runs the groups in report order and names the step that failed first:
// "A", one of the group B lines, "C", or "none".
QByteArray failingStep(const SampleValues &x, const SampleValues &y, QByteArray &failure)
{
    const int32_t nx = countOf(x);
    const int32_t ny = countOf(y);
    // Shared by the steps below through reference captures. Step A must come first: it fills this
    // in, and if it fails the loop ends before another step reads it.
    BasicStatistics basic;
    const struct
    {
        const char *name;
        std::function<void()> run;
    } steps[] = {
        {"A", [&] { basic = ComputeBasic(x, nx, y, ny); }},
        {"var_x", [&] { Variance(basic.ssX, nx); }},
        {"uvar_x", [&] { UnbiasedVariance(basic.ssX, nx); }},
        {"usd_x", [&] { UnbiasedSd(basic.ssX, nx); }},
        {"var_y", [&] { Variance(basic.ssY, ny); }},
        {"uvar_y", [&] { UnbiasedVariance(basic.ssY, ny); }},
        {"usd_y", [&] { UnbiasedSd(basic.ssY, ny); }},
        {"C", [&] { ComputePooled(basic, nx, ny); }},
    };
    // When no step fails, the last pass leaves "none" in the output parameter as well.
    for (const auto &step : steps) {
        failure = FailureOf(step.run);
        if (failure != "none")
            return step.name;
    }
    return "none";
}

} // namespace

class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void example();
    void swappingSamplesFlipsOnlyTheSign();
    void failures_data();
    void failures();
};

void TestStatistics::example()
{
    const SampleValues x = Sample({1, 2, 3});
    const SampleValues y = Sample({2, 4, 6});
    const BasicStatistics basic = ComputeBasic(x, 3, y, 3);

    QCOMPARE(basic.sumX, Extended(6));
    QCOMPARE(basic.meanX, Extended(2));
    // Deviations -1, 0 and 1 give 1 + 0 + 1 = 2; for Y they are -2, 0 and 2, which gives 8.
    QCOMPARE(basic.ssX, Extended(2));
    // The plain sd and variance divide by n = 3, the unbiased ones further down by n - 1 = 2.
    QCOMPARE(basic.sdX, std::sqrt(2.0L / 3.0L));
    QCOMPARE(Variance(basic.ssX, 3), 2.0L / 3.0L);
    QCOMPARE(UnbiasedVariance(basic.ssX, 3), Extended(1));
    QCOMPARE(UnbiasedSd(basic.ssX, 3), Extended(1));

    QCOMPARE(basic.sumY, Extended(12));
    QCOMPARE(basic.meanY, Extended(4));
    QCOMPARE(basic.ssY, Extended(8));
    QCOMPARE(basic.sdY, std::sqrt(8.0L / 3.0L));
    QCOMPARE(Variance(basic.ssY, 3), 8.0L / 3.0L);
    QCOMPARE(UnbiasedVariance(basic.ssY, 3), Extended(4));
    QCOMPARE(UnbiasedSd(basic.ssY, 3), Extended(2));

    const PooledStatistics pooled = ComputePooled(basic, 3, 3);
    QCOMPARE(pooled.df, 4);
    // The sums of squares are rebuilt from the rounded sd, not taken from ss.
    const Extended sdX = std::sqrt(2.0L / 3.0L);
    const Extended sdY = std::sqrt(8.0L / 3.0L);
    // The grouping matters, since another order could round differently and miss the last bit.
    // Roughly, s = 2 + 8 = 10 and w = 2/3, so the standard error is √(10 × 2/3 / 4) = √(5/3).
    const Extended s = (sdX * sdX) * 3 + (sdY * sdY) * 3;
    const Extended w = 1.0L / 3 + 1.0L / 3;
    QCOMPARE(pooled.se, std::sqrt(s * w / 4));
    QCOMPARE(pooled.t, -2 / pooled.se);
    // t = −2 / √(5/3) = −√2.4, to within rounding.
    QVERIFY(std::fabs(pooled.t + std::sqrt(2.4L)) < 8 * std::numeric_limits<Extended>::epsilon());
}

void TestStatistics::swappingSamplesFlipsOnlyTheSign()
{
    // Different sizes and values that are not exact in binary, so that an uneven treatment of the
    // two samples would show up in the rounding.
    const SampleValues a = Sample({1.1L, 2.3L, 5.7L, 0.2L});
    const SampleValues b = Sample({3.3L, 4.4L, 9.1L});
    const PooledStatistics ab = ComputePooled(ComputeBasic(a, 4, b, 3), 4, 3);
    const PooledStatistics ba = ComputePooled(ComputeBasic(b, 3, a, 4), 3, 4);
    QCOMPARE(ba.se, ab.se);
    // Exchanging the samples turns the difference of the means around and leaves its size alone,
    // so t must match to the last bit apart from its sign.
    QCOMPARE(ba.t, -ab.t);
    QCOMPARE(ba.df, ab.df);
}

void TestStatistics::failures_data()
{
    QTest::addColumn<SampleValues>("x");
    QTest::addColumn<SampleValues>("y");
    QTest::addColumn<QByteArray>("step");
    QTest::addColumn<QByteArray>("failure");

    QTest::newRow("empty X") << Sample({}) << Sample({1, 2}) << QByteArray("A")
                             << QByteArray("EInvalidOp");
    QTest::newRow("empty Y") << Sample({1, 2}) << Sample({}) << QByteArray("A")
                             << QByteArray("EInvalidOp");
    // A single value has ss = 0. The variance 0 / 1 passes, but the unbiased variance divides by n
    // - 1 = 0, and 0 / 0 is invalid.
    QTest::newRow("single X") << Sample({7}) << Sample({1, 2}) << QByteArray("uvar_x")
                              << QByteArray("EInvalidOp");
    // Both samples would fail in the same way; X is reported because its lines come first.
    QTest::newRow("single X, single Y")
        << Sample({7}) << Sample({1}) << QByteArray("uvar_x") << QByteArray("EInvalidOp");
    QTest::newRow("single Y") << Sample({1, 2}) << Sample({7}) << QByteArray("uvar_y")
                              << QByteArray("EInvalidOp");
    QTest::newRow("no spread, different means")
        << Sample({1, 1}) << Sample({2, 2}) << QByteArray("C") << QByteArray("EZeroDivide");
    QTest::newRow("no spread, equal means")
        << Sample({5, 5}) << Sample({5, 5}) << QByteArray("C") << QByteArray("EInvalidOp");
    // The mean is 1.5e3000 and the deviation 5e2999, whose square, 2.5e5999, is far above the
    // largest extended value of about 1.19e4932.
    QTest::newRow("squared deviation overflows") << Sample({1e3000L, 2e3000L}) << Sample({1, 2})
                                                 << QByteArray("A") << QByteArray("EOverflow");
    QTest::newRow("sum overflows") << Sample({1, 2}) << Sample({1e4932L, 1e4932L})
                                   << QByteArray("A") << QByteArray("EOverflow");
    // The running sum leaves the range at the second value, though the whole
    // sum would fit again after the third.
    QTest::newRow("running sum overflows, total fits")
        << Sample({1e4932L, 1e4932L, -1e4932L}) << Sample({1, 2}) << QByteArray("A")
        << QByteArray("EOverflow");
    // Y's mean comes before X's squared deviations, whichever is evaluated first.
    QTest::newRow("squared deviation of X overflows, Y empty")
        << Sample({1e3000L, 2e3000L}) << Sample({}) << QByteArray("A") << QByteArray("EInvalidOp");
    // The sum of X is formed before the mean of Y, so the overflow is met before the 0 / 0 of the
    // empty sample.
    QTest::newRow("sum of X overflows, Y empty")
        << Sample({1e4932L, 1e4932L}) << Sample({}) << QByteArray("A") << QByteArray("EOverflow");
    // Each ss ≈ 9.8e4931 fits; their sum in group C does not.
    QTest::newRow("pooled sum overflows")
        << Sample({-7e2465L, 7e2465L}) << Sample({-7e2465L, 7e2465L}) << QByteArray("C")
        << QByteArray("EOverflow");
    // 0.9 + 0.9 + 0.9 rounds, so the mean misses 0.9 by a bit: ss_x > 0.
    QTest::newRow("equal values, mean off by rounding")
        << Sample({0.9L, 0.9L, 0.9L}) << Sample({2, 2}) << QByteArray("none") << QByteArray("none");
}

void TestStatistics::failures()
{
    QFETCH(SampleValues, x);
    QFETCH(SampleValues, y);
    QFETCH(QByteArray, step);
    QFETCH(QByteArray, failure);
    QByteArray raised;
    // This call also sets raised, so it has to come before the comparison of the failure name.
    QCOMPARE(failingStep(x, y, raised), step);
    QCOMPARE(raised, failure);
}

QTEST_APPLESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
