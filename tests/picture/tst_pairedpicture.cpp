#include "app/picture/PairedPicture.h"
#include "app/picture/PictureFile.h"
#include "app/picture/ResultsPicture.h"
#include "estimation/Estimate.h"
#include "textio/Cp932.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

SampleValues valuesOf(const QList<double> &list)
{
    SampleValues values(1, 0);
    for (const double v : list)
        values.push_back(v);
    return values;
}

PictureData pairedPictureOf(const SampleValues &x, const SampleValues &y)
{
    const PairedValues pairs =
        PairRows(x, static_cast<int32_t>(x.size()) - 1, y, static_cast<int32_t>(y.size()) - 1);
    return MakePairedPictureData(Estimate(pairs.x, pairs.n, pairs.y, pairs.n),
                                 EstimatePaired(pairs), pairs, Cp932("前"), Cp932("後"), '.');
}

QImage drawn(const PictureData &data)
{
    QImage image(720, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawResultsPicture(painter, QRectF(0, 0, 720, 480), data,
                       PictureStyle::Light(QGuiApplication::font()));
    return image;
}

const QList<double> SleepX{0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0};
const QList<double> SleepY{1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4};

} // namespace

// The picture of paired samples: its data from the pairs, and its drawing.
class TstPairedPicture : public QObject
{
    Q_OBJECT

private slots:
    // R's sleep data: every pair a line in row order, the differences
    // ascending, their mean and interval as t.test(paired = TRUE) gives them.
    void theDataOfTheSleepPairs()
    {
        const PictureData data = pairedPictureOf(valuesOf(SleepX), valuesOf(SleepY));
        QVERIFY(data.paired);
        const PairedPicture &p = *data.paired;
        QCOMPARE(p.n, 10);
        QCOMPARE(p.leftOut, 0);
        QCOMPARE(p.lines.size(), size_t{10});
        QCOMPARE(static_cast<double>(p.lines.front().first), 0.7);
        QCOMPARE(static_cast<double>(p.lines.front().second), 1.9);
        QCOMPARE(p.dots.size(), size_t{10});
        QVERIFY(std::is_sorted(p.dots.begin(), p.dots.end()));
        QVERIFY(std::fabs(p.dots.front() + 4.6L) < 1e-15L);
        QCOMPARE(p.dots.back(), 0.0L);
        QVERIFY(std::fabs(*p.mean + 1.58L) < 1e-15L);
        QVERIFY(std::fabs(*p.ciLow + 2.4598857632769824L) < 1e-12L);
        QVERIFY(std::fabs(*p.ciHigh + 0.70011423672301754L) < 1e-12L);
        QCOMPARE(data.x.n, 10);
        QCOMPARE(data.x.name, QStringLiteral("前"));
    }

    // Many pairs: lines for an even spread of rows, the differences as a
    // density strip; the rows of the longer sheet past the shorter counted.
    void manyPairs()
    {
        constexpr int32_t n = 100000;
        SampleValues x(1, 0), y(1, 0);
        for (int32_t i = 1; i <= n + 7; ++i) {
            x.push_back(std::sin(i) * 10);
            if (i <= n)
                y.push_back(std::cos(i * 0.7) * 3 + 1);
        }
        const PictureData data = pairedPictureOf(x, y);
        const PairedPicture &p = *data.paired;
        QCOMPARE(p.n, n);
        QCOMPARE(p.leftOut, 7);
        QVERIFY(p.lines.size() <= size_t{PairedPicture::LineLimit});
        QVERIFY(p.lines.size() > size_t{PairedPicture::LineLimit / 2});
        QVERIFY(p.dots.empty());
        QCOMPARE(p.density.size(), size_t{PictureData::DensityPoints});
    }

    // The paired picture is what paired data draw, not the samples apart.
    void pairedDataDrawThePairs()
    {
        PictureData data = pairedPictureOf(valuesOf(SleepX), valuesOf(SleepY));
        const QImage paired = drawn(data);
        data.paired.reset();
        QVERIFY(paired != drawn(data));
    }

    // The reader's choices reach the pairs' picture: the difference the
    // other way, the words in English.
    void theChoicesChangeThePicture()
    {
        PictureData data = pairedPictureOf(valuesOf(SleepX), valuesOf(SleepY));
        const QImage plain = drawn(data);
        data.choices.swapped = true;
        const QImage swapped = drawn(data);
        QVERIFY(swapped != plain);
        data.choices.swapped = false;
        data.choices.words = PictureChoices::Words::English;
        QVERIFY(drawn(data) != plain);
    }

    // What the collection lets through draws without a fault.
    void unusualPairsStillDraw_data()
    {
        QTest::addColumn<QList<double>>("x");
        QTest::addColumn<QList<double>>("y");
        QTest::newRow("no pairs") << QList<double>{} << QList<double>{1, 2};
        QTest::newRow("one pair") << QList<double>{5} << QList<double>{7, 8};
        QTest::newRow("equal differences") << QList<double>{3, 4, 5} << QList<double>{1, 2, 3};
        QTest::newRow("no differences") << QList<double>{3, 4} << QList<double>{3, 4};
        QTest::newRow("huge values") << QList<double>{1e300, -1e300} << QList<double>{-1e300, 0};
    }

    void unusualPairsStillDraw()
    {
        QFETCH(QList<double>, x);
        QFETCH(QList<double>, y);
        const PictureData data = pairedPictureOf(valuesOf(x), valuesOf(y));
        drawn(data);
        QVERIFY(!RenderPicture(PictureFormat::Svg, data,
                               PictureStyle::Light(QGuiApplication::font()), {400, 300})
                     .isEmpty());
    }
};

QTEST_MAIN(TstPairedPicture)
#include "tst_pairedpicture.moc"
