#include "analysis/TextToReal.h"
#include "analysis/TypedAsPrinted.h"
#include "textio/NumberForms.h"

#include <QTest>

#include <random>

// A report copies a typed text only where forming the value's general form
// (precision 9, exponent digits 1) would give that very text.
class TestTypedAsPrinted : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void everyCopiedTextPrintsAsItself();
};

void TestTypedAsPrinted::texts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("mark");
    QTest::addColumn<bool>("copied");

    // Plain decimals whose general form is themselves.
    QTest::newRow("typical value") << QByteArray("51.2345") << '.' << true;
    QTest::newRow("negative") << QByteArray("-2.5") << '.' << true;
    QTest::newRow("integer") << QByteArray("100") << '.' << true;
    QTest::newRow("zero") << QByteArray("0") << '.' << true;
    QTest::newRow("nine digits") << QByteArray("123456789") << '.' << true;
    QTest::newRow("nine significant digits") << QByteArray("1234.56789") << '.' << true;
    QTest::newRow("three zeros after the mark") << QByteArray("-0.0005") << '.' << true;
    QTest::newRow("nine digits after zeros") << QByteArray("0.000123456789") << '.' << true;
    QTest::newRow("comma mark") << QByteArray("7,25") << ',' << true;
    // Texts that print otherwise, and those the copy leaves to the general path.
    QTest::newRow("trailing zero, prints 1.5") << QByteArray("1.50") << '.' << false;
    QTest::newRow("ten digits, prints 1.23456789E9") << QByteArray("1234567891") << '.' << false;
    QTest::newRow("ten significant digits, rounded") << QByteArray("1.234567891") << '.' << false;
    QTest::newRow("four zeros, prints 1E-5") << QByteArray("0.00001") << '.' << false;
    QTest::newRow("plus sign, prints 1") << QByteArray("+1") << '.' << false;
    QTest::newRow("negative zero, prints 0") << QByteArray("-0") << '.' << false;
    QTest::newRow("leading zero, prints 7") << QByteArray("007") << '.' << false;
    QTest::newRow("no integer digit, prints 0.5") << QByteArray(".5") << '.' << false;
    QTest::newRow("mark without fraction, prints 5") << QByteArray("5.") << '.' << false;
    QTest::newRow("exponent, prints 1000") << QByteArray("1e3") << '.' << false;
    QTest::newRow("blanks, prints 12") << QByteArray(" 12 ") << '.' << false;
    QTest::newRow("the other mark, not a number") << QByteArray("1,5") << '.' << false;
    QTest::newRow("empty, not a number") << QByteArray("") << '.' << false;
    QTest::newRow("sign alone, not a number") << QByteArray("-") << '.' << false;
    QTest::newRow("another mark") << QByteArray("1;5") << ';' << false;
}

void TestTypedAsPrinted::texts()
{
    QFETCH(QByteArray, text);
    QFETCH(char, mark);
    QFETCH(bool, copied);
    QCOMPARE(TypedAsPrinted(text, mark), copied);
    if (copied)
        QCOMPARE(RealToGeneralText(TextToReal(text, mark), 9, 1, mark), text);
}

// Plain decimals of every shape near the limits (1 to 11 digits, the mark
// anywhere, runs of zeros and nines): each one copied must print as itself.
void TestTypedAsPrinted::everyCopiedTextPrintsAsItself()
{
    std::mt19937 random(20240611);
    const char digits[] = "0123456789990000";
    int copied = 0;
    for (int i = 0; i < 200000; ++i) {
        QByteArray text;
        if (random() % 4 == 0)
            text += '-';
        const int length = 1 + static_cast<int>(random() % 11);
        for (int k = 0; k < length; ++k)
            text += digits[random() % 16];
        const auto point =
            static_cast<qsizetype>(random() % static_cast<unsigned>(text.size() + 1));
        const char mark = random() % 2 == 0 ? '.' : ',';
        if (point < text.size() && random() % 5 != 0)
            text.insert(point, mark);
        if (!TypedAsPrinted(text, mark))
            continue;
        ++copied;
        QCOMPARE(RealToGeneralText(TextToReal(text, mark), 9, 1, mark), text);
    }
    // The shapes are such that many are copied.
    QVERIFY(copied > 20000);
}

QTEST_APPLESS_MAIN(TestTypedAsPrinted)
#include "tst_typedasprinted.moc"
