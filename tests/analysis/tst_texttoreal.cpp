/*
 * Checks which texts TextToReal and IsNumberText take and refuse, and the exact value read. The
 * data functions feed rows to the test function of the same name, and there both functions must
 * agree on each text. Expected values are built from correctly rounded powers and from the steps
 * of the reading itself, since the nearest value to the decimal may differ in the last bit.
 * Further tests look at the sign of zero, at denormals and at mantissas too long to be exact.
 */
#include "analysis/TextToReal.h"

#include "AnalysisTesting.h"
#include "textio/Cp932.h"

#include <QTest>

#include <cmath>
#include <cstdlib>

namespace {

// The extended value nearest to 10^k, as a correctly rounded parse gives it.
Extended nearestPower(const char *exponent)
{
    // Goes through text because strtold rounds once from the decimal, where multiplying by ten
    // again and again would round at each step: "600" gives 1e600.
    return std::strtold((QByteArray("1e") + exponent).constData(), nullptr);
}

} // namespace

class TestTextToReal : public QObject
{
    Q_OBJECT

private slots:
    void accepted_data();
    void accepted();
    void invalid_data();
    void invalid();
    void minusZeroKeepsItsSign();
    void tooSmallBecomesDenormal();
    void longMantissaRoundsAtEveryDigit_data();
    void longMantissaRoundsAtEveryDigit();
};

void TestTextToReal::accepted_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("mark");
    QTest::addColumn<Extended>("expected");

    QTest::newRow("blank on each side") << QByteArray(" 12 ") << '.' << Extended(12);
    QTest::newRow("plus sign") << QByteArray("+1.5") << '.' << Extended(1.5);
    QTest::newRow("minus, no integer digits") << QByteArray("-.5") << '.' << Extended(-0.5);
    QTest::newRow("mark without fraction") << QByteArray("5.") << '.' << Extended(5);
    QTest::newRow("mark alone") << QByteArray(".") << '.' << Extended(0);
    QTest::newRow("mark alone with exponent") << QByteArray(".e5") << '.' << Extended(0);
    QTest::newRow("leading zeros") << QByteArray("007") << '.' << Extended(7);
    QTest::newRow("exponent") << QByteArray("1e3") << '.' << Extended(1000);
    QTest::newRow("negative exponent") << QByteArray("1E-2") << '.' << 1e-2L;
    QTest::newRow("exponent letter alone") << QByteArray("2.5e") << '.' << Extended(2.5);
    QTest::newRow("exponent sign alone") << QByteArray("1e+") << '.' << Extended(1);
    QTest::newRow("beyond double range") << QByteArray("1E600") << '.' << nearestPower("600");
    QTest::newRow("exponent with leading zeros")
        << QByteArray("1E0000600") << '.' << nearestPower("600");
    // Three digits give 499, still below 500, so the fourth is read too and makes 4999. Ten to the
    // -4999 lies below the smallest denormal, about 3.6E-4951, and the value is 0.
    QTest::newRow("fourth exponent digit read below 500")
        << QByteArray("1E-4999") << '.' << Extended(0);
    QTest::newRow("one tenth") << QByteArray("0.1") << '.' << nearestPower("-1");
    // One product of the digits with the nearest power, not the nearest value
    // to the decimal: the two differ in the last bit here.
    QTest::newRow("digits times nearest power")
        << QByteArray("51.2302") << '.' << 512302 * nearestPower("-4");
    // Leading zeros are no mantissa digits: 19 nines after them are exact.
    QTest::newRow("19 significant digits after zeros")
        << QByteArray("0009999999999999999999") << '.' << Extended(9999999999999999999ULL);
    // Ten to the 27 is the last power of ten that extended holds exactly, as 5^27 fits in its 64
    // bits and 5^28 does not; this row and the next stand on either side of it.
    QTest::newRow("27 fraction digits")
        << QByteArray("-0.000000000000000000000512302") << '.' << -(512302 * nearestPower("-27"));
    QTest::newRow("28 fraction digits")
        << QByteArray("0.0000000000000000000000512302") << '.' << 512302 * nearestPower("-28");
    QTest::newRow("fraction digits and exponent as one power")
        << QByteArray("12.5e1") << '.' << Extended(125);
    QTest::newRow("comma mark") << QByteArray("1,5") << ',' << Extended(1.5);
    QTest::newRow("comma mark with exponent") << QByteArray("-12,5e1") << ',' << Extended(-125);
}

void TestTextToReal::accepted()
{
    QFETCH(QByteArray, text);
    QFETCH(char, mark);
    QFETCH(Extended, expected);
    QCOMPARE(TextToReal(text, mark), expected);
    QVERIFY(IsNumberText(text, mark));
}

void TestTextToReal::invalid_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("mark");

    QTest::newRow("empty") << QByteArray() << '.';
    QTest::newRow("single blank") << QByteArray(" ") << '.';
    QTest::newRow("sign alone") << QByteArray("-") << '.';
    QTest::newRow("blank after sign") << QByteArray("- 5") << '.';
    QTest::newRow("exponent without mantissa") << QByteArray("e5") << '.';
    QTest::newRow("comma under full stop") << QByteArray("1,5") << '.';
    QTest::newRow("full stop under comma") << QByteArray("1.5") << ',';
    QTest::newRow("blank inside") << QByteArray("1 000") << '.';
    QTest::newRow("leading tab") << QByteArray("\t1") << '.';
    QTest::newRow("second mark") << QByteArray("1.2.3") << '.';
    QTest::newRow("hexadecimal") << QByteArray("0x1F") << '.';
    QTest::newRow("INF") << QByteArray("INF") << '.';
    QTest::newRow("NAN") << QByteArray("NAN") << '.';
    QTest::newRow("full-width digits") << Cp932("１２") << '.';
    QTest::newRow("trailing letter") << QByteArray("12a") << '.';
    // The exponent has reached 600 after three digits, so its reading stops and the last 0 is left
    // over as a stray character.
    QTest::newRow("digit left after exponent 500") << QByteArray("1E6000") << '.';
    // 10^-5000 would be 0, but the last 0 is never read as an exponent digit.
    QTest::newRow("digit left after exponent exactly 500") << QByteArray("1E-5000") << '.';
    QTest::newRow("overflow") << QByteArray("1E4933") << '.';
    // Ten to the 4999 is infinite in extended, and 0 times infinity is a NaN, so a text worth 0 is
    // refused.
    QTest::newRow("zero times infinite power") << QByteArray("0E4999") << '.';
    // The ones form a mantissa near 1.1E4999, beyond the extended limit of about 1.2E4932, before
    // the 5000 fraction digits could scale it down.
    QTest::newRow("mantissa overflow")
        << "0." + QByteArray(5000, '1') << '.'; // the value is near 0.11
}

void TestTextToReal::invalid()
{
    QFETCH(QByteArray, text);
    QFETCH(char, mark);
    try {
        TextToReal(text, mark);
        QFAIL("the text was accepted");
    } catch (const EConvertError &e) {
        QVERIFY(e.message().startsWith("'" + text + "' "));
    }
    QVERIFY(!IsNumberText(text, mark));
}

void TestTextToReal::minusZeroKeepsItsSign()
{
    const Extended value = TextToReal("-0", '.');
    QCOMPARE(value, Extended(0));
    // The comparison above takes -0 and 0 as equal, so the sign bit needs a check of its own.
    QVERIFY(std::signbit(value));
}

void TestTextToReal::tooSmallBecomesDenormal()
{
    const Extended value = TextToReal("1E-4940", '.');
    QCOMPARE(std::fpclassify(value), FP_SUBNORMAL);
    QCOMPARE(value, nearestPower("-4940"));
}

void TestTextToReal::longMantissaRoundsAtEveryDigit_data()
{
    QTest::addColumn<QByteArray>("digits");
    // Still below 2^64, so the 64-bit mantissa holds it exactly; the 20 nines of the next row no
    // longer fit.
    QTest::newRow("19 digits, beyond 2^63") << QByteArray(19, '9');
    QTest::newRow("20 digits, beyond 2^64") << QByteArray(20, '9');
    QTest::newRow("30 digits") << QByteArray("123456789012345678901234567890");
}

void TestTextToReal::longMantissaRoundsAtEveryDigit()
{
    QFETCH(QByteArray, digits);
    // The rule itself: value × 10 + digit, rounded to extended at every step.
    Extended expected = 0;
    for (char c : digits)
        expected = expected * 10 + (c - '0');
    QCOMPARE(TextToReal(digits, '.'), expected);
    // The mark after ten digits must leave the steps of the mantissa as they were and add a single
    // power: 19 digits give 10 - 19 = -9, one scaling by 1e-9.
    QCOMPARE(TextToReal(digits.left(10) + "." + digits.mid(10), '.'),
             expected * nearestPower(QByteArray::number(10 - digits.size()).constData()));
}

QTEST_APPLESS_MAIN(TestTextToReal)
#include "tst_texttoreal.moc"
