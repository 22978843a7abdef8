/*
 * Runs the ttest program as a child process with --summary on a small data file and compares its
 * text, JSON and APA output with figures taken from R. A test builds the file's bytes with
 * DataFileBytes, run() writes them into a fresh folder and starts the program, and the outcome's
 * output, error text and exit status are then checked. JSON output goes through parsed() and is
 * looked up by "section.key" names. Two locales are compiled once before the first test, and the
 * checks that need one are skipped if it could not be built. Undefined figures, resampling, values
 * outside a double's range, and failures have tests of their own.
 */
#include "tests/common/FileBytes.h"
#include "tests/common/ProgramRun.h"
#include "tests/estimation/FiguresFromR.h"
#include "tests/estimation/RanksFromR.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// The JSON form's keys, in order, as ttest --summary promises them.
const QByteArrayList SampleKeys{"name",    "n",   "mean", "variance", "sd", "se", "ci_low",
                                "ci_high", "min", "q1",   "median",   "q3", "max"};
// The order counts twice: it is the order expected in the program's output, and through figureKeys
// it pairs each key with a position in R's list of figures. A key added or moved here without the
// same change in R's list would compare figures with the wrong partners. The same nine keys serve
// both the student and the welch section.
const QByteArrayList TestKeys{"t",          "df", "p_two_sided", "p_less", "p_greater",
                              "difference", "se", "ci_low",      "ci_high"};
const QByteArrayList EffectKeys{"cohen_d",  "cohen_d_ci_low",  "cohen_d_ci_high",
                                "hedges_g", "hedges_g_ci_low", "hedges_g_ci_high"};
// The last keys that figureKeys takes up, so R's list of figures ends with shapiro_y_p.
const QByteArrayList CheckKeys{"f",
                               "f_df1",
                               "f_df2",
                               "f_p",
                               "levene_w",
                               "levene_p",
                               "brown_forsythe_w",
                               "brown_forsythe_p",
                               "shapiro_x_w",
                               "shapiro_x_p",
                               "shapiro_y_w",
                               "shapiro_y_p"};
// This list and the three below it are used only for the key order in jsonOfTheExample. figureKeys
// leaves them out, as R's list there stops at the checks; their values are tested by jsonFigures
// and resamplingFigures.
const QByteArrayList MannWhitneyKeys{"w",         "p_two_sided", "exact",        "hl_estimate",
                                     "hl_ci_low", "hl_ci_high",  "rank_biserial"};
const QByteArrayList BootstrapKeys{"method", "resamples", "seed", "ci_low", "ci_high"};
const QByteArrayList PermutationKeys{"resamples", "seed", "p_two_sided"};
const QByteArrayList BayesKeys{"prior_r", "bf10", "bf01"};

// "1 2 … n", blank-separated, as DataFileBytes takes them.
QByteArray countingUp(int n)
{
    QByteArrayList values;
    for (int i = 1; i <= n; ++i)
        values << QByteArray::number(i);
    return values.join(' ');
}

// "section.key" of every figure, in the order of the form.
QByteArrayList figureKeys()
{
    // For the lists above this gives 2 × 11 + 2 × 9 + 6 + 12 = 58 keys, from "x.mean" to
    // "checks.shapiro_y_p".
    QByteArrayList keys;
    // mid(2) drops name and n, which are not among R's figures. The inner parentheses are needed:
    // '.' + key makes a byte string first, while sample + '.' would add a number to a char
    // pointer.
    for (const char *sample : {"x", "y"})
        for (const QByteArray &key : SampleKeys.mid(2))
            keys << sample + ('.' + key);
    for (const char *test : {"student", "welch"})
        for (const QByteArray &key : TestKeys)
            keys << test + ('.' + key);
    for (const QByteArray &key : EffectKeys)
        keys << "effect." + key;
    for (const QByteArray &key : CheckKeys)
        keys << "checks." + key;
    return keys;
}

// Looks up "student.t" as the member t of the object student. The key must contain a dot, as
// parts[1] is read without a check. A missing section or member gives an undefined value, which is
// neither null nor a double, so a key the program leaves out fails a test that expects null as
// well as one that expects a number.
QJsonValue figureOf(const QJsonObject &root, const QByteArray &key)
{
    const QList<QByteArray> parts = key.split('.');
    return root.value(QString::fromLatin1(parts[0]))
        .toObject()
        .value(QString::fromLatin1(parts[1]));
}

// The JSON form checks only what it carries; the accuracy itself is
// tst_estimates'. Near enough for a figure that went through the form.
bool closeTo(double ours, double r)
{
    // The tolerance is absolute up to 1 and relative above it: 1e-7 for an r of 0.25, 5e-4 for an
    // r of 5000. A NaN in either argument makes the comparison false.
    return std::fabs(ours - r) <= 1e-7 * std::max(1.0, std::fabs(r));
}

} // namespace

// ttest --summary as a script or a shell runs it.
class TstSummary : public QObject
{
    Q_OBJECT

    QTemporaryDir locales_;
    // Both flags are set once in initTestCase and read by the tests that need the locale, which
    // skip when it is missing.
    bool haveComma_ = false;
    bool haveEucJp_ = false;
    // Held by pointer so that each test can have a new folder; destroying the old object removes
    // its folder from disk.
    std::unique_ptr<QTemporaryDir> dir_;

    // Success is judged by the LC_NUMERIC file on disk, not by the exit status of localedef. Where
    // localedef is not installed nothing gets written, so that case ends as false too.
    bool compileLocale(const char *source, const char *charmap, const QString &name)
    {
        // An output path with a slash in it makes localedef write a plain directory there instead
        // of adding to the system's locale archive, so the build needs no special rights. The last
        // part of the path has to be the name the tests later put in LC_ALL.
        QProcess::execute(QStringLiteral("localedef"),
                          {"-i", source, "-f", charmap, locales_.filePath(name)});
        return QFileInfo::exists(locales_.filePath(name + "/LC_NUMERIC"));
    }

    // Writes data as data.dat in the test's folder and runs ttest --summary on it, with the
    // options after the file name. A second call within one test overwrites the file of the first.
    ProgramOutcome run(const QByteArray &data, const QStringList &options,
                       const QStringList &environment = {})
    {
        // Null and empty differ here: a null QByteArray writes no file, which is how a row asks
        // for a missing data file, while empty but non-null bytes would be written as an empty
        // file.
        if (!data.isNull() && !WriteFileBytes(dir_->filePath("data.dat"), data))
            return {};
        QStringList env = environment;
        // Added to every run, so that a locale named in LC_ALL is looked up among those compiled
        // by initTestCase.
        env << "LOCPATH=" + locales_.path();
        return RunProgram(QStringLiteral(TTEST_PROGRAM), dir_->path(),
                          QStringList{"--summary", "data.dat"} + options, env);
    }

    // Bad JSON gives a warning and an empty object instead of a failure, because QVERIFY returns
    // without a value and cannot stand in a function that returns one. The test still fails
    // afterwards, as lookups in an empty object find neither numbers nor nulls.
    static QJsonObject parsed(const ProgramOutcome &outcome)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(outcome.out, &error);
        if (error.error != QJsonParseError::NoError)
            qWarning("not JSON: %s", qPrintable(error.errorString()));
        return document.object();
    }

private slots:
    // Only an unusable folder stops the run. A locale that cannot be built just leaves its flag
    // false, so a machine without localedef or its sources still runs the rest.
    void initTestCase()
    {
        QVERIFY(locales_.isValid());
        haveComma_ = compileLocale("de_DE", "UTF-8", "de_DE.UTF-8");
        haveEucJp_ = compileLocale("ja_JP", "EUC-JP", "ja_JP.eucJP");
    }

    // Qt Test calls init and cleanup around each data row, not just each function, so the row
    // without a data file cannot find a data.dat left by the row before it.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void cleanup() { dir_.reset(); }

    // The example as JSON: every key in its place, every figure R's.
    void jsonOfTheExample()
    {
        const ProgramOutcome outcome = run(DataFileBytes("1 2 3", "2 4 6"), {"--format", "json"});
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        QVERIFY(outcome.out.endsWith("}\n"));

        // The order is read from the raw bytes because QJsonObject keeps its members sorted by key
        // and would lose it. The pattern takes quoted lower-case names directly followed by a
        // colon, so string values do not match. An unexpected extra key, such as a "_text"
        // companion, would show up here as a difference.
        QByteArrayList keys;
        const QRegularExpression key(QStringLiteral("\"([a-z_0-9]+)\":"));
        for (const QRegularExpressionMatch &m : key.globalMatch(QString::fromUtf8(outcome.out)))
            keys << m.captured(1).toLatin1();
        QByteArrayList expectedKeys{"confidence", "x"};
        expectedKeys << SampleKeys << "y" << SampleKeys << "student" << TestKeys << "welch"
                     << TestKeys << "effect" << EffectKeys << "checks" << CheckKeys
                     << "mann_whitney" << MannWhitneyKeys << "bootstrap" << BootstrapKeys
                     << "permutation" << PermutationKeys << "bayes" << BayesKeys;
        QCOMPARE(keys, expectedKeys);

        const QJsonObject root = parsed(outcome);
        QCOMPARE(root.value("confidence").toDouble(), 0.95);
        QCOMPARE(root.value("x").toObject().value("name").toString(), QStringLiteral("Ｘ変数"));
        QCOMPARE(root.value("y").toObject().value("name").toString(), QStringLiteral("Ｙ変数"));
        QCOMPARE(root.value("x").toObject().value("n").toInt(), 3);
        // R's figures of the example, the first case of FiguresFromR.h.
        const std::vector<std::optional<double>> &fromR = CasesFromR().front().figures;
        const QByteArrayList figures = figureKeys();
        // Has to come before the loop, which indexes both lists with the same i. It also catches a
        // key list changed without R's list.
        QCOMPARE(static_cast<size_t>(figures.size()), fromR.size());
        for (qsizetype i = 0; i < figures.size(); ++i) {
            const QJsonValue value = figureOf(root, figures[i]);
            QVERIFY2(value.isDouble(), figures[i].constData());
            // The optional is dereferenced without a test, so the first R case must have a value
            // for every figure. The example meets this: both samples have three values and some
            // spread.
            QVERIFY2(
                closeTo(value.toDouble(), *fromR[static_cast<size_t>(i)]),
                (figures[i] + ": " + QByteArray::number(value.toDouble(), 'g', 17)).constData());
        }
        // The shortest text that reads back as the double.
        QVERIFY(outcome.out.contains("\"t\": -1.5491933384829668,\n"));
        // F is the variance of X over that of Y, 1 / 4, which a double holds exactly.
        QVERIFY(outcome.out.contains("\"f\": 0.25,\n"));
    }

    // Figures the data leave undefined are null; figures from R otherwise.
    void jsonFigures_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArrayList>("keys");
        QTest::addColumn<QList<double>>("fromR"); // NaN: null

        // QList<double> has no empty value, so NaN marks a figure expected as null. jsonFigures
        // must ask isnan for it, since NaN compares unequal even to itself.
        const double null = std::nan("");
        // With two degrees of freedom the 90% quantile is 2.92, so the interval of X is 2 ± 2.92 ×
        // 0.57735, or 0.314 to 3.686. The p value is included to show that the confidence level
        // leaves it alone.
        QTest::newRow("C 0.9") << DataFileBytes("1 2 3", "2 4 6")
                               << QStringList{"--format", "json", "--confidence", "0.9"}
                               << QByteArrayList{"x.ci_low", "x.ci_high", "student.ci_low",
                                                 "student.ci_high", "student.p_two_sided"}
                               << QList<double>{0.31414553915295207, 3.6858544608470476,
                                                -4.7522023667029707, 0.75220236670297103,
                                                0.19626117814926947};
        // One value has no variance, but Student's test can still pool: the variance 1 of Y with 1
        // + 3 − 2 = 2 degrees of freedom gives t = (5 − 2) / √(1 + 1/3) = 2.598. Welch's test and
        // the F test need a variance from each sample and are null.
        QTest::newRow("one value in X")
            << DataFileBytes("5", "1 2 3") << QStringList{"--format=json"}
            << QByteArrayList{"x.mean",
                              "x.variance",
                              "x.ci_low",
                              "student.t",
                              "student.df",
                              "welch.t",
                              "welch.df",
                              "checks.f",
                              "checks.f_p",
                              "checks.shapiro_x_w",
                              "checks.shapiro_y_w"}
            << QList<double>{5, null, null, 2.598076211353316, 2, null, null, null, null, null, 1};
        // The report fails here (0 による浮動小数点数除算); the estimates do not.
        QTest::newRow("no spread")
            << DataFileBytes("1 1", "2 2") << QStringList{"--format", "json"}
            << QByteArrayList{"student.difference", "student.se",     "student.t",
                              "student.ci_low",     "effect.cohen_d", "checks.levene_w"}
            << QList<double>{-1, 0, null, null, null, null};
        // R's var.test: F = Inf (null, with its text) and p 0; F = 0 and p 0.
        QTest::newRow("no spread in Y")
            << DataFileBytes("1 2 3", "5 5 5") << QStringList{"--format", "json"}
            << QByteArrayList{"checks.f", "checks.f_df1", "checks.f_df2", "checks.f_p"}
            << QList<double>{null, 2, 2, 0};
        QTest::newRow("no spread in X")
            << DataFileBytes("5 5 5", "1 2 3") << QStringList{"--format", "json"}
            << QByteArrayList{"checks.f", "checks.f_df1", "checks.f_df2", "checks.f_p"}
            << QList<double>{0, 2, 2, 0};
        // mann_whitney.exact is otherwise a boolean, and can be listed here only because it is
        // null without data; jsonFigures accepts nothing but null or a number.
        QTest::newRow("no values")
            << DataFileBytes("", "") << QStringList{"--format", "json"}
            << QByteArrayList{"x.mean",
                              "x.median",
                              "student.difference",
                              "mann_whitney.w",
                              "mann_whitney.exact",
                              "mann_whitney.hl_estimate",
                              "bootstrap.ci_low",
                              "permutation.p_two_sided",
                              "bayes.bf10"}
            << QList<double>{null, null, null, null, null, null, null, null, null};
        // R: wilcox.test(x, y, conf.int = TRUE), median(outer(x, y, "-")), and
        // the JZS integral of t −1.5492 with 3 + 3 values (reference-ranks.R's).
        QTest::newRow("the example's rank test and Bayes factor")
            << DataFileBytes("1 2 3", "2 4 6") << QStringList{"--format", "json"}
            << QByteArrayList{"mann_whitney.w",
                              "mann_whitney.p_two_sided",
                              "mann_whitney.hl_estimate",
                              "mann_whitney.hl_ci_low",
                              "mann_whitney.hl_ci_high",
                              "mann_whitney.rank_biserial",
                              "bayes.prior_r",
                              "bayes.bf10",
                              "bayes.bf01",
                              "bootstrap.resamples",
                              "bootstrap.seed",
                              "permutation.resamples",
                              "permutation.seed"}
            << QList<double>{1.5,
                             0.26828588367711736,
                             -2,
                             -5,
                             1,
                             -2.0 / 3,
                             std::sqrt(0.5),
                             0.9797709029638092,
                             1.0206467623961863,
                             5000,
                             20090401,
                             5000,
                             20090401};
        // One --resamples and one --seed must reach both the bootstrap and the permutation test.
        QTest::newRow("resamples and seed as asked")
            << DataFileBytes("1 2 3", "2 4 6")
            << QStringList{"--format", "json", "--resamples", "999", "--seed", "7"}
            << QByteArrayList{"bootstrap.resamples", "bootstrap.seed", "permutation.resamples",
                              "permutation.seed"}
            << QList<double>{999, 7, 999, 7};
        // 5000 resamples of 20 001 + 20 000 values are more draws than a run
        // makes unasked: the figures are left out, unless resamples are named.
        static const QByteArray largeX = countingUp(20001), largeY = countingUp(20000);
        // 5000 × 40 001 would be 200 005 000 draws. Figures left out are null, but the resample
        // count reads 0, so a reader of the JSON can tell that no resampling took place.
        QTest::newRow("large samples, resampling not asked")
            << DataFileBytes(largeX.constData(), largeY.constData())
            << QStringList{"--format", "json"}
            << QByteArrayList{"bootstrap.resamples", "bootstrap.ci_low", "bootstrap.ci_high",
                              "permutation.resamples", "permutation.p_two_sided"}
            << QList<double>{0, null, null, 0, null};
        // The same samples with a named count are resampled. Twenty resamples keep the test short,
        // at 20 × 40 001 = 800 020 draws.
        QTest::newRow("large samples, resampling asked")
            << DataFileBytes(largeX.constData(), largeY.constData())
            << QStringList{"--format", "json", "--resamples", "20"}
            << QByteArrayList{"bootstrap.resamples", "permutation.resamples"}
            << QList<double>{20, 20};
    }

    void jsonFigures()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, options);
        QFETCH(QByteArrayList, keys);
        QFETCH(QList<double>, fromR);
        const ProgramOutcome outcome = run(data, options);
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        // JSON has no notation for NaN or infinity. The search covers the whole output, so a key
        // or text containing these letters would fail here as well.
        QVERIFY(!outcome.out.contains("nan") && !outcome.out.contains("inf"));
        const QJsonObject root = parsed(outcome);
        // keys and fromR run in parallel, so a row must give them the same length. An undefined
        // value passes neither branch, which means a key that is absent is not mistaken for null.
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QJsonValue value = figureOf(root, keys[i]);
            if (std::isnan(fromR[i]))
                QVERIFY2(value.isNull(), keys[i].constData());
            else
                QVERIFY2(value.isDouble() && closeTo(value.toDouble(), fromR[i]),
                         keys[i].constData());
        }
    }

    // The resampling figures through the form: the bootstrap interval near
    // boot.ci of R's 200000 resamples of the same samples (within the Monte
    // Carlo error, see tst_ranks), the permutation p near the exact one; a
    // seed gives the same figures again, another seed others.
    void resamplingFigures()
    {
        const BcaFromR &r = BcaCaseFromR();
        // Seventeen significant digits bring a double back unchanged, so the program works on the
        // same samples as R did.
        const auto values = [](const std::vector<double> &v) {
            QByteArrayList texts;
            for (const double d : v)
                texts << QByteArray::number(d, 'g', 17);
            return texts.join(' ');
        };
        const QByteArray data = DataFileBytes(values(r.x), values(r.y));
        const ProgramOutcome outcome = run(data, {"--format", "json"});
        QCOMPARE(outcome.status, 0);
        const QJsonObject root = parsed(outcome);
        const QJsonObject bootstrap = root.value("bootstrap").toObject();
        QCOMPARE(bootstrap.value("method").toString(), QStringLiteral("bca"));
        // The allowed error is 6% of the width of R's interval, so it scales with the data. Both
        // ends are random estimates and cannot be compared digit by digit.
        const double width = r.high95Long - r.low95Long;
        QVERIFY(std::fabs(bootstrap.value("ci_low").toDouble() - r.low95Long) < 0.06 * width);
        QVERIFY(std::fabs(bootstrap.value("ci_high").toDouble() - r.high95Long) < 0.06 * width);
        // The whole output is compared byte for byte, so nothing in it may depend on the time or
        // on an unseeded generator.
        QCOMPARE(run(data, {"--format", "json"}).out, outcome.out);
        const QJsonObject other =
            parsed(run(data, {"--format", "json", "--seed", "8"})).value("bootstrap").toObject();
        QVERIFY(other.value("ci_low").toDouble() != bootstrap.value("ci_low").toDouble());

        // Of the 20 splits of {1, 2, 3, 2, 4, 6}, 6 reach |mean X − mean Y| = 2.
        const QJsonObject example = parsed(run(DataFileBytes("1 2 3", "2 4 6"), {"--format=json"}));
        // Four standard errors of a share of 0.3 in 5000 draws are 4 × 0.00648 = 0.026, so p must
        // lie between about 0.274 and 0.326. Four of the six splits differ by exactly 2; counting
        // only larger differences would give a p near 0.1 and fail.
        const double p = example.value("permutation").toObject().value("p_two_sided").toDouble();
        QVERIFY2(std::fabs(p - 0.3) < 4 * std::sqrt(0.3 * 0.7 / 5000),
                 qPrintable(QString::number(p)));
        // The 2 found in both samples is a tie, which rules out the exact distribution; with 2.5
        // in its place below, the test is exact. Each default passed to toBool is the opposite of
        // the expected answer, so a missing key fails.
        QCOMPARE(example.value("mann_whitney").toObject().value("exact").toBool(true), false);
        const QJsonObject untied =
            parsed(run(DataFileBytes("1 2 3", "2.5 4 6"), {"--format=json"}));
        QCOMPARE(untied.value("mann_whitney").toObject().value("exact").toBool(false), true);
    }

    // Figures no double holds are null with their text beside them: p of
    // t = −446.99 at df 1998 (X 0 1 … 0 1, Y 10 11 … 10 11, 1000 values each),
    // from R's pt(log.p = TRUE) by summary-edges.R, and an infinite F.
    void figuresBeyondADoubleAsText()
    {
        const ProgramOutcome outcome =
            run(DataFileBytes(QByteArray("0 1 ").repeated(500).trimmed().constData(),
                              QByteArray("10 11 ").repeated(500).trimmed().constData()),
                {"--format", "json"});
        QCOMPARE(outcome.status, 0);
        const QJsonObject root = parsed(outcome);
        // The L suffix matters: as plain doubles both literals would underflow to 0. The one-sided
        // p is half the two-sided one.
        const std::pair<const char *, long double> tails[] = {
            {"p_two_sided", 8.643588539139369e-2005L}, {"p_less", 4.321794269568939e-2005L}};
        for (const auto &[key, fromR] : tails) {
            const QJsonObject student = root.value("student").toObject();
            QVERIFY2(student.value(key).isNull(), key);
            const QByteArray text = student.value(QByteArray(key) + "_text").toString().toLatin1();
            // The comparison is by ratio, since a difference of two such small numbers would pass
            // whatever they were. An absent text reads as 0, which makes the ratio 0 and fails.
            const long double ours = std::strtold(text.constData(), nullptr);
            QVERIFY2(std::fabs(ours / fromR - 1) < 1e-10L, text.constData());
        }
        // 1 less 4.3e-2005 rounds to exactly 1, so this tail needs no text beside it.
        QCOMPARE(root.value("student").toObject().value("p_greater").toDouble(), 1.0);

        const ProgramOutcome infinite = run(DataFileBytes("1 2 3", "5 5 5"), {"--format", "json"});
        QCOMPARE(parsed(infinite).value("checks").toObject().value("f_text").toString(),
                 QStringLiteral("∞"));
        // The text form has no null to work around and writes ∞ in the place of the number.
        const ProgramOutcome text = run(DataFileBytes("1 2 3", "5 5 5"), {});
        QVERIFY2(text.out.contains("F = ∞    自由度 = 2 と 2    p 値 = 0\n"), text.out.constData());
    }

    // The text form of the example, R's figures to five digits, by hand.
    void textOfTheExample()
    {
        // By hand: the variances 1 and 4 pool to 2.5, the standard error is √(2.5 × 2/3) = 1.291
        // and t = −2 / 1.291 = −1.5492. Cohen's d is −2 / √2.5 = −1.2649. Hedges' g of −1.0093
        // takes the exact gamma-function factor 0.79788; the common approximation 1 − 3/15 = 0.8
        // would give −1.0119.
        const ProgramOutcome outcome = run(DataFileBytes("1 2 3", "2 4 6"), {});
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        // The resampling figures stand as words here; resamplingFigures
        // checks them.
        QString text = QString::fromUtf8(outcome.out);
        // The start of the next heading is part of the pattern, because replace changes every
        // match and the text has several intervals. Only the one just before the permutation
        // section is masked. If the program printed a dash instead of numbers, nothing would match
        // and the comparison would fail.
        text.replace(
            QRegularExpression(QStringLiteral("信頼区間 = -?[0-9.]+ ～ -?[0-9.]+\n\n並べ")),
            QStringLiteral("信頼区間 = LOW ～ HIGH\n\n並べ"));
        // Tied in the same way to the Bayes heading, which leaves the other two-sided p values to
        // be compared as printed.
        text.replace(QRegularExpression(QStringLiteral("p 値（両側） = [0-9.]+\n\nベイズ")),
                     QStringLiteral("p 値（両側） = P\n\nベイズ"));
        // W counts the pairs with X above Y, ties as a half: 3 > 2 gives 1 and 2 = 2 gives 0.5, so
        // 1.5. The rank correlation is 2 × 1.5 / 9 − 1 = −0.66667. The nine differences run from
        // −5 to 1 with the median −2.
        QCOMPARE(text,
                 QStringLiteral(
                     "Ｘ変数（X）\n"
                     "  n = 3    平均 = 2    分散 = 1    標準偏差 = 1    標準誤差 = 0.57735\n"
                     "  平均の 95% 信頼区間 = -0.48414 ～ 4.4841\n"
                     "  最小 = 1    第1四分位 = 1.5    中央値 = 2    第3四分位 = 2.5    最大 = 3\n"
                     "\n"
                     "Ｙ変数（Y）\n"
                     "  n = 3    平均 = 4    分散 = 4    標準偏差 = 2    標準誤差 = 1.1547\n"
                     "  平均の 95% 信頼区間 = -0.96828 ～ 8.9683\n"
                     "  最小 = 2    第1四分位 = 3    中央値 = 4    第3四分位 = 5    最大 = 6\n"
                     "\n"
                     "スチューデントの t 検定（等分散）\n"
                     "  t = -1.5492    自由度 = 4\n"
                     "  p 値（両側） = 0.19626    p 値（X < Y） = 0.098131    p 値（X > Y） = "
                     "0.90187\n"
                     "  平均の差 X − Y = -2    標準誤差 = 1.291    95% 信頼区間 = -5.5844 ～ "
                     "1.5844\n"
                     "\n"
                     "ウェルチの t 検定\n"
                     "  t = -1.5492    自由度 = 2.9412\n"
                     "  p 値（両側） = 0.22088    p 値（X < Y） = 0.11044    p 値（X > Y） = "
                     "0.88956\n"
                     "  平均の差 X − Y = -2    標準誤差 = 1.291    95% 信頼区間 = -6.1554 ～ "
                     "2.1554\n"
                     "\n"
                     "効果量\n"
                     "  Cohen の d = -1.2649    95% 信頼区間 = -3.0173 ～ 0.60284\n"
                     "  Hedges の g = -1.0093    95% 信頼区間 = -2.4075 ～ 0.481\n"
                     "\n"
                     "前提の確認\n"
                     "  等分散の F 検定（X / Y）:    F = 0.25    自由度 = 2 と 2    p 値 = 0.4\n"
                     "  Levene の検定（平均から）:    W = 0.8    p 値 = 0.42165\n"
                     "  Brown–Forsythe の検定（中央値から）:    W = 0.8    p 値 = 0.42165\n"
                     "  Shapiro–Wilk の検定 X:    W = 1    p 値 = 1\n"
                     "  Shapiro–Wilk の検定 Y:    W = 1    p 値 = 1\n"
                     "\n"
                     "Wilcoxon の順位和検定（Mann–Whitney）、正規近似（タイと連続性の補正）\n"
                     "  W = 1.5    p 値（両側） = 0.26829    順位双列相関 = -0.66667\n"
                     "  Hodges–Lehmann の差 X − Y = -2    95% 信頼区間 = -5 ～ 1\n"
                     "\n"
                     "ブートストラップ（BCa、5000 回、乱数の種 20090401）\n"
                     "  平均の差 X − Y の 95% 信頼区間 = LOW ～ HIGH\n"
                     "\n"
                     "並べ替え検定（平均の差、5000 回、乱数の種 20090401）\n"
                     "  p 値（両側） = P\n"
                     "\n"
                     "ベイズ因子（JZS、コーシー事前分布の尺度 r = 0.70711）\n"
                     "  BF10 = 0.97977    BF01 = 1.0206\n"));
    }

    // --format apa: the line to quote, as R gives its figures
    // (tests/app/apa-sentence.R, its output in apa-sentence.txt).
    void apaLine_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("line");
        // The line quotes Student's test, with 3 + 3 − 2 = 4 degrees of freedom and p = .196, not
        // Welch's 2.9412 and .221. The p value has three decimals and no leading zero, as it
        // cannot exceed 1, while d and its interval have two and keep the zero. The interval is
        // that of d, not of the difference in means.
        QTest::newRow("the example")
            << DataFileBytes("1 2 3", "2 4 6") << QStringList{}
            << QByteArray("t(4) = -1.55, p = .196, d = -1.26, 95% CI [-3.02, 0.60]\n");
        QTest::newRow("sleep") << DataFileBytes("0.7 -1.6 -0.2 -1.2 -0.1 3.4 3.7 0.8 0.0 2.0",
                                                "1.9 0.8 1.1 0.1 -0.1 4.4 5.5 1.6 4.6 3.4")
                               << QStringList{}
                               << QByteArray(
                                      "t(18) = -1.86, p = .079, d = -0.83, 95% CI [-1.74, 0.10]\n");
        // A p value that would round to .000 is written as a bound, without an equals sign.
        QTest::newRow("p below .001")
            << DataFileBytes("20.3 19.1 21.2 20 19.4 21", "10.8 9.3 10.1 10 8.9 11")
            << QStringList{}
            << QByteArray("t(10) = 21.19, p < .001, d = 12.24, 95% CI [6.84, 17.62]\n");
        // Only the interval and its label change with the confidence level; t, p and d stay as in
        // the first row.
        QTest::newRow("C 0.9") << DataFileBytes("1 2 3", "2 4 6")
                               << QStringList{"--confidence", "0.9"}
                               << QByteArray(
                                      "t(4) = -1.55, p = .196, d = -1.26, 90% CI [-2.72, 0.32]\n");
    }

    void apaLine()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, line);
        const ProgramOutcome outcome = run(data, QStringList{"--format", "apa"} + options);
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.out, line);
    }

    // Undefined figures read "—"; the terminal's codeset carries the text.
    void textForms_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArray>("contains");

        // Mean and n are defined for a single value, so the dash must appear per figure and not
        // replace the whole section.
        QTest::newRow("a variance of one value")
            << DataFileBytes("5", "1 2 3") << QStringList{} << QStringList{}
            << QByteArray("  n = 1    平均 = 5    分散 = —    標準偏差 = —    標準誤差 = —\n"
                          "  平均の 95% 信頼区間 = — ～ —\n");
        QTest::newRow("C 0.9 names its intervals")
            << DataFileBytes("1 2 3", "2 4 6") << QStringList{"--confidence", "0.9"}
            << QStringList{} << QByteArray("  平均の 90% 信頼区間 = 0.31415 ～ 3.6859\n");
        // EUC-JP: Ｘ A3D8, 変 CAD1, 数 BFF4.
        QTest::newRow("an EUC-JP terminal")
            << DataFileBytes("1 2 3", "2 4 6") << QStringList{} << QStringList{"LC_ALL=ja_JP.eucJP"}
            << QByteArray("\xA3\xD8\xCA\xD1\xBF\xF4");
    }

    void textForms()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, options);
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, contains);
        // The text must equal the entry in the data row exactly, or the row would run without its
        // locale. QSKIP leaves out this row alone.
        if (environment.contains("LC_ALL=ja_JP.eucJP") && !haveEucJp_)
            QSKIP("localedef could not build ja_JP.eucJP");
        const ProgramOutcome outcome = run(data, options, environment);
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        QVERIFY2(outcome.out.contains(contains), outcome.out.constData());
    }

    // A comma locale reads "1,5" as 計算 does and writes its text with
    // commas; the JSON keeps its points.
    void aCommaDecimalLocale()
    {
        if (!haveComma_)
            QSKIP("localedef could not build de_DE.UTF-8");
        // Both samples hold comma decimals, so misreading either one shows: X must average 2,5,
        // and Y is checked further down by its variance.
        const QByteArray data = DataFileBytes("1,5 2,5 3,5", "2 4,5 6");
        const ProgramOutcome text = run(data, {}, {"LC_ALL=de_DE.UTF-8"});
        QCOMPARE(text.err, QByteArray());
        QCOMPARE(text.status, 0);
        // R: t.test(c(1.5, 2.5, 3.5), c(2, 4.5, 6), var.equal = TRUE) → t −1.2803687993289601
        QVERIFY2(text.out.contains("  n = 3    平均 = 2,5    分散 = 1    "), text.out.constData());
        QVERIFY2(text.out.contains("  t = -1,2804    自由度 = 4\n"), text.out.constData());

        // Same data and same locale, with only the format changed. JSON's grammar knows no decimal
        // comma, so a number written through the locale would break the document.
        const ProgramOutcome json = run(data, {"--format", "json"}, {"LC_ALL=de_DE.UTF-8"});
        QCOMPARE(json.status, 0);
        QVERIFY(json.out.contains("\"mean\": 2.5,\n"));
        const QJsonObject root = parsed(json);
        QVERIFY(closeTo(figureOf(root, "student.t").toDouble(), -1.2803687993289601));
        QVERIFY(closeTo(figureOf(root, "student.p_two_sided").toDouble(), 0.26962104196508241));
        // Y is 2, 4.5 and 6 with the mean 4.1667; the squared deviations add up to 8.1667, and
        // half of that is 4.0833.
        QVERIFY(closeTo(figureOf(root, "y.variance").toDouble(), 4.083333333333333));
    }

    // What fails --report in loading or collecting fails here the same way,
    // the line naming the data file, with nothing on standard output.
    void failuresAsTheReportFails_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("err");

        // The second index is the value's place in its own sample, counted from 1: abc is the
        // second value of X.
        QTest::newRow("an invalid value")
            << DataFileBytes("1 abc 3", "2 4 6") << QStringList{}
            << QByteArray("ttest: data.dat: Error ===>  Cells[1,2] = abc\n");
        // 7,5 is refused because this run names no comma locale. It is the fourth value of Y, and
        // the first index is 1 here as well, so that index does not tell X from Y.
        QTest::newRow("an invalid value in Y, as JSON")
            << DataFileBytes("1 2 3", "2 4 6 7,5") << QStringList{"--format", "json"}
            << QByteArray("ttest: data.dat: Error ===>  Cells[1,4] = 7,5\n");
        // The null array makes run() skip writing the file.
        QTest::newRow("a missing data file")
            << QByteArray() << QStringList{}
            << QByteArray("ttest: data.dat: ファイルが見つかりません.\n");
        // Written out byte by byte, as the fault lies in the file's own structure and not in a
        // value.
        QTest::newRow("a count that is not a number")
            << QByteArray("A\r\n2x\r\n1\r\n") << QStringList{"--format", "json"}
            << QByteArray("ttest: data.dat: 入力値が数値ではありません.\n");
    }

    void failuresAsTheReportFails()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, err);
        const ProgramOutcome outcome = run(data, options);
        // The whole error output is compared, so one extra line or warning fails the test. The
        // same message is expected with --format json: errors stay plain text.
        QCOMPARE(outcome.err, err);
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.out, QByteArray());
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc file has to
// be included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstSummary)
#include "tst_summary.moc"
