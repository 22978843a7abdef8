/*
 * Checks the conversion of extended-precision reals to decimal digits and to text, and of integers
 * to padded text, against tables of expected results. The digit tests look at sign, decimal
 * exponent and digit string separately, while the form tests compare finished text, so a failure
 * in the first group points at rounding and one in the second alone at layout. For 18-digit
 * results a second, independent calculation on the FPU serves as the reference over random values.
 * Qt Test runs a slot's _data partner first and then the slot once per row, and the two are tied
 * by the column names, which must match the QFETCH names.
 */
#include "textio/NumberForms.h"

#include <QTest>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

// Lets Extended travel in a QTest column. The macro has to stand at global scope and before the
// first addColumn<Extended>.
Q_DECLARE_METATYPE(Extended)

namespace {

constexpr Extended Infinity = std::numeric_limits<Extended>::infinity();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended LargestNormal = std::numeric_limits<Extended>::max();
// For a floating type min() is the smallest positive normal value, not the most negative one;
// values between it and zero are denormals.
constexpr Extended SmallestNormal = std::numeric_limits<Extended>::min();
constexpr Extended Denormal = std::numeric_limits<Extended>::denorm_min();

// An Extended from its ten bytes, low byte first, as the x87 keeps them: for
// encodings that no arithmetic produces but a stray bit pattern can. Read at
// run time, as a compiler that folds the constant may change the encoding.
Extended fromBytes(const char *hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    // The object may be larger than the bytes copied into it, so it starts from zero. The hex text
    // must not decode to more bytes than an Extended holds, as its length sets the size of the
    // copy.
    Extended value = 0;
    std::memcpy(&value, bytes.constData(), static_cast<size_t>(bytes.size()));
    return value;
}

// The 18-digit form by the rule itself, on the FPU: the magnitude times the
// nearest Extended to 10^k (strtold rounds correctly), rounded to an integer.
DecimalDigits ruleDigits(Extended magnitude)
{
    // Parsing "1e<k>" gives a power with a single rounding; repeated multiplication by ten would
    // pile up errors and spoil the reference.
    const auto power = [](int k) {
        return std::strtold(("1e" + std::to_string(k)).c_str(), nullptr);
    };
    // Aims for 18 digits before the point: 123.45 has floor(log10) = 2, so k = 15 and scaled =
    // 1.2345e17. The magnitude must be positive and finite, since the logarithm of zero has no
    // usable floor.
    int k = 17 - static_cast<int>(std::floor(std::log10(magnitude)));
    Extended scaled = magnitude * power(k);
    // log10 is itself rounded, so near a power of ten k can be one off. The two loops put that
    // right, and they multiply the original magnitude anew so that the result carries one product
    // rounding, not two.
    while (scaled >= 1e18L)
        scaled = magnitude * power(--k);
    while (scaled < 1e17L)
        scaled = magnitude * power(++k);
    Extended integer = std::nearbyint(scaled);
    // Rounding can reach 10^18, which has 19 digits. Just below 1000 with k = 15, scaled is 10^18
    // - 1/16 and rounds to 10^18; dividing by ten and lowering k to 14 gives the digit 1 with
    // exponent 4.
    if (integer >= 1e18L) {
        integer /= 10;
        --k;
    }
    DecimalDigits result;
    // The digits read as a fraction 0.d1d2... times 10^exponent. For 123.45, k = 15 gives exponent
    // 3, that is 0.12345 * 10^3.
    result.exponent = static_cast<int16_t>(18 - k);
    result.digits = QByteArray::number(static_cast<qulonglong>(integer));
    // Trailing zeros are dropped to match the form of the tested digits. The string cannot run
    // empty, as the integer is at least 10^17.
    while (result.digits.endsWith('0'))
        result.digits.chop(1);
    return result;
}

// The t of the worked report: X = 1, 2, 3 and Y = 2, 4, 6.
Extended reportT()
{
    // The means are 2 and 4, the variances 1 and 4, so t = (2 - 4) / sqrt((1 + 4) / 3), about
    // -1.549. The Extended operands keep 5 / 3 from being an integer division.
    return Extended(-2) / std::sqrt(Extended(5) / 3);
}

} // namespace

class TestNumberForms : public QObject
{
    Q_OBJECT

private slots:
    void decimalDigits_data();
    void decimalDigits();
    void eighteenDigitsOfTheExtendedProduct_data();
    void eighteenDigitsOfTheExtendedProduct();
    void generalForm_data();
    void generalForm();
    void patternForm_data();
    void patternForm();
    void integerForm_data();
    void integerForm();
};

void TestNumberForms::decimalDigits_data()
{
    QTest::addColumn<Extended>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<QByteArray>("digits");

    // A decimals value of 9999 sets no limit in practice: even the smallest magnitudes end their
    // 18 digits near the 4970th place. The literals need their L, because QTest checks each
    // value's type against its column.
    QTest::newRow("123.45") << 123.45L << 18 << 9999 << false << 3 << QByteArray("12345");
    QTest::newRow("0.05") << 0.05L << 18 << 9999 << false << -1 << QByteArray("5");
    // Expects 0.063, written as 0.63 * 10^-1: the exact tie at the third place goes away from
    // zero, where rounding to even would give 0.062.
    QTest::newRow("0.0625 at 3 decimals") << 0.0625L << 18 << 3 << false << -1 << QByteArray("63");
    QTest::newRow("1/3 at precision 9")
        << Extended(1) / 3 << 9 << 9999 << false << 0 << QByteArray("333333333");
    QTest::newRow("2/3 keeps 18 digits")
        << Extended(2) / 3 << 18 << 9999 << false << 0 << QByteArray("666666666666666667");
    QTest::newRow("-2.5") << -2.5L << 9 << 9999 << true << 1 << QByteArray("25");
    // 9.9995 becomes 10.000 at three places, so the carry leaves a single 1 and raises the
    // exponent from 1 to 2.
    QTest::newRow("carry out of d1") << 9.9995L << 18 << 3 << false << 2 << QByteArray("1");
    QTest::newRow("product rounds to 10^18") << std::nextafter(Extended(1000), Extended(0)) << 18
                                             << 9999 << false << 4 << QByteArray("1");
    // 0.0004 is 0.4 * 10^-3. With three decimals the cut falls right before the 4, which rounds
    // down to no digits but leaves exponent -3; with two, as in the next row, the cut lies further
    // left and the exponent becomes 0. The minus is lost with the digits.
    QTest::newRow("zero at 3 decimals keeps E")
        << -0.0004L << 18 << 3 << false << -3 << QByteArray();
    QTest::newRow("below the last decimal") << 0.0004L << 18 << 2 << false << 0 << QByteArray();
    QTest::newRow("zero") << 0.0L << 18 << 9999 << false << 0 << QByteArray();
    QTest::newRow("negative zero") << -0.0L << 18 << 9999 << false << 0 << QByteArray();
    QTest::newRow("denormal") << -Denormal << 18 << 9999 << false << 0 << QByteArray();
    // 10^27 still fits the 64-bit significand exactly, since 5^27 is below 2^63. 10^28 and the
    // negative powers are rounded values and must come out as a lone 1 all the same.
    QTest::newRow("10^27") << 1e27L << 18 << 9999 << false << 28 << QByteArray("1");
    QTest::newRow("10^-27") << 1e-27L << 18 << 9999 << false << -26 << QByteArray("1");
    QTest::newRow("10^28") << 1e28L << 18 << 9999 << false << 29 << QByteArray("1");
    QTest::newRow("10^-4900") << 1e-4900L << 18 << 9999 << false << -4899 << QByteArray("1");
    QTest::newRow("largest normal")
        << LargestNormal << 9 << 9999 << false << 4933 << QByteArray("11897315");
    QTest::newRow("smallest normal")
        << SmallestNormal << 18 << 9999 << false << -4931 << QByteArray("336210314311209351");
    // Infinity and NaN are told by reserved exponents with an empty digit string. Infinity keeps
    // its sign, while NaN reports none even when its sign bit is set.
    QTest::newRow("+inf") << Infinity << 18 << 9999 << false << int{DecimalDigits::InfinityExponent}
                          << QByteArray();
    QTest::newRow("-inf") << -Infinity << 18 << 9999 << true << int{DecimalDigits::InfinityExponent}
                          << QByteArray();
    QTest::newRow("NaN") << -NaN << 18 << 9999 << false << int{DecimalDigits::NaNExponent}
                         << QByteArray();
    // Integer bit clear under a normal exponent: the FPU takes it for NaN.
    QTest::newRow("unnormal") << fromBytes("0000000000000040ff3f") << 18 << 9999 << false
                              << int{DecimalDigits::NaNExponent} << QByteArray();
    QTest::newRow("negative pseudo-NaN counts as -inf")
        << fromBytes("0000000000000040ffff") << 18 << 9999 << true
        << int{DecimalDigits::InfinityExponent} << QByteArray();
    // In value this equals the smallest normal number, 2^-16382, but its exponent field is zero,
    // and it is expected to give zero as denormals do.
    QTest::newRow("pseudo-denormal")
        << fromBytes("00000000000000800000") << 18 << 9999 << false << 0 << QByteArray();
}

void TestNumberForms::decimalDigits()
{
    QFETCH(Extended, value);
    QFETCH(int, precision);
    QFETCH(int, decimals);

    const DecimalDigits result = ToDecimalDigits(value, precision, decimals);
    QFETCH(bool, negative);
    QFETCH(int, exponent);
    QFETCH(QByteArray, digits);
    QCOMPARE(result.negative, negative);
    // QCOMPARE wants both sides of one type, hence the widening to int.
    QCOMPARE(int{result.exponent}, exponent);
    QCOMPARE(result.digits, digits);
}

void TestNumberForms::eighteenDigitsOfTheExtendedProduct_data()
{
    QTest::addColumn<int>("lowestBinaryExponent");
    QTest::addColumn<int>("highestBinaryExponent");

    QTest::newRow("1e-10 to 1e45") << -34 << 150;
    QTest::newRow("1e-900 to 1e900") << -3000 << 3000;
    QTest::newRow("largest magnitudes") << 16000 << 16383;
    // The lowest values, near 10^-4907, make ruleDigits ask for a power of about 10^4924, still
    // below Extended's limit near 10^4932. A much lower range would overflow that power to
    // infinity.
    QTest::newRow("below 1e-4800") << -16300 << -15950;
}

// Random significands, as no table of hand-picked values reaches the
// roundings of the product.
void TestNumberForms::eighteenDigitsOfTheExtendedProduct()
{
    QFETCH(int, lowestBinaryExponent);
    QFETCH(int, highestBinaryExponent);

    // The default seed makes the generator give the same numbers in each run, so a failure can be
    // repeated.
    std::mt19937_64 random;
    std::uniform_int_distribution<int> binaryExponent(lowestBinaryExponent, highestBinaryExponent);
    for (int i = 0; i < 2000; ++i) {
        // The set top bit makes the significand a full 64 bits wide, from 2^63 up to 2^64.
        // Lowering the exponent by 63 then puts the magnitude between 2^e and 2^(e+1), which stays
        // finite for e = 16383.
        const auto significand = static_cast<Extended>(random() | uint64_t{1} << 63);
        const Extended magnitude = std::ldexp(significand, binaryExponent(random) - 63);
        const DecimalDigits expected = ruleDigits(magnitude);
        const DecimalDigits result = ToDecimalDigits(magnitude, 18, 9999);
        QCOMPARE(result.digits, expected.digits);
        QCOMPARE(result.exponent, expected.exponent);
    }
}

void TestNumberForms::generalForm_data()
{
    QTest::addColumn<Extended>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<int>("exponentDigits");
    QTest::addColumn<char>("mark");
    QTest::addColumn<QByteArray>("text");

    // The report's form: precision 9, exponent digits 1.
    const auto report = [](const char *name, Extended value, const char *text) {
        QTest::newRow(name) << value << 9 << 1 << '.' << QByteArray(text);
    };
    report("0", 0.0L, "0");
    report("negative zero", -0.0L, "0");
    report("100", 100.0L, "100");
    report("-2.5", -2.5L, "-2.5");
    report("1/3", Extended(1) / 3, "0.333333333");
    report("2/3", Extended(2) / 3, "0.666666667");
    report("8/3", Extended(8) / 3, "2.66666667");
    report("sqrt(2/3)", std::sqrt(Extended(2) / 3), "0.816496581");
    report("sqrt(8/3)", std::sqrt(Extended(8) / 3), "1.63299316");
    report("12345.678901", 12345.678901L, "12345.6789");
    report("123456789", 123456789.0L, "123456789");
    report("1234567890", 1234567890.0L, "1.23456789E9");
    // The layout is chosen after rounding. At precision 9 this becomes 10^9, whose ten places
    // exceed the precision, so it turns scientific; 0.00009999999995 likewise rounds up to 0.0001
    // and so stays in plain form.
    report("999999999.5", 999999999.5L, "1E9");
    report("0.0001", 0.0001L, "0.0001");
    report("0.00012345", 0.00012345L, "0.00012345");
    report("0.00009999999995", 0.00009999999995L, "0.0001");
    report("0.00001234", 0.00001234L, "1.234E-5");
    report("-0.00000015", -0.00000015L, "-1.5E-7");
    report("1e100", 1e100L, "1E100");
    report("largest normal", LargestNormal, "1.1897315E4932");
    report("smallest normal", SmallestNormal, "3.36210314E-4932");
    report("denormal", Denormal, "0");
    report("+inf", Infinity, "INF");
    report("-inf", -Infinity, "-INF");
    report("NaN", NaN, "NAN");

    QTest::newRow("comma mark") << Extended(1) / 3 << 9 << 1 << ',' << QByteArray("0,333333333");
    QTest::newRow("comma mark, scientific")
        << 1234567890.0L << 9 << 1 << ',' << QByteArray("1,23456789E9");
    QTest::newRow("precision 10 keeps the half")
        << 999999999.5L << 10 << 1 << '.' << QByteArray("999999999.5");
    QTest::newRow("precision 2: 100 is scientific") << 100.0L << 2 << 1 << '.' << QByteArray("1E2");
    QTest::newRow("precision 1 counts as 2")
        << Extended(1) / 3 << 1 << 1 << '.' << QByteArray("0.33");
    QTest::newRow("precision 30 counts as 18")
        << Extended(1) / 3 << 30 << 1 << '.' << QByteArray("0.333333333333333333");
    // The number is a minimum, filled with zeros after the sign; a longer exponent is not cut, as
    // 1E100 shows for 1. Values outside the range, such as 5 and -1 here, add no zeros.
    QTest::newRow("exponent digits 4")
        << 1234567890.0L << 9 << 4 << '.' << QByteArray("1.23456789E0009");
    QTest::newRow("exponent digits 2, negative")
        << 0.00001234L << 9 << 2 << '.' << QByteArray("1.234E-05");
    QTest::newRow("exponent digits 5 counts as 0")
        << 1e100L << 9 << 5 << '.' << QByteArray("1E100");
    QTest::newRow("exponent digits -1 counts as 0")
        << 0.00001234L << 9 << -1 << '.' << QByteArray("1.234E-5");
}

void TestNumberForms::generalForm()
{
    QFETCH(Extended, value);
    QFETCH(int, precision);
    QFETCH(int, exponentDigits);
    QFETCH(char, mark);
    QFETCH(QByteArray, text);

    QCOMPARE(RealToGeneralText(value, precision, exponentDigits, mark), text);
}

void TestNumberForms::patternForm_data()
{
    QTest::addColumn<Extended>("value");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<char>("mark");
    QTest::addColumn<QByteArray>("text");

    const auto t = [](const char *name, Extended value, const char *text) {
        QTest::newRow(name) << value << QByteArray("0.000") << '.' << QByteArray(text);
    };
    t("0", 0.0L, "0.000");
    t("2.5", 2.5L, "2.500");
    t("-2.5", -2.5L, "-2.500");
    t("0.0625 half away from zero", 0.0625L, "0.063");
    t("-0.0625", -0.0625L, "-0.063");
    t("-0.0004 has no minus", -0.0004L, "0.000");
    t("-0.0005", -0.0005L, "-0.001");
    t("0.9995", 0.9995L, "1.000");
    t("9.9995", 9.9995L, "10.000");
    t("1234567.89", 1234567.89L, "1234567.890");
    t("10^17", 1e17L, "100000000000000000.000");
    // 18 digits before the point are the most the pattern form writes, here 23 characters with
    // sign, mark and places. From 10^18 on the text takes the general form with 15 digits, as the
    // largest normal value shows.
    t("-(10^18 - 1), the longest text", -999999999999999999.0L, "-999999999999999999.000");
    t("10^18 falls back", 1e18L, "1E18");
    t("1.5e20", 1.5e20L, "1.5E20");
    t("largest normal", LargestNormal, "1.18973149535723E4932");
    t("report t", reportT(), "-1.549");
    t("+inf", Infinity, "INF");
    t("-inf", -Infinity, "-INF");
    t("NaN", NaN, "NAN");

    // The pattern is written with a point whatever the mark; the mark affects the output alone.
    QTest::newRow("comma mark") << 2.5L << QByteArray("0.000") << ',' << QByteArray("2,500");
    // Another exact tie: half to even would give 2.
    QTest::newRow("no places") << 2.5L << QByteArray("0") << '.' << QByteArray("3");
    QTest::newRow("one place") << -0.04L << QByteArray("0.0") << '.' << QByteArray("0.0");
}

void TestNumberForms::patternForm()
{
    QFETCH(Extended, value);
    QFETCH(QByteArray, pattern);
    QFETCH(char, mark);
    QFETCH(QByteArray, text);

    QCOMPARE(RealToPatternText(value, pattern, mark), text);
}

void TestNumberForms::integerForm_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("0") << 0 << 0 << QByteArray("0");
    QTest::newRow("-12") << -12 << 0 << QByteArray("-12");
    QTest::newRow("1 in 5") << 1 << 5 << QByteArray("    1");
    // The sign counts towards the width, so two characters get three spaces. The width is a
    // minimum, and longer numbers run past it.
    QTest::newRow("-3 in 5") << -3 << 5 << QByteArray("   -3");
    QTest::newRow("12345 in 5") << 12345 << 5 << QByteArray("12345");
    QTest::newRow("123456 is not cut") << 123456 << 5 << QByteArray("123456");
    // The magnitude 2147483648 does not fit an int32_t, so a conversion that simply negates the
    // value in that type would overflow.
    QTest::newRow("smallest") << std::numeric_limits<int32_t>::min() << 0
                              << QByteArray("-2147483648");
    QTest::newRow("largest in 12")
        << std::numeric_limits<int32_t>::max() << 12 << QByteArray("  2147483647");
}

void TestNumberForms::integerForm()
{
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(QByteArray, text);

    QCOMPARE(IntegerToText(value, width), text);
}

// Supplies a main() without an application object, as these tests call plain functions. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestNumberForms)
#include "tst_numberforms.moc"
