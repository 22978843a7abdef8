/*
 * Checks that extended-precision arithmetic reports invalid operations, division by zero and
 * overflow as named failures, yet lets underflow and denormals through as ordinary results. Two
 * data tables feed two test functions, and both functions go through one dispatcher that picks the
 * checked operation from a character. A row is therefore an operation, two operands and either the
 * failure name or the value to expect.
 */
#include "analysis/CheckedArithmetic.h"

#include "AnalysisTesting.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

using Limits = std::numeric_limits<Extended>;

Extended apply(char operation, Extended a, Extended b)
{
    switch (operation) {
    case '+':
        return checked::Add(a, b);
    case '-':
        return checked::Sub(a, b);
    case '*':
        return checked::Mul(a, b);
    case '/':
        return checked::Div(a, b);
    default:
        // The tables write 's' for this case and pass 0 as b, which the square root ignores.
        return checked::Sqrt(a);
    }
}

} // namespace

class TestCheckedArithmetic : public QObject
{
    Q_OBJECT

private slots:
    void failures_data();
    void failures();
    void results_data();
    void results();
};

void TestCheckedArithmetic::failures_data()
{
    QTest::addColumn<char>("operation");
    QTest::addColumn<Extended>("a");
    QTest::addColumn<Extended>("b");
    QTest::addColumn<QByteArray>("failure");

    const Extended max = Limits::max();
    QTest::newRow("0 / 0") << '/' << Extended(0) << Extended(0) << QByteArray("EInvalidOp");
    QTest::newRow("1 / 0") << '/' << Extended(1) << Extended(0) << QByteArray("EZeroDivide");
    QTest::newRow("-1 / -0") << '/' << Extended(-1) << Extended(-0.0) << QByteArray("EZeroDivide");
    QTest::newRow("denormal / 0") << '/' << Limits::denorm_min() << Extended(0)
                                  << QByteArray("EZeroDivide");
    QTest::newRow("max + max") << '+' << max << max << QByteArray("EOverflow");
    QTest::newRow("-max - max") << '-' << -max << max << QByteArray("EOverflow");
    QTest::newRow("max * 2") << '*' << max << Extended(2) << QByteArray("EOverflow");
    // Dividing by 0.5 doubles the dividend, so a quotient can leave the range as well as a
    // product.
    QTest::newRow("max / 0.5") << '/' << max << Extended(0.5) << QByteArray("EOverflow");
    QTest::newRow("sqrt of -1") << 's' << Extended(-1) << Extended(0) << QByteArray("EInvalidOp");
    // An IEEE addition hands a quiet NaN on without signalling; here a NaN operand must count as
    // an invalid operation.
    QTest::newRow("NaN operand") << '+' << Limits::quiet_NaN() << Extended(1)
                                 << QByteArray("EInvalidOp");
}

void TestCheckedArithmetic::failures()
{
    QFETCH(char, operation);
    QFETCH(Extended, a);
    QFETCH(Extended, b);
    QFETCH(QByteArray, failure);
    QCOMPARE(FailureOf([&] { apply(operation, a, b); }), failure);
}

void TestCheckedArithmetic::results_data()
{
    QTest::addColumn<char>("operation");
    QTest::addColumn<Extended>("a");
    QTest::addColumn<Extended>("b");
    QTest::addColumn<Extended>("expected");

    const Extended min = Limits::min();
    QTest::newRow("quotient rounds once") << '/' << Extended(2) << Extended(3) << 2.0L / 3.0L;
    // A quarter of the smallest normal value is still exact as a denormal, so neither a failure
    // nor a rounded result is acceptable.
    QTest::newRow("underflow to denormal") << '/' << min << Extended(4) << min / 4;
    QTest::newRow("underflow to zero") << '*' << min << min << Extended(0);
    QTest::newRow("denormal operand")
        << '+' << Limits::denorm_min() << Limits::denorm_min() << 2 * Limits::denorm_min();
    QTest::newRow("sqrt correctly rounded")
        << 's' << Extended(2) << Extended(0) << 1.41421356237309504880168872420969808L;
    QTest::newRow("sqrt of -0") << 's' << Extended(-0.0) << Extended(0) << Extended(-0.0);
}

void TestCheckedArithmetic::results()
{
    QFETCH(char, operation);
    QFETCH(Extended, a);
    QFETCH(Extended, b);
    QFETCH(Extended, expected);
    const Extended result = apply(operation, a, b);
    QCOMPARE(result, expected);
    // 0 and -0 compare equal, so the comparison above cannot tell whether the square root of -0
    // kept its sign.
    QCOMPARE(std::signbit(result), std::signbit(expected));
}

// The moc include has to stay below the class, because Q_OBJECT is used in a source file.
QTEST_APPLESS_MAIN(TestCheckedArithmetic)
#include "tst_checkedarithmetic.moc"
