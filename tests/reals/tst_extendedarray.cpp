/*
 * Checks that an array of extended-precision reals gives back the values put into it bit for bit,
 * whether they enter through set or push_back, and that growing, comparing and releasing it leave
 * the expected elements. The bit test runs once per data row; the growth test takes a single array
 * from two elements to four and then to none.
 */
#include "reals/ExtendedArray.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The 10 bytes of the x87 format that carry the value.
bool sameBits(Extended a, Extended b)
{
    // Extended takes 12 or 16 bytes in memory, and the bytes past the tenth are padding with no
    // fixed content, so comparing sizeof(Extended) bytes could fail for equal values.
    return std::memcmp(&a, &b, 10) == 0;
}

} // namespace

Q_DECLARE_METATYPE(Extended)

// Values kept in 10 bytes each must come back with every bit.
class TestExtendedArray : public QObject
{
    Q_OBJECT

private slots:
    void keepsExactBits_data();
    void keepsExactBits();
    void growsWithZeros();
};

void TestExtendedArray::keepsExactBits_data()
{
    using Limits = std::numeric_limits<Extended>;
    QTest::addColumn<Extended>("value");
    QTest::newRow("one third") << 1.0L / 3;
    QTest::newRow("negative zero") << -0.0L;
    QTest::newRow("largest") << Limits::max();
    QTest::newRow("smallest normal, negated") << -Limits::min();
    QTest::newRow("smallest denormal") << Limits::denorm_min();
    QTest::newRow("1e600") << 1e600L;
}

void TestExtendedArray::keepsExactBits()
{
    QFETCH(Extended, value);
    ExtendedArray values(3, 7);
    values.set(1, value);
    values.push_back(value);
    QVERIFY(sameBits(values[1], value));
    QVERIFY(sameBits(values[3], value));
    // Slots 0 and 2 still hold the fill value 7, which shows that writing slot 1 touched neither
    // neighbour.
    QCOMPARE(values[0], 7.0L);
    QCOMPARE(values[2], 7.0L);
    QCOMPARE(std::signbit(values[1]), std::signbit(value));
}

void TestExtendedArray::growsWithZeros()
{
    ExtendedArray values{1.5L, 2.5L};
    values.resize(4);
    QCOMPARE(values.size(), size_t(4));
    QCOMPARE(values[1], 2.5L);
    // The bit comparison also rules out a negative zero, which == would accept.
    QVERIFY(sameBits(values[3], 0.0L));
    QVERIFY(values == (ExtendedArray{1.5L, 2.5L, 0, 0}));
    QVERIFY(!(values == ExtendedArray{1.5L}));
    values.release();
    QVERIFY(values.empty());
    QVERIFY(values == ExtendedArray());
}

QTEST_APPLESS_MAIN(TestExtendedArray)
#include "tst_extendedarray.moc"
