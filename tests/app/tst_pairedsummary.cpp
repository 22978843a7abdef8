/*
 * Runs the ttest program as a separate process on paired data and compares what it prints or draws
 * with figures taken from R. A named case is turned into data file bytes, which run() writes as
 * data.dat into a temporary directory before it starts the program there; the tests then read the
 * exit status, the two output streams and the files left behind. The key lists serve twice: as the
 * order in which JSON must name its keys, and, for the paired and signed-rank ones, as the index
 * of a key's figure in the case.
 */
#include "tests/common/FileBytes.h"
#include "tests/common/ProgramRun.h"
#include "tests/estimation/PairedFiguresFromR.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Expected twice in the JSON, once under "x" and once under "y", in this order.
const QByteArrayList SampleKeys{"name",    "n",   "mean", "variance", "sd", "se", "ci_low",
                                "ci_high", "min", "q1",   "median",   "q3", "max"};
// A key's position here is the index of its figure in PairedCaseFromR::figures, so a key added or
// moved needs the same change in the figures.
const QByteArrayList PairedKeys{
    "n_pairs",  "left_out",        "mean_difference",  "sd_difference", "se",     "t",
    "df",       "p_two_sided",     "p_less",           "p_greater",     "ci_low", "ci_high",
    "cohen_dz", "cohen_dz_ci_low", "cohen_dz_ci_high", "correlation"};
// These figures follow the 16 of PairedKeys: "v" is figures[16], "exact" figures[18]. Code below
// relies on "exact" being entry 2.
const QByteArrayList SignedRankKeys{"v",         "p_two_sided", "exact",        "hl_estimate",
                                    "hl_ci_low", "hl_ci_high",  "hl_confidence"};

// The reference points into what PairedCasesFromR() returns, which must therefore outlast this
// call.
const PairedCaseFromR &caseNamed(const char *name)
{
    for (const PairedCaseFromR &c : PairedCasesFromR())
        if (std::strcmp(c.name, name) == 0)
            return c;
    // Ends the whole test program, so a misspelt case name cannot pass for a failed comparison;
    // qFatal does not return, hence no value after it.
    qFatal("no case %s", name);
}

// The values as a user types them (R's doubles to 15 digits).
QByteArray typed(const std::vector<double> &values)
{
    // At 15 significant digits a double written as 0.7 comes out as "0.7" again; 17 would give
    // 0.69999999999999996, which no user types.
    QByteArrayList texts;
    for (const double v : values)
        texts << QByteArray::number(v, 'g', 15);
    return texts.join(' ');
}

QByteArray dataOf(const PairedCaseFromR &c)
{
    // The temporary byte arrays behind both constData() pointers live until the end of this full
    // expression, long enough for the call.
    return DataFileBytes(typed(c.x).constData(), typed(c.y).constData());
}

// The tolerance is relative for figures above 1 in size and absolute below: 4.06e-7 for t =
// -4.0621, but 1e-7 for p = 0.0028329. A NaN on either side compares false and so fails.
bool closeTo(double ours, double r)
{
    return std::fabs(ours - r) <= 1e-7 * std::max(1.0, std::fabs(r));
}

} // namespace

// ttest --summary DATAFILE --paired as a script or a shell runs it; the
// accuracy itself is tst_paired's.
class TstPairedSummary : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;

    ProgramOutcome run(const QByteArray &data, const QStringList &arguments)
    {
        if (!WriteFileBytes(dir_->filePath("data.dat"), data))
            return {};
        // The program runs in the temporary directory, so arguments name files relative to it,
        // such as "data.dat".
        return RunProgram(QStringLiteral(TTEST_PROGRAM), dir_->path(), arguments, {});
    }

    static QJsonObject parsed(const ProgramOutcome &outcome)
    {
        // Output that is not JSON gives an empty object, whose lookups yield 0 or empty text.
        // QJsonObject also sorts its keys, so their order has to be checked on the raw output.
        return QJsonDocument::fromJson(outcome.out).object();
    }

private slots:
    void init()
    {
        // QtTest calls init() before each data row too, so no row sees files of another.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void cleanup() { dir_.reset(); }

    // Every key in its place, the figures R's; the samples are the kept
    // pairs' (X's last three rows have no partner).
    void jsonAgainstR_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("sleep") << QByteArray("sleep");
        QTest::newRow("unequal lengths") << QByteArray("unequal lengths");
        QTest::newRow("four pairs") << QByteArray("four pairs");
    }

    void jsonAgainstR()
    {
        QFETCH(QByteArray, name);
        const PairedCaseFromR &c = caseNamed(name.constData());
        const ProgramOutcome outcome =
            run(dataOf(c), {"--summary", "data.dat", "--paired", "--format", "json"});
        // Compared before the status, so that a failing run shows the program's own message.
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);

        QByteArrayList keys;
        // Takes a quoted lower-case name only where a colon follows directly, which passes over
        // string values. Keys of nested objects come out right after their parent's, in one flat
        // list.
        const QRegularExpression key(QStringLiteral("\"([a-z_0-9]+)\":"));
        for (const QRegularExpressionMatch &m : key.globalMatch(QString::fromUtf8(outcome.out)))
            keys << m.captured(1).toLatin1();
        QByteArrayList expectedKeys{"confidence", "x"};
        expectedKeys << SampleKeys << "y" << SampleKeys << "paired" << PairedKeys
                     << "wilcoxon_signed_rank" << SignedRankKeys;
        QCOMPARE(keys, expectedKeys);

        const QJsonObject root = parsed(outcome);
        const QJsonObject paired = root.value("paired").toObject();
        const QJsonObject signedRank = root.value("wilcoxon_signed_rank").toObject();
        // figures[0] is n_pairs: x counts the kept pairs, so 8 for "unequal lengths", though X has
        // 11 rows.
        QCOMPARE(root.value("x").toObject().value("n").toInt(), static_cast<int>(*c.figures[0]));
        QCOMPARE(root.value("y").toObject().value("name").toString(), QStringLiteral("Ｙ変数"));
        for (qsizetype i = 0; i < PairedKeys.size(); ++i) {
            const QJsonValue value = paired.value(QString::fromLatin1(PairedKeys[i]));
            QVERIFY2(closeTo(value.toDouble(), *c.figures[static_cast<size_t>(i)]),
                     PairedKeys[i].constData());
        }
        const size_t at = static_cast<size_t>(PairedKeys.size());
        QCOMPARE(signedRank.value("exact").toBool(), *c.figures[at + 2] == 1);
        // toBool() gives false for anything that is not a boolean, so the comparison above alone
        // would accept a 0 or a missing value in an inexact case.
        QVERIFY(signedRank.value("exact").isBool());
        for (const qsizetype i : {0, 1, 3, 4, 5, 6}) {
            const QJsonValue value = signedRank.value(QString::fromLatin1(SignedRankKeys[i]));
            QVERIFY2(closeTo(value.toDouble(), *c.figures[at + static_cast<size_t>(i)]),
                     SignedRankKeys[i].constData());
        }
    }

    // The text form: R's figures to five digits, by hand; the interval of
    // four differences at the level they can reach.
    void text_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArrayList>("lines");
        // Each entry is a piece of the output, spaces and line ends included, and may span lines.
        // V is 0 because no difference in the sleep data is positive.
        QTest::newRow("sleep")
            << QByteArray("sleep")
            << QByteArrayList{"対応のある t 検定（行ごとの組）\n  組の数 = 10    除いた行 = 0\n"
                              "  t = -4.0621    自由度 = 9\n",
                              "  p 値（両側） = 0.0028329    p 値（X < Y） = 0.0014164    "
                              "p 値（X > Y） = 0.99858\n",
                              "  差の平均 X − Y = -1.58    差の標準偏差 = 1.23    標準誤差 = "
                              "0.38896    95% 信頼区間 = -2.4599 ～ -0.70011\n",
                              "  Cohen の d_z = -1.2846    95% 信頼区間 = -2.118 ～ -0.41463\n"
                              "  相関係数 r = 0.79517\n",
                              "  V = 0    p 値（両側） = 0.0090907（正規近似）\n"
                              "  擬似中央値（Hodges–Lehmann） = -1.4    95% 信頼区間 = -2.95 "
                              "～ -1.05\n"};
        QTest::newRow("unequal lengths")
            << QByteArray("unequal lengths")
            << QByteArrayList{"（X）\n  n = 8    ", "  組の数 = 8    除いた行 = 3\n"};
        // All four differences are positive, so V = 1 + 2 + 3 + 4 = 10 and the exact two-sided p
        // is 2 / 2^4 = 0.125. The widest interval thus reaches only 1 − 0.125 = 0.875, shown as
        // 88%.
        QTest::newRow("four pairs")
            << QByteArray("four pairs")
            << QByteArrayList{
                   "  V = 10    p 値（両側） = 0.125（正確）\n"
                   "  擬似中央値（Hodges–Lehmann） = 1.525    88% 信頼区間 = 0.6 ～ 2.5\n"};
    }

    void text()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArrayList, lines);
        const ProgramOutcome outcome =
            run(dataOf(caseNamed(name.constData())), {"--summary", "data.dat", "--paired"});
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        for (const QByteArray &line : lines)
            QVERIFY2(outcome.out.contains(line), outcome.out.constData());
    }

    // --format apa: the paired t and d_z with its interval, R's figures
    // (t −4.0621, p 0.0028329, d_z −1.2846, −2.1180 … −0.41463) rounded by
    // hand; the level R lowers for four pairs does not touch d_z's.
    void apaLine_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("sleep") << QByteArray("sleep")
                               << QByteArray("t(9) = -4.06, p = .003, d_z = -1.28, 95% CI [-2.12, "
                                             "-0.41]\n");
        // d_z is t over the root of the number of pairs: 3.85 / 2 gives 1.92. p is written without
        // its leading zero, d_z and its interval with it.
        QTest::newRow("four pairs")
            << QByteArray("four pairs")
            << QByteArray("t(3) = 3.85, p = .031, d_z = 1.92, 95% CI [0.14, 3.65]\n");
    }

    void apaLine()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, line);
        const ProgramOutcome outcome =
            run(dataOf(caseNamed(name.constData())),
                {"--summary", "data.dat", "--paired", "--format", "apa"});
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        // The whole output is compared, so nothing may come before or after the line.
        QCOMPARE(outcome.out, line);
    }

    // ttest --plot --paired draws the pairs' picture into the file, and
    // fails as --summary --paired does, leaving no file.
    void plot()
    {
        const ProgramOutcome drawn =
            run(dataOf(caseNamed("sleep")), {"--plot", "data.dat", "pairs.png", "--paired"});
        QCOMPARE(drawn.err, QByteArray());
        QCOMPARE(drawn.status, 0);
        // A missing or unreadable file gives a null image of size 0 × 0, which the size check
        // catches.
        const QImage image(dir_->filePath("pairs.png"));
        QCOMPARE(image.size(), QSize(1440, 960));

        // Writes over the first run's data.dat. The "x" is in X's row 4, past the end of Y. The
        // picture has a name of its own, since pairs.png is still in the directory.
        const ProgramOutcome failed =
            run(DataFileBytes("1 2 3 x", "1 2"), {"--plot", "data.dat", "bad.png", "--paired"});
        QCOMPARE(failed.status, 1);
        QCOMPARE(failed.err, QByteArray("ttest: data.dat: Error ===>  Cells[1,4] = x\n"));
        QVERIFY(!QFileInfo::exists(dir_->filePath("bad.png")));
    }

    // A text that is not a number fails as in 計算, also in a row without a
    // partner; --paired belongs to --summary and --plot.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("an invalid value past Y's end")
            << DataFileBytes("1 2 3 4 abc", "2 4 6")
            << QStringList{"--summary", "data.dat", "--paired"} << 1
            << QByteArray("ttest: data.dat: Error ===>  Cells[1,5] = abc\n");
        // The message is the same plain text on the error stream whatever the format, and its cell
        // does not tell X from Y.
        QTest::newRow("an invalid value in Y, as JSON")
            << DataFileBytes("1 2 3", "2 x 6")
            << QStringList{"--summary", "data.dat", "--paired", "--format", "json"} << 1
            << QByteArray("ttest: data.dat: Error ===>  Cells[1,2] = x\n");
        // Status 2 stands for wrong usage; the empty text here is a filler that failures() does
        // not compare.
        QTest::newRow("--paired alone")
            << DataFileBytes("1", "2") << QStringList{"--paired", "data.dat"} << 2 << QByteArray();
        QTest::newRow("--paired with --report")
            << DataFileBytes("1", "2") << QStringList{"--report", "data.dat", "-", "--paired"} << 2
            << QByteArray();
    }

    void failures()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, err);
        const ProgramOutcome outcome = run(data, arguments);
        QCOMPARE(outcome.status, status);
        // A script reading the output gets nothing at all from a failed run, not a partial result.
        QCOMPARE(outcome.out, QByteArray());
        if (status == 1)
            QCOMPARE(outcome.err, err);
        else
            QVERIFY(outcome.err.startsWith("Usage: ttest") || outcome.err.startsWith("使い方"));
    }
};

// Starts a QCoreApplication only, so the test needs no display; QImage works without a GUI
// application.
QTEST_GUILESS_MAIN(TstPairedSummary)
#include "tst_pairedsummary.moc"
