/*
 * Opens exported text files in the window and through the batch loader, then compares samples,
 * names and statistics with each other and with fixed reference figures. The built program is also
 * run as a separate process, and its exit status, output and error text are checked. The window
 * tests share the form and the scripted platform, which is opened afresh for each row; answers to
 * dialogs have to be set on the platform before the action that raises them.
 */
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "analysis/CalculationRun.h"
#include "analysis/Statistics.h"
#include "app/cli/TextFileSamples.h"
#include "app/window/TForm1.h"
#include "tests/common/ProgramRun.h"
#include "textio/Cp932.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

QString exportFile(const char *name)
{
    // TTEST_EXPORTS has to be a string literal, since it is joined to the slash at compile time.
    return QStringLiteral(TTEST_EXPORTS "/") + QString::fromUtf8(name);
}

bool closeTo(double ours, double r)
{
    // The tolerance is relative above 1 and absolute below it: a mean near 509 may differ by about
    // 5e-10, a value of 0.01 by 1e-12. The floor of 1 keeps the tolerance from shrinking to
    // nothing for a reference near zero.
    return std::fabs(ours - r) <= 1e-12 * std::max(1.0, std::fabs(r));
}

// --group A --value B as the command line gives them.
ColumnOptions optionsOf(const QStringList &arguments)
{
    ColumnOptions options;
    // Arguments are taken in pairs, name then value. The bound i + 1 keeps the value in range, so
    // a last name without a value is dropped, as is a pair with an unknown name. An empty list
    // leaves the options at their defaults.
    for (qsizetype i = 0; i + 1 < arguments.size(); i += 2) {
        const QString &value = arguments[i + 1];
        if (arguments[i] == "--x")
            options.x = value;
        else if (arguments[i] == "--y")
            options.y = value;
        else if (arguments[i] == "--group")
            options.group = value;
        else if (arguments[i] == "--value")
            options.value = value;
        else if (arguments[i] == "--levels")
            options.levels = value.split(u',');
    }
    return options;
}

} // namespace

// Researchers' exports (ID, group and value; numeric group codes; missing
// values) read through the window, the chooser's proposal taken with
// Return, and through the batch forms with the columns named: both take the
// same data, and the t-test of it is R's t.test(value ~ group,
// var.equal = TRUE) (tests/app/exports/reference.R, figures-from-R.txt).
class TstExports : public WindowTestCase
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every data row, so no row sees the file or the scripted answers of
    // the one before.
    void init()
    {
        openWindow();
        QVERIFY(activated(*form));
    }

    void cleanup() { closeWindow(); }

    void theWindowAndTheBatchFormsTakeTheSameData_data()
    {
        QTest::addColumn<QString>("file");
        // Whether opening the file in the window brings up the column chooser.
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("nameX");
        QTest::addColumn<QString>("nameY");
        QTest::addColumn<QString>("title"); // the value column's header
        QTest::addColumn<int>("nx");
        QTest::addColumn<int>("ny");
        QTest::addColumn<double>("meanX");
        QTest::addColumn<double>("meanY");
        QTest::addColumn<double>("t");
        QTest::addColumn<QString>("status");
        const QString header = QStringLiteral("1 行目を名前にしました");
        const QString undo = QStringLiteral("。Ctrl+Z で元に戻せます");
        QTest::newRow("ID, group, reaction time")
            << exportFile("reaction-times.csv") << true
            << QStringList{"--group", "群", "--value", "反応時間"} << "1組"
            << "2組"
            << "反応時間" << 6 << 6 << 509.16666666666669 << 475.16666666666669
            << 4.7459831353677471
            << header + QStringLiteral("。3 列のうち 群 と 反応時間 を読み込みました") + undo;
        // The columns are given by position and the levels by their text: "1,2" is split into 1
        // for X and 2 for Y. The chooser is expected here too, although the status line names no
        // columns.
        QTest::newRow("numeric group codes, by number")
            << exportFile("group-codes.csv") << true
            << QStringList{"--group", "1", "--value", "2", "--levels", "1,2"} << "1"
            << "2"
            << "rt" << 5 << 6 << 537.0 << 493.5 << 4.5001337752872752 << header + undo;
        // Neither side gets any help: no chooser is expected and no options are passed. Two rows
        // are dropped for missing values, which leaves four in each group.
        QTest::newRow("an NA and an empty value, unasked")
            << exportFile("with-na.csv") << false << QStringList{} << "A"
            << "B"
            << "値" << 4 << 4 << 60.700000000000003 << 55.799999999999997 << 3.5455155659328708
            << header + QStringLiteral("。欠測値 2 行を除きました") + undo;
    }

    void theWindowAndTheBatchFormsTakeTheSameData()
    {
        QFETCH(QString, file);
        QFETCH(bool, asked);
        QFETCH(QStringList, options);
        QFETCH(QString, nameX);
        QFETCH(QString, nameY);
        QFETCH(QString, title);
        QFETCH(int, nx);
        QFETCH(int, ny);
        QFETCH(double, meanX);
        QFETCH(double, meanY);
        QFETCH(double, t);
        QFETCH(QString, status);
        // Set before OpenFile, which is where the proposal is made and answered; the count below
        // shows whether it came up.
        if (asked)
            platform->acceptColumnProposal();
        form->OpenFile(file);
        QCOMPARE(platform->columnProposals.size(), asked ? 1 : 0);
        QCOMPARE(form->MsgLabel->text(), status);
        QCOMPARE(form->EditXLabel->text(), nameX);
        QCOMPARE(form->EditYLabel->text(), nameY);
        SampleValues windowX, windowY;
        QCOMPARE(CollectSamples(form->data(), windowX, windowY, '.'), std::nullopt);

        DataFileSamples batch;
        QCOMPARE(LoadTextFileSamples(file, '.', optionsOf(options), batch), std::nullopt);
        QCOMPARE(batch.invalid, std::nullopt);
        QCOMPARE(batch.nameX, form->data().nameX);
        QCOMPARE(batch.nameY, form->data().nameY);
        // The title is held as CP932 bytes, so it is decoded to compare with the expected text,
        // while the batch title is compared as stored.
        QCOMPARE(FromCp932(form->data().valueTitle), title);
        QCOMPARE(batch.valueTitle, form->data().valueTitle);
        // The sizes are compared first because a failed QCOMPARE leaves the function, so the loops
        // below can't run past the end of the batch samples.
        QCOMPARE(batch.valuesX.size(), windowX.size());
        QCOMPARE(batch.valuesY.size(), windowY.size());
        // Values start at index 1, and element 0 is not a measurement. That is why the counts
        // below are the size less one: a vector of 7 holds 6 values.
        for (size_t i = 1; i < windowX.size(); ++i)
            QCOMPARE(batch.valuesX[i], windowX[i]);
        for (size_t i = 1; i < windowY.size(); ++i)
            QCOMPARE(batch.valuesY[i], windowY[i]);

        QCOMPARE(int(windowX.size()) - 1, nx);
        QCOMPARE(int(windowY.size()) - 1, ny);
        const BasicStatistics basic = ComputeBasic(windowX, nx, windowY, ny);
        const PooledStatistics pooled = ComputePooled(basic, nx, ny);
        QVERIFY(closeTo(double(basic.meanX), meanX));
        QVERIFY(closeTo(double(basic.meanY), meanY));
        QVERIFY2(closeTo(double(pooled.t), t),
                 qPrintable(QString::number(double(pooled.t), 'g', 17)));
        // Both group means are estimated from the data, which costs two degrees of freedom: 6 + 6
        // - 2 = 10 for the reaction times.
        QCOMPARE(pooled.df, nx + ny - 2);

        // The program itself, as a script runs it.
        const ProgramOutcome outcome =
            RunProgram(QStringLiteral(TTEST_PROGRAM), dir->path(),
                       QStringList{"--summary", file, "--format", "json"} + options);
        QCOMPARE(outcome.status, 0);
        QCOMPARE(outcome.err, QByteArray());
        const QJsonObject root = QJsonDocument::fromJson(outcome.out).object();
        // Output that isn't JSON, or lacks the key, reads as 0 here and fails, since no expected t
        // is near 0.
        QVERIFY(closeTo(root["student"].toObject()["t"].toDouble(), t));
        QCOMPARE(root["x"].toObject()["name"].toString(), nameX);
    }

    // Without the columns named, a file in doubt fails with what to pass;
    // the options belong to the batch forms of a text file, in pairs.
    void theBatchFormsSayWhatToChoose_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        const QString rt = exportFile("reaction-times.csv");
        // The message lists the columns by number and header, so either can be copied into the
        // options it names.
        QTest::newRow("in doubt")
            << QStringList{"--summary", rt} << 1
            << "ttest: " + rt +
                   ": 列の選び方を決められません。列: 1 ID, 2 群, 3 反応時間。--x 列 --y 列 か "
                   "--group 列 --value 列 [--levels 群,群] で選んでください\n";
        QTest::newRow("no such column")
            << QStringList{"--report", rt, "-", "--x", "前", "--y", "3"} << 1
            << "ttest: " + rt + ": 列 前 がありません。列: 1 ID, 2 群, 3 反応時間\n";
        // A column may be given by header and another by number in the same call. The columns are
        // found here, so the message lists the groups in the file instead.
        QTest::newRow("groups not there")
            << QStringList{"--summary", rt, "--group", "群", "--value", "3", "--levels", "A,B"} << 1
            << "ttest: " + rt + ": X と Y の群を --levels 群,群 で選んでください。群: 1組, 2組\n";
        // Status 2 marks options that don't fit together, status 1 a file that can't be read as
        // asked. Rows with status 2 leave the error text empty because it isn't compared.
        QTest::newRow("--x without --y")
            << QStringList{"--summary", rt, "--x", "3"} << 2 << QString();
        QTest::newRow("a data file has no columns to choose")
            << QStringList{"--summary", "a.dat", "--x", "1", "--y", "2"} << 2 << QString();
        QTest::newRow("one layout")
            << QStringList{"--summary", rt, "--x", "1", "--y", "3", "--group", "2", "--value", "3"}
            << 2 << QString();
    }

    void theBatchFormsSayWhatToChoose()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        const ProgramOutcome outcome =
            RunProgram(QStringLiteral(TTEST_PROGRAM), dir->path(), arguments);
        QCOMPARE(outcome.status, status);
        // Nothing may reach standard output on failure, so a script that pipes it gets no partial
        // result.
        QCOMPARE(outcome.out, QByteArray());
        if (status == 1)
            QCOMPARE(QString::fromUtf8(outcome.err), err);
    }

    // The same rows in the window: the report of the values the columns
    // give, byte for byte what --report writes of the file.
    void theReportIsTheWindows()
    {
        const QString file = exportFile("reaction-times.csv");
        platform->acceptColumnProposal();
        form->OpenFile(file);
        // The file name is set before the click, because the click both calculates and asks where
        // to save.
        platform->answerFileDialog(path("window.txt"));
        form->CalcButton->click();
        const ProgramOutcome outcome =
            RunProgram(QStringLiteral(TTEST_PROGRAM), dir->path(),
                       {"--report", file, "batch.txt", "--group", "群", "--value", "反応時間"});
        QCOMPARE(outcome.status, 0);
        // The program was given the bare name batch.txt, so finding it under this path relies on
        // the program running in the test's directory.
        QFile window(path("window.txt")), batch(path("batch.txt"));
        // Opened without the Text flag, so line endings are not translated and the comparison is
        // of the bytes on disk.
        QVERIFY(window.open(QIODevice::ReadOnly) && batch.open(QIODevice::ReadOnly));
        const QByteArray report = window.readAll();
        // Checked before the comparison, as two empty or equally wrong files would also match: t =
        // 4.74598 is shown as 4.746, and the report ends with the 10 degrees of freedom and CR LF.
        QVERIFY(report.contains("4.746") && report.endsWith(Cp932("自由度 = 10\r\n")));
        QCOMPARE(batch.readAll(), report);
    }
};

WINDOW_TEST_MAIN(TstExports)
#include "tst_exports.moc"
