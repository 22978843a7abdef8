/*
 * Checks the results picture from its parts up to the finished file: axis ticks, figure texts, dot
 * swarms and density strips first, then picture data, descriptions, pixels and rendered bytes. The
 * helpers at the top turn plain numbers into samples, run them through the estimation and hand the
 * result to MakePictureData, so tests of whole pictures follow the path real results take.
 * Expected intervals come from R, and random samples use fixed seeds. Drawing needs a
 * QGuiApplication, which main creates before the tests run.
 */
#include "app/picture/Beeswarm.h"
#include "app/picture/DensityStrip.h"
#include "app/picture/FigureText.h"
#include "app/picture/PictureData.h"
#include "app/picture/PictureDescription.h"
#include "app/picture/PictureFile.h"
#include "app/picture/ResultsPicture.h"
#include "app/picture/RoundTicks.h"
#include "estimation/Estimate.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Samples count from 1: element 0 is a filler zero, so {1, 2, 3} becomes an array of size 4 with
// its first value at index 1.
SampleValues valuesOf(std::initializer_list<long double> values)
{
    SampleValues array(1, 0);
    for (const long double value : values)
        array.push_back(value);
    return array;
}

// The seed fixes the generator's numbers, but the standard leaves the normal distribution's
// algorithm to the library, so checks on these samples need tolerances rather than exact values.
SampleValues normalValues(int32_t n, double mean, double sd, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal(mean, sd);
    SampleValues array(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i)
        array.set(static_cast<size_t>(i), normal(random));
    return array;
}

// With the alternatives when asked, so that the bootstrap distribution is
// drawn too.
PictureData pictureOf(const SampleValues &x, const SampleValues &y, bool alternatives = false)
{
    // The filler element is not a value, so the count is one less than the size; an empty sample
    // has size 1 and count 0.
    const auto nx = static_cast<int32_t>(x.size()) - 1;
    const auto ny = static_cast<int32_t>(y.size()) - 1;
    Estimates estimates = Estimate(x, nx, y, ny);
    // This adds to estimates that Estimate has already made, and must come before MakePictureData
    // reads them, or the picture would have no bootstrap distribution.
    if (alternatives)
        EstimateAlternatives(estimates, x, nx, y, ny);
    return MakePictureData(estimates, Cp932("Ｘ変数"), Cp932("Ｙ変数"), x, y, '.');
}

QImage drawn(const PictureData &data)
{
    // QImage leaves its pixels uninitialised, so comparing two of these images relies on the
    // drawing covering the whole rectangle. The fixed size makes the images comparable.
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawResultsPicture(painter, QRectF(0, 0, 480, 320), data,
                       PictureStyle::Light(QGuiApplication::font()));
    return image;
}

// The words of an SVG picture, its texts' runs joined (the font fallback
// splits a line where its face changes).
QString svgWords(const QByteArray &svg)
{
    QXmlStreamReader xml(svg);
    QString words;
    // readElementText moves on to the closing tag, and the loop resumes from there. An element
    // nested inside a text would raise a reader error, which also ends the loop, so only flat
    // texts are collected in full.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
            words += xml.readElementText();
    return words;
}

PictureStyle lightStyle()
{
    return PictureStyle::Light(QGuiApplication::font());
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row. The column names given there must match those
// fetched.
class TstPicture : public QObject
{
    Q_OBJECT

private slots:
    // Each row expects a step whose ticks stay within both the range and the maximum count. From 0
    // to 10 with at most 6 ticks, a step of 1 would give 11 and a step of 2 gives exactly 6; from
    // -0.7 to 0.7 with at most 4, a step of 0.2 would give 7, so 0.5 is taken.
    void roundTicks_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("maxTicks");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QList<double>>("ticks");
        QTest::newRow("0 to 10") << 0.0 << 10.0 << 6 << 2.0 << 0
                                 << QList<double>{0, 2, 4, 6, 8, 10};
        QTest::newRow("sleep data")
            << -1.9 << 5.8 << 8 << 1.0 << 0 << QList<double>{-1, 0, 1, 2, 3, 4, 5};
        QTest::newRow("thousandths")
            << 0.0012 << 0.0047 << 5 << 0.001 << 3 << QList<double>{0.002, 0.003, 0.004};
        QTest::newRow("fives") << 13.0 << 37.0 << 6 << 5.0 << 0
                               << QList<double>{15, 20, 25, 30, 35};
        QTest::newRow("around zero") << -0.7 << 0.7 << 4 << 0.5 << 1 << QList<double>{-0.5, 0, 0.5};
    }

    // Very small and very large ticks share a power of ten; their labels
    // are short.
    void roundTicksShareAPowerOfTen_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("power");
        QTest::addColumn<QStringList>("labels");
        // The power is taken out of the labels: a tick at 2e-300 reads "2" with power -300. A
        // power of 0 means plain labels, which 52000 still gets while 5.2e6 does not.
        QTest::newRow("1e-300") << 0.5e-300 << 6.5e-300 << -300
                                << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("millions") << 0.0 << 5.2e6 << 6 << QStringList{"0", "1", "2", "3", "4", "5"};
        QTest::newRow("a typo of 52000, plain")
            << 0.0 << 52000.0 << 0 << QStringList{"0", "10000", "20000", "30000", "40000", "50000"};
        // The ticks are 1e-7 apart but share the power -6, so the labels need one decimal: 1.1e-6
        // reads "1.1".
        QTest::newRow("tenths of 1e-6")
            << 1.05e-6 << 1.45e-6 << -6 << QStringList{"1.1", "1.2", "1.3", "1.4"};
        QTest::newRow("plain thousands")
            << 0.0 << 5000.0 << 0 << QStringList{"0", "1000", "2000", "3000", "4000", "5000"};
    }

    void roundTicksShareAPowerOfTen()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, power);
        QFETCH(QStringList, labels);
        const RoundTicks made = RoundTicks::Over(low, high, 6);
        QCOMPARE(made.power, power);
        QStringList shown;
        for (const long double tick : made.values)
            shown << made.Label(tick, '.');
        QCOMPARE(shown, labels);
    }

    // The difference axis takes a scale of its own where the value axis's
    // would put its point on its zero tick: a mistyped 52000 among values
    // near 500 makes the value axis 52000 units tall.
    void theDifferenceAxisKeepsItsPointAndTicksApart()
    {
        const qreal line = 16;
        const qreal valueScale = 400.0 / 52000;
        // At 400 pixels for 52000 units, the 30 units from -20 to 10 would cover about 0.23
        // pixels. The axis must therefore leave the value scale and give them at least four lines,
        // 64 pixels. With zero at 250 on a plot from 20 to 420, the 20 units below zero limit the
        // scale to 8.5 pixels a unit, and the 10 above to 23.
        const DifferenceAxis typo = ScaleDifferenceAxis(-20, 10, valueScale, 250, 20, 420, line);
        QVERIFY(!typo.level);
        QVERIFY(typo.scale * 30 >= 4 * line);
        // Zero still sits level with the subtracted mean; the span stays on the plot.
        QVERIFY(250 - 10 * typo.scale >= 20 && 250 + 20 * typo.scale <= 420 + 1e-9);
        QVERIFY(!typo.ticks.values.empty());
        // Here 7.2 units at 40 pixels each span 288 pixels, so the ticks have room and the axis
        // must keep the value axis's scale unchanged.
        const DifferenceAxis example = ScaleDifferenceAxis(-5.6L, 1.6L, 40, 200, 20, 420, line);
        QVERIFY(example.level);
        QCOMPARE(example.scale, 40.0);
    }

    // Figures in the values' units keep their significant digits at any scale.
    void valueFiguresKeepTheirDigits_data()
    {
        QTest::addColumn<QList<double>>("x");
        QTest::addColumn<QList<double>>("y");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The form is chosen from the samples and then applied to a single value, so a row tests
        // the pair of them: among values of 1 to 6, 2 reads "2.000", but -0.00002 must turn to an
        // exponent instead of vanishing into "0.000".
        const QList<double> example{1, 2, 3};
        const QList<double> exampleY{2, 4, 6};
        QTest::newRow("three decimals") << example << exampleY << 2.0 << "2.000";
        QTest::newRow("near zero, not zero") << example << exampleY << -0.00002 << "-2E-5";
        QTest::newRow("1e-300") << QList<double>{1e-300, 2e-300, 3e-300}
                                << QList<double>{2e-300, 4e-300, 6e-300} << 4e-300 << "4E-300";
        QTest::newRow("1e-300, an sd")
            << QList<double>{1e-300, 2e-300, 3e-300} << QList<double>{2e-300, 4e-300, 6e-300}
            << 1.23456e-300 << "1.235E-300";
        QTest::newRow("1e300") << QList<double>{1e300, 2e300} << QList<double>{3e300, 5e300}
                               << 4e300 << "4E300";
        // Doubles near 1e15 are 0.125 apart, so 1e15 + 1.5 is held exactly and its one decimal is
        // a true digit. A form with fewer digits would merge values that differ within the sample.
        QTest::newRow("a spread of 1 near 1e15")
            << QList<double>{1e15, 1e15 + 2} << QList<double>{1e15 + 1, 1e15 + 3} << 1e15 + 1.5
            << "1000000000000001.5";
    }

    void valueFiguresKeepTheirDigits()
    {
        QFETCH(QList<double>, x);
        QFETCH(QList<double>, y);
        QFETCH(double, value);
        QFETCH(QString, text);
        SampleValues valuesX(1, 0), valuesY(1, 0);
        for (const double v : x)
            valuesX.push_back(v);
        for (const double v : y)
            valuesY.push_back(v);
        const PictureData data = pictureOf(valuesX, valuesY);
        QCOMPARE(data.valueForm.Text(static_cast<long double>(value), '.'), text);
    }

    // The picture draws any finite data, with its power of ten in the
    // axis's title, the words chosen, and a generic family after its font.
    void thePictureDrawsAnyScaleInTheWordsChosen()
    {
        PictureData data =
            pictureOf(valuesOf({1e-300L, 2e-300L, 3e-300L}), valuesOf({2e-300L, 4e-300L, 6e-300L}));
        data.choices.axisTitle = QStringLiteral("反応時間");
        const QByteArray bytes = RenderPicture(PictureFormat::Svg, data, lightStyle(), {720, 480});
        const QString svg = svgWords(bytes);
        // This message stands for a picture without drawable values; values near 1e-300 must not
        // be taken for that case.
        QVERIFY(!svg.contains(QStringLiteral("描ける値がありません")));
        QVERIFY(svg.contains(QStringLiteral("×10")));
        // The sign is the typographic minus, not a hyphen, as in the name of the difference below.
        QVERIFY(svg.contains(QStringLiteral("−300")));
        QVERIFY(svg.contains(QStringLiteral("反応時間")));
        QVERIFY(svg.contains(QStringLiteral("平均の差")));
        QVERIFY(svg.contains(QStringLiteral("Ｘ変数 − Ｙ変数")));
        // A viewer without the chosen font needs a generic family to fall back on. The pattern
        // after this matches a font-family attribute without a comma, that is, a single family
        // with no fallback, and no such attribute may occur.
        QVERIFY(bytes.contains(", sans-serif\""));
        QVERIFY(!QString::fromUtf8(bytes).contains(
            QRegularExpression(QStringLiteral("font-family=\"[^\",]*\""))));

        // Only the words change here; the axis title typed by the reader stays in data, and the
        // last check looks for a Japanese word that title does not contain.
        data.choices.words = PictureChoices::Words::English;
        const QString english =
            svgWords(RenderPicture(PictureFormat::Svg, data, lightStyle(), {720, 480}));
        QVERIFY(english.contains(QStringLiteral("Difference")));
        QVERIFY(english.contains(QStringLiteral("95% CI")));
        QVERIFY(!english.contains(QStringLiteral("平均")));
    }

    void roundTicks()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, maxTicks);
        QFETCH(double, step);
        QFETCH(int, decimals);
        QFETCH(QList<double>, ticks);
        const RoundTicks made = RoundTicks::Over(low, high, maxTicks);
        QCOMPARE(static_cast<double>(made.step), step);
        QCOMPARE(made.decimals, decimals);
        // The sizes are compared first because a failed QCOMPARE leaves the test, which keeps the
        // loop below from indexing past the ticks made.
        QCOMPARE(made.values.size(), static_cast<size_t>(ticks.size()));
        // An absolute tolerance is used because some expected ticks are 0, where a relative
        // comparison would leave no room for rounding.
        for (qsizetype i = 0; i < ticks.size(); ++i)
            QVERIFY2(std::fabs(static_cast<double>(made.values[static_cast<size_t>(i)]) -
                               ticks[i]) < 1e-12,
                     qPrintable(QString::number(i)));
    }

    void theSwarmKeepsEveryDotApart()
    {
        // Ties (whole numbers) and a dense middle: no two dots overlap, and
        // each lies as near the middle as the dots before it allow.
        std::mt19937_64 random(3);
        std::normal_distribution<double> normal(50, 4);
        std::vector<double> positions;
        for (int i = 0; i < 400; ++i)
            positions.push_back(std::round(normal(random)));
        // SwarmOffsets gets ascending positions, and the check below needs them too: once a dot
        // lies a full diameter further along, no later one can touch this dot, so the inner loop
        // may stop.
        std::sort(positions.begin(), positions.end());
        const double diameter = 3;
        const std::vector<double> offsets = SwarmOffsets(positions, diameter);
        QCOMPARE(offsets.size(), positions.size());
        for (size_t i = 0; i < positions.size(); ++i)
            for (size_t j = i + 1; j < positions.size() && positions[j] - positions[i] < diameter;
                 ++j) {
                const double dx = offsets[j] - offsets[i];
                const double dy = positions[j] - positions[i];
                // Two dots are apart when their centres are at least a diameter from each other;
                // comparing squares avoids a root, and the small slack allows for dots that just
                // touch.
                QVERIFY2(dx * dx + dy * dy >= diameter * diameter * (1 - 1e-9),
                         qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
            }
        // Three tied dots of diameter 1 show the order of placing: the first takes the middle, the
        // second goes one diameter to the positive side and the third one to the negative side.
        // Dots 5 apart do not touch, so both stay in the middle.
        QCOMPARE(SwarmOffsets(std::vector<double>{0, 0, 0}, 1), (std::vector<double>{0, 1, -1}));
        QCOMPARE(SwarmOffsets(std::vector<double>{0, 5}, 1), (std::vector<double>{0, 0}));
    }

    void figureTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three decimals") << FixedText(-1.5804L, 3, '.') << "-1.580";
        // 0.0625 is exact in binary, so this is a real tie: rounding half to even would give
        // 0.062. The row for 2.5 checks the same rule, where half to even would give 2.
        QTest::newRow("half away from zero") << FixedText(0.0625L, 3, '.') << "0.063";
        QTest::newRow("no minus zero") << FixedText(-0.0004L, 3, '.') << "0.000";
        QTest::newRow("no decimals") << FixedText(2.5L, 0, '.') << "3";
        QTest::newRow("a comma") << FixedText(Figure(1.25L), 2, ',') << "1,25";
        QTest::newRow("no figure") << FixedText(Figure(), 3, '.') << "";
        QTest::newRow("p") << PValueText(0.07918L, '.') << "0.079";
        // The limit itself is still written as a figure; only values below it become "< 0.001".
        QTest::newRow("p at 0.001") << PValueText(0.001L, '.') << "0.001";
        QTest::newRow("small p") << PValueText(0.0000123L, '.') << "< 0.001";
        QTest::newRow("small p, comma") << PValueText(1e-20L, ',') << "< 0,001";
        QTest::newRow("exact") << ExactText(0.1L, '.') << "0.1";
        QTest::newRow("exact, 18 digits") << ExactText(2.0L / 3, '.') << "0.666666666666666667";
        QTest::newRow("exact, comma") << ExactText(-2.5L, ',') << "-2,5";
    }

    void figureTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void decimalsFollowTheSpread()
    {
        // These rows keep four significant digits of the spread: 1.79 as 1.790, 0.0123 as 0.01230,
        // 2345 as it is. A missing or zero spread gives no scale to go by, so three decimals are
        // used.
        QCOMPARE(DecimalsFor(1.79L), 3);
        QCOMPARE(DecimalsFor(0.0123L), 5);
        QCOMPARE(DecimalsFor(2345.0L), 0);
        QCOMPARE(DecimalsFor(Figure()), 3);
        QCOMPARE(DecimalsFor(0.0L), 3);
    }

    void theDensityPeaksWhereTheValuesLie()
    {
        // The 161 points run from 2 to 18, 0.1 apart, so point 60 is the value 8, one standard
        // deviation below the mean, and the end points lie four away, where the density is almost
        // nothing. The last two arguments, 0 and 20, bound what counts as an outlier, not the
        // grid.
        const SampleValues values = normalValues(100000, 10, 2, 5);
        const std::vector<float> density =
            DensityStrip::Of(values, 100000, 2, 18, 0.2L, 161, 0, 20).density;
        QCOMPARE(density.size(), size_t{161});
        const auto peak = std::max_element(density.begin(), density.end()) - density.begin();
        // Point 80 is the value 10.
        QVERIFY2(std::abs(peak - 80) <= 3, qPrintable(QString::number(peak)));
        // The strip is scaled by its own maximum, so the peak is exactly 1 whatever the sample's
        // size.
        QCOMPARE(density[static_cast<size_t>(peak)], 1.0f);
        // One standard deviation off, the normal density is e^-1/2 of its peak.
        QVERIFY(std::fabs(density[60] - 0.6065f) < 0.05f);
        QVERIFY(density[0] < 0.01f && density[160] < 0.01f);
        // All values alike: a flat strip.
        QCOMPARE(DensityStrip::Of(valuesOf({3, 3}), 2, 3, 3, 0, 4, 0, 9).density,
                 (std::vector<float>(4, 1.0f)));
    }

    // Among a million values the one mistyped stands out as a dot.
    void valuesFarOutAreKeptAsDots()
    {
        SampleValues values = normalValues(1'000'000, 61.2, 8.5, 9);
        // The mistyped value sits in the middle of the array, so it has to be found by its size
        // and not by its position.
        values.set(500'000, 612);
        const PictureData data = pictureOf(values, normalValues(10, 60, 8, 4));
        QVERIFY(data.x.dots.empty());
        // Beyond 3 interquartile ranges a normal sample has about 2 in a million.
        QVERIFY(data.x.outliers.size() <= 10);
        QCOMPARE(data.x.outliers.back(), 612.0L);
        // With bounds of 0 and 200, only -500 and 612 lie outside. They come out ascending
        // although 612 stands first in the sample, which is also why the check above looks for 612
        // at the back.
        const DensityStrip strip =
            DensityStrip::Of(valuesOf({1, 2, 3, 612, -500}), 5, -500, 612, 1, 64, 0, 200);
        QCOMPARE(strip.outliers, (std::vector<long double>{-500, 612}));
    }

    void thePictureDataShowDotsOrADensity()
    {
        // The means are 2 and 4, so X − Y is -2, and swapping turns both the sign and the order of
        // the names.
        const PictureData example = pictureOf(valuesOf({1, 2, 3}), valuesOf({2, 4, 6}));
        QCOMPARE(example.x.dots, (std::vector<long double>{1, 2, 3}));
        QCOMPARE(example.y.dots, (std::vector<long double>{2, 4, 6}));
        QVERIFY(example.x.density.empty());
        // X − Y, as t, with Student's interval from R: -5.58437521803005 … 1.58437521803005.
        const ShownDifference shown = example.Difference();
        QCOMPARE(static_cast<double>(*shown.value), -2.0);
        QVERIFY(std::fabs(static_cast<double>(*shown.low) + 5.58437521803005) < 1e-12);
        QVERIFY(std::fabs(static_cast<double>(*shown.high) - 1.58437521803005) < 1e-12);
        // The difference points at the sample inside the picture data it came from, so it must not
        // outlive that data; the swapped copy accordingly has to point at its own x.
        QCOMPARE(shown.subtracted, &example.y);
        QCOMPARE(example.DifferenceName(), QStringLiteral("Ｘ変数 − Ｙ変数"));
        // Swapped, Y − X, with Welch's interval: R t.test(y, x) -2.1553995031825 6.1553995031825.
        PictureData swapped = example;
        swapped.choices.swapped = true;
        swapped.choices.interval = PictureChoices::Interval::Welch;
        const ShownDifference turned = swapped.Difference();
        QCOMPARE(static_cast<double>(*turned.value), 2.0);
        QVERIFY(std::fabs(static_cast<double>(*turned.low) + 2.1553995031825) < 1e-12);
        QVERIFY(std::fabs(static_cast<double>(*turned.high) - 6.1553995031825) < 1e-12);
        QCOMPARE(turned.subtracted, &swapped.x);
        QCOMPARE(swapped.DifferenceName(), QStringLiteral("Ｙ変数 − Ｘ変数"));

        // One value more than the limit switches a sample from dots to a density, while a sample
        // exactly at the limit keeps its dots. Each sample is judged by itself, so one picture can
        // show both.
        const int32_t beyond = PictureData::DotLimit + 1;
        const PictureData large =
            pictureOf(normalValues(beyond, 0, 1, 1), normalValues(PictureData::DotLimit, 0, 1, 2));
        QVERIFY(large.x.dots.empty());
        QCOMPARE(large.x.density.size(), static_cast<size_t>(PictureData::DensityPoints));
        QCOMPARE(large.y.dots.size(), static_cast<size_t>(PictureData::DotLimit));
    }

    void theDescriptionSaysWhatThePictureShows()
    {
        // The samples sum to 7.5 and 23.3, which gives means of 0.750 and 2.330 and a difference
        // of -1.580. No alternatives are estimated here, so the text has no part about the
        // bootstrap distribution.
        const PictureData sleep =
            pictureOf(valuesOf({0.7L, -1.6L, -0.2L, -1.2L, -0.1L, 3.4L, 3.7L, 0.8L, 0.0L, 2.0L}),
                      valuesOf({1.9L, 0.8L, 1.1L, 0.1L, -0.1L, 4.4L, 5.5L, 1.6L, 4.6L, 3.4L}));
        // R: t.test(x) -0.5297804 2.0297804; t.test(y) 0.8976775 3.7623225;
        // t.test(x, y, var.equal = TRUE) -3.363874 0.203874.
        QCOMPARE(
            DescribePicture(sleep),
            QStringLiteral("Ｘ変数: n = 10、平均 0.750、95% 信頼区間 -0.530 〜 2.030、値は点で。"
                           "Ｙ変数: n = 10、平均 2.330、95% 信頼区間 0.898 〜 3.762、値は点で。"
                           "平均の差 Ｘ変数 − Ｙ変数: -1.580、95% 信頼区間 -3.364 〜 0.204。"));
    }

    // Any data the collection lets through draw without a fault: no
    // values, one value, equal values, values beyond a double's range.
    // The bootstrap distribution of X − Y: its peak by the difference, its
    // ends beyond the extreme resamples.
    void theBootstrapShapeLiesAboutTheDifference()
    {
        std::mt19937_64 random(5);
        std::normal_distribution<double> normal(-2, 0.5); // X − Y
        std::vector<long double> replicates(5000);
        for (long double &r : replicates)
            r = normal(random);
        const BootstrapShape shape = BootstrapShapeOf(replicates);
        QCOMPARE(shape.density.size(), size_t{BootstrapShape::Points});
        // The standard deviation is 0.5, so the shape must reach below -3.5 and above -0.5,
        // leaving room for both tails to fall almost to nothing at its ends.
        QVERIFY(shape.from < -2 - 3 * 0.5 && shape.to > -2 + 3 * 0.5);
        const auto peak = std::max_element(shape.density.begin(), shape.density.end());
        QCOMPARE(*peak, 1.0f);
        // The points include both ends, so there is one interval fewer than points; dividing by
        // Points would shift the computed place of the peak.
        const long double step = (shape.to - shape.from) / (BootstrapShape::Points - 1);
        const long double at =
            shape.from + step * static_cast<long double>(peak - shape.density.begin());
        QVERIFY2(std::fabs(at + 2) < 0.15L, qPrintable(QString::number(static_cast<double>(at))));
        QVERIFY(shape.density.front() < 0.01f && shape.density.back() < 0.01f);
        // Nothing to draw without a spread of resamples.
        QVERIFY(BootstrapShapeOf({}).density.empty());
        // A hundred equal replicates have no width to spread a density over, so the result is
        // empty, as it is for no replicates at all.
        QVERIFY(BootstrapShapeOf(std::vector<long double>(100, 1.5L)).density.empty());
    }

    // The window's switch leaves the distribution out, and only it.
    void theBootstrapDistributionIsDrawnUnlessSwitchedOff()
    {
        // The last argument asks for the alternatives; without them there would be no distribution
        // to switch off, which the next check rules out.
        PictureData data = pictureOf(normalValues(30, 10, 2, 1), normalValues(25, 12, 2, 2), true);
        QVERIFY(!data.bootstrap.density.empty());
        const QImage with = drawn(data);
        QVERIFY(DescribePicture(data).contains(QStringLiteral("ブートストラップ分布")));
        data.drawBootstrap = false;
        const QImage without = drawn(data);
        QVERIFY(!DescribePicture(data).contains(QStringLiteral("ブートストラップ分布")));
        QVERIFY(with != without);
        // Removing the data must give the same pixels as turning the switch off, which shows that
        // the switch hides the distribution and changes nothing else.
        data.bootstrap = {};
        QCOMPARE(drawn(data), without);
    }

    void unusualDataStillDraw_data()
    {
        QTest::addColumn<QList<double>>("x");
        QTest::addColumn<QList<double>>("y");
        // Empty samples, single values and equal values leave a mean, a spread or an interval
        // undefined or zero, while the last two rows strain the range and the precision of the
        // numbers.
        QTest::newRow("no values") << QList<double>{} << QList<double>{};
        QTest::newRow("one empty sample") << QList<double>{1, 2} << QList<double>{};
        QTest::newRow("one value each") << QList<double>{5} << QList<double>{7};
        QTest::newRow("equal values") << QList<double>{2, 2, 2} << QList<double>{2, 2};
        QTest::newRow("huge values") << QList<double>{1e300, -1e300} << QList<double>{1e300, 0};
        QTest::newRow("a tiny spread far from zero")
            << QList<double>{1e15, 1e15 + 1} << QList<double>{1e15 + 2, 1e15 + 3};
    }

    void unusualDataStillDraw()
    {
        QFETCH(QList<double>, x);
        QFETCH(QList<double>, y);
        // The valuesOf helper takes an initializer list, which a list fetched from the test table
        // cannot become, so this builds the same array with its filler element.
        auto toValues = [](const QList<double> &list) {
            SampleValues values(1, 0);
            for (const double v : list)
                values.push_back(v);
            return values;
        };
        const PictureData data = pictureOf(toValues(x), toValues(y), true);
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawResultsPicture(painter, QRectF(0, 0, 400, 300), data, lightStyle());
        painter.end();
        // The same data also go through the SVG output, so both painting to an image and writing a
        // file must cope with them.
        QVERIFY(!RenderPicture(PictureFormat::Svg, data, lightStyle(), {400, 300}).isEmpty());
    }

    void longDoublesBeyondDoubleRangeDraw()
    {
        // A double ends near 1.8e308, so these values turn infinite wherever they are narrowed.
        // They need a wider long double, and even an 80-bit one ends near 1.2e4932, below the
        // square of 1e4000. The test passes if the drawing returns.
        const PictureData data = pictureOf(valuesOf({1e4000L, 2e4000L}), valuesOf({3e4000L}));
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        DrawResultsPicture(painter, QRectF(0, 0, 400, 300), data, lightStyle());
    }

    void formatsGoByTheSuffix_data()
    {
        // Case does not matter, and only the file name's own suffix counts: the dot in the folder
        // "dir.x" is ignored, and a file called just "png" has no suffix. The format travels as an
        // int so that -1 can stand for none.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format"); // -1 for none
        QTest::newRow("png") << "a.png" << int(PictureFormat::Png);
        QTest::newRow("SVG") << "dir.x/B.SVG" << int(PictureFormat::Svg);
        QTest::newRow("Pdf") << "c.Pdf" << int(PictureFormat::Pdf);
        QTest::newRow("jpg") << "d.jpg" << -1;
        QTest::newRow("no suffix") << "png" << -1;
    }

    void formatsGoByTheSuffix()
    {
        QFETCH(QString, name);
        QFETCH(int, format);
        const std::optional<PictureFormat> found = PictureFormatOf(name);
        QCOMPARE(found ? int(*found) : -1, format);
    }

    void eachFormatIsWhatItSays()
    {
        const PictureData data = pictureOf(valuesOf({1, 2, 3}), valuesOf({2, 4, 6}));
        const QSizeF size(720, 480);

        // The array is not const because QBuffer takes a pointer to it and reads from it in place;
        // it must live as long as the reader.
        QByteArray png = RenderPicture(PictureFormat::Png, data, lightStyle(), size);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QBuffer pngBuffer(&png);
        QImageReader reader(&pngBuffer);
        QCOMPARE(reader.format(), QByteArray("png"));
        // Twice the picture's size, for sharp print and dense screens.
        QCOMPARE(reader.size(), QSize(1440, 960));

        const QByteArray svg = RenderPicture(PictureFormat::Svg, data, lightStyle(), size);
        QXmlStreamReader xml(svg);
        // Skips whatever precedes the root element, such as the XML declaration, so that the name
        // and attributes read next belong to the root.
        while (!xml.atEnd() && !xml.isStartElement())
            xml.readNext();
        QCOMPARE(xml.name(), QStringLiteral("svg"));
        QCOMPARE(xml.attributes().value(QStringLiteral("viewBox")), QStringLiteral("0 0 720 480"));
        // Dots may be written as circles or as paths, so either will do.
        QVERIFY(svg.contains("<circle") || svg.contains("<path"));

        const QByteArray pdf = RenderPicture(PictureFormat::Pdf, data, lightStyle(), size);
        QVERIFY(pdf.startsWith("%PDF-"));
        QVERIFY(pdf.trimmed().endsWith("%%EOF"));
        // The page is the picture: 720 × 480 pixels of 1/96 inch are 540 × 360 points.
        QVERIFY(pdf.contains("/MediaBox [0 0 540.000000 360.000000]"));
    }

    void aFileIsWrittenWholeOrNotAtAll()
    {
        QTemporaryDir dir;
        const PictureData data = pictureOf(valuesOf({1, 2, 3}), valuesOf({2, 4, 6}));
        const QString name = dir.filePath(QStringLiteral("結果.pdf"));
        // An existing file under the same name makes the first write a replacement, and the
        // non-ASCII name checks that it passes through intact.
        QVERIFY(WriteFileBytes(name, "old"));
        WritePictureFile(name, PictureFormat::Pdf, data, lightStyle(), {720, 480});
        QVERIFY(ReadFileBytes(name).startsWith("%PDF-"));

        const QString missing = dir.filePath(QStringLiteral("no-such-folder/a.png"));
        try {
            // The write has to throw; if it returns, QFAIL ends the test. A missing folder is
            // reported with code 3.
            WritePictureFile(missing, PictureFormat::Png, data, lightStyle(), {720, 480});
            QFAIL("a picture in a missing folder was written");
        } catch (const EInOutError &failure) {
            QCOMPARE(failure.code(), 3);
        }
        // Hidden files are listed too, so a temporary file left behind by either write would show
        // up. One name in the list means the failed write left nothing in the directory.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("結果.pdf")});
    }
};

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while QGuiApplication is constructed, so this has to be set
    // first. The offscreen plugin lets the tests draw on a machine without a display, and replaces
    // whatever platform the environment had set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TstPicture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picture.moc"
