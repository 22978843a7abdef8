/*
 * Checks PrintedFromText against bytes worked out by hand. Each row of the data function runs
 * through one test function, which settles the rows marked as declined by the length -1 alone. For
 * the others it compares the form written from the digits with the expected bytes, then does the
 * same with the form that RealToGeneralChars writes for the value TextToReal reads, so the short
 * way and the long way are held to the same result.
 */
#include "analysis/PrintedFromText.h"
#include "analysis/TextToReal.h"

#include <QTest>

#include <array>

// The report's form of a value, written from the digits of its text: the
// general form (precision 9, exponent digits 1) worked out by hand, and the
// same bytes as the form written from the value read.
class TestPrintedFromText : public QObject
{
    Q_OBJECT

private slots:
    void printed_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<char>("mark");
        QTest::addColumn<QByteArray>("expected"); // "-" where it declines

        QTest::newRow("exponent form") << QByteArray("4.57629E1") << '.' << QByteArray("45.7629");
        QTest::newRow("plus, a trailing zero") << QByteArray("+1.50") << '.' << QByteArray("1.5");
        QTest::newRow("blanks") << QByteArray(" 7 ") << '.' << QByteArray("7");
        QTest::newRow("small, E form") << QByteArray("1e-7") << '.' << QByteArray("1E-7");
        QTest::newRow("minus zero") << QByteArray("-0") << '.' << QByteArray("0");
        QTest::newRow("the last plain small") << QByteArray("1e-4") << '.' << QByteArray("0.0001");
        QTest::newRow("the first E small") << QByteArray("0.00001") << '.' << QByteArray("1E-5");
        // The digits with e1 make 1234567890, ten integer digits where the precision is 9, so the
        // E form is due.
        QTest::newRow("ten integer digits")
            << QByteArray("123456789e1") << '.' << QByteArray("1.23456789E9");
        QTest::newRow("leading zeros") << QByteArray("-000.0250") << '.' << QByteArray("-0.025");
        QTest::newRow("comma mark") << QByteArray("12,5e-1") << ',' << QByteArray("1,25");
        QTest::newRow("ten significant digits: rounded, declined")
            << QByteArray("1.234567891") << '.' << QByteArray("-");
        QTest::newRow("far exponent: declined") << QByteArray("1E4001") << '.' << QByteArray("-");
        QTest::newRow("not a number: declined") << QByteArray("1,5") << '.' << QByteArray("-");
    }

    void printed()
    {
        QFETCH(QByteArray, text);
        QFETCH(char, mark);
        QFETCH(QByteArray, expected);
        std::array<char, RealTextCapacity> out{};
        const int length = PrintedFromText(text, mark, out);
        // A declined row stops here, because QByteArray given a length of -1 would measure the
        // array itself.
        if (expected == "-") {
            QCOMPARE(length, -1);
            return;
        }
        QCOMPARE(QByteArray(out.data(), length), expected);
        std::array<char, RealTextCapacity> fromValue{};
        const int valueLength = RealToGeneralChars(TextToReal(text, mark), 9, 1, mark, fromValue);
        QCOMPARE(QByteArray(fromValue.data(), valueLength), expected);
    }
};

QTEST_APPLESS_MAIN(TestPrintedFromText)
#include "tst_printedfromtext.moc"
