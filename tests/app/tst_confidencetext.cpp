/*
 * Checks that a confidence level held as a fraction is shown as a percentage, and that typed text
 * is read back into a fraction or refused. Each test takes its rows from the _data slot of the
 * same name.
 */
#include "app/cli/ConfidenceText.h"

#include <QTest>

#include <optional>

// The confidence level as the results window takes it typed and shows it.
class TstConfidenceText : public QObject
{
    Q_OBJECT

private slots:
    void percent_data()
    {
        QTest::addColumn<double>("confidence");
        QTest::addColumn<QString>("percent");
        QTest::newRow("95 %") << 0.95 << "95";
        QTest::newRow("90 %") << 0.9 << "90";
        QTest::newRow("99.5 %, not 100") << 0.995 << "99.5";
        QTest::newRow("99.99 %") << 0.9999 << "99.99";
        QTest::newRow("50 %") << 0.5 << "50";
        // 12.3456789 is rounded, not cut, to 12.3457.
        QTest::newRow("more decimals than shown") << 0.123456789 << "12.3457";
    }

    void percent()
    {
        QFETCH(double, confidence);
        QFETCH(QString, percent);
        // The double nearest 0.95 lies slightly below it and widening keeps that error, so the
        // text must come from rounding to give 95.
        QCOMPARE(ConfidenceText::Percent(static_cast<long double>(confidence)), percent);
    }

    void ofPercent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("confidence"); // 0: refused
        QTest::newRow("95") << "95" << 0.95;
        QTest::newRow("95%") << "95%" << 0.95;
        QTest::newRow("spaces and a full-width sign") << " 95 ％" << 0.95;
        QTest::newRow("a decimal point") << "99.5" << 0.995;
        QTest::newRow("a decimal comma") << "99,5" << 0.995;
        QTest::newRow("100 is no level") << "100" << 0.0;
        QTest::newRow("0 is no level") << "0" << 0.0;
        QTest::newRow("a negative one") << "-5" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("a word") << "abc" << 0.0;
        QTest::newRow("two signs") << "95%%" << 0.0;
        QTest::newRow("full-width digits") << "９５" << 0.0;
        // NaN compares false with everything, so a check that only rejects values outside the
        // range would let it through.
        QTest::newRow("nan") << "nan" << 0.0;
    }

    void ofPercent()
    {
        QFETCH(QString, text);
        QFETCH(double, confidence);
        const std::optional<long double> read = ConfidenceText::OfPercent(text);
        // 0 can stand for refusal because no accepted level is 0; a mismatch returns here, before
        // the value is read.
        QCOMPARE(read.has_value(), confidence > 0);
        if (read)
            QCOMPARE(static_cast<double>(*read), confidence);
    }
};

QTEST_APPLESS_MAIN(TstConfidenceText)
#include "tst_confidencetext.moc"
