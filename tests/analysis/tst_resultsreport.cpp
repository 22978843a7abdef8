/*
 * Checks the text of a whole results report: its exact bytes in a file, single lines of it, and
 * how far it gets before a failing calculation stops it. Most tests send the report to a printer
 * that merely records lines, which makes line numbers and the last line easy to inspect; the
 * others write to a temporary file and read it back. Samples keep their values from index 1, so a
 * sample's size is one more than its count. Expected Japanese text is held as UTF-8 in the tables
 * and converted to CP932 before it is compared.
 */
#include "analysis/ResultsReport.h"
#include "tests/common/ExampleReport.h"

#include "analysis/TextToReal.h"
#include "AnalysisTesting.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"
#include "textio/LinePrinter.h"

#include <QByteArrayList>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

class RecordingPrinter : public LinePrinter
{
public:
    void beginJob() override {}
    // Copies the bytes, since the view need not stay valid after the call; the recorded lines
    // carry no line ends.
    void printLine(QByteArrayView line) override { lines.append(line.toByteArray()); }
    void endJob() override {}
    void abandonJob() override {}
    QByteArrayList lines;
};

// The failure is "none" when the report ran to its end; otherwise the lines are those written
// before it stopped.
struct Report
{
    QByteArrayList lines;
    QByteArray failure;
};

// The report's lines as far as it gets, and the failure that stopped it.
Report reportOf(const SampleValues &x, const SampleValues &y, QByteArrayView nameX = "X",
                char mark = '.')
{
    RecordingPrinter printer;
    // Declared after the printer, so it is destroyed first and the printer outlives the file that
    // is assigned to it.
    LineFile file;
    AssignPrinterFile(file, printer);
    OpenForWriting(file);
    Report report;
    // A failure is caught inside this call, so the lines printed up to that point can still be
    // collected below. The file is not closed here, which means the tests rely on lines having
    // reached the printer by the time the writer returns or fails.
    report.failure = FailureOf([&] { WriteResultsReport(file, nameX, x, "Y", y, mark); });
    report.lines = printer.lines;
    return report;
}

} // namespace

class TestResultsReport : public QObject
{
    Q_OBJECT

private slots:
    void completeExampleFile();
    void stopsAtFirstFailure_data();
    void stopsAtFirstFailure();
    void lines_data();
    void lines();
    void manyDataLines();
};

void TestResultsReport::completeExampleFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("report.txt");
    LineFile file;
    AssignLineFile(file, path);
    OpenForWriting(file);
    WriteResultsReport(file, Cp932("Ｘ変数"), Sample({1, 2, 3}), Cp932("Ｙ変数"), Sample({2, 4, 6}),
                       '.');
    // Closed before the file is opened again for reading, so that the comparison sees the finished
    // report.
    CloseLineFile(file);

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), ExampleReportBytes());
}

void TestResultsReport::stopsAtFirstFailure_data()
{
    QTest::addColumn<SampleValues>("x");
    QTest::addColumn<SampleValues>("y");
    QTest::addColumn<QByteArray>("failure");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QByteArray>("lastLine"); // UTF-8

    // 8 + nx + ny lines: both data blocks, no statistics.
    QTest::newRow("empty X") << Sample({}) << Sample({1, 2}) << QByteArray("EInvalidOp") << 10
                             << QByteArray("      y[2] = 2");
    // With no Y values the second data block ends at its heading, so the heading is the last line:
    // 8 + 2 + 0 = 10.
    QTest::newRow("empty Y") << Sample({1, 2}) << Sample({}) << QByteArray("EInvalidOp") << 10
                             << QByteArray("データ =");
    // 12 + nx + ny: the X sd line is the last one.
    QTest::newRow("single X") << Sample({3}) << Sample({1, 2}) << QByteArray("EInvalidOp") << 15
                              << QByteArray("Xの標準偏差 = 0");
    // 18 + nx + ny: the Y sd line is the last one.
    QTest::newRow("single Y") << Sample({1, 2}) << Sample({3}) << QByteArray("EInvalidOp") << 21
                              << QByteArray("Yの標準偏差 = 0");
    // 20 + nx + ny: every per-sample line, no t line.
    QTest::newRow("no spread, different means")
        << Sample({1, 1}) << Sample({2, 2}) << QByteArray("EZeroDivide") << 24
        << QByteArray("Yの不偏分散の平方根 = 0");
    // Here the means differ by 0, so t is 0 / 0 and invalid; in the row above it is -1 / 0, a
    // division by zero.
    QTest::newRow("no spread, equal means")
        << Sample({5, 5}) << Sample({5, 5}) << QByteArray("EInvalidOp") << 24
        << QByteArray("Yの不偏分散の平方根 = 0");
    // The basic group is calculated before its first line is written, so the report ends with the
    // data: 8 + 2 + 2 = 12 lines.
    QTest::newRow("overflow in the basic group")
        << Sample({1e3000L, 2e3000L}) << Sample({1, 2}) << QByteArray("EOverflow") << 12
        << QByteArray("      y[2] = 2");
    // With n = 2 the unbiased sd is √(9.8e4931 / 1) = 9.89949494E2465, which still prints. The
    // pooled group then adds two such sums of squares and overflows, after 20 + 2 + 2 = 24 lines.
    QTest::newRow("overflow in the pooled group")
        << Sample({-7e2465L, 7e2465L}) << Sample({-7e2465L, 7e2465L}) << QByteArray("EOverflow")
        << 24 << QByteArray("Yの不偏分散の平方根 = 9.89949494E2465");
}

void TestResultsReport::stopsAtFirstFailure()
{
    QFETCH(SampleValues, x);
    QFETCH(SampleValues, y);
    QFETCH(QByteArray, failure);
    QFETCH(int, lineCount);
    QFETCH(QByteArray, lastLine);

    const Report report = reportOf(x, y);
    QCOMPARE(report.failure, failure);
    // Compared before the last line is taken, because last() needs a list that is not empty.
    QCOMPARE(report.lines.size(), lineCount);
    QCOMPARE(report.lines.last(), Cp932(lastLine.constData()));
}

void TestResultsReport::lines_data()
{
    QTest::addColumn<SampleValues>("x");
    QTest::addColumn<QByteArray>("nameX");
    QTest::addColumn<char>("mark");
    QTest::addColumn<int>("lineNumber");  // counted from 1
    QTest::addColumn<QByteArray>("line"); // UTF-8

    const SampleValues example = Sample({1, 2, 3});
    QTest::newRow("empty name keeps the blank")
        << example << QByteArray() << '.' << 2 << QByteArray("第１変数 ==> ");
    QTest::newRow("name unchanged")
        << example << Cp932(" 身長 (cm) ") << '.' << 2 << QByteArray("第１変数 ==>  身長 (cm) ");
    QTest::newRow("tenth value widens its row number")
        << Sample({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) << QByteArray("X") << '.' << 14
        << QByteArray("      x[10] = 10");
    // Data lines show the converted value, not the typed text.
    const SampleValues typed =
        Sample({TextToReal("1.50", '.'), TextToReal("1e3", '.'), TextToReal("1234567890", '.'),
                TextToReal("0.00001234", '.')});
    QTest::newRow("typed 1.50") << typed << QByteArray("X") << '.' << 5
                                << QByteArray("      x[1] = 1.5");
    QTest::newRow("typed 1e3") << typed << QByteArray("X") << '.' << 6
                               << QByteArray("      x[2] = 1000");
    // Ten digits with a general form of nine significant ones: the value goes over to the exponent
    // form.
    QTest::newRow("typed 1234567890")
        << typed << QByteArray("X") << '.' << 7 << QByteArray("      x[3] = 1.23456789E9");
    QTest::newRow("typed 0.00001234")
        << typed << QByteArray("X") << '.' << 8 << QByteArray("      x[4] = 1.234E-5");
    QTest::newRow("comma mark, statistic")
        << example << QByteArray("X") << ',' << 17 << QByteArray("Xの分散     = 0,666666667");
    QTest::newRow("comma mark, t")
        << example << QByteArray("X") << ',' << 28 << QByteArray("t = -1,549    自由度 = 4");
}

void TestResultsReport::lines()
{
    QFETCH(SampleValues, x);
    QFETCH(QByteArray, nameX);
    QFETCH(char, mark);
    QFETCH(int, lineNumber);
    QFETCH(QByteArray, line);

    const Report report = reportOf(x, Sample({2, 4, 6}), nameX, mark);
    QCOMPARE(report.failure, QByteArray("none"));
    // 22 fixed lines plus nx and ny; the 1 taken off is the unused index 0, and the 3 is the size
    // of the Y sample given above.
    QCOMPARE(report.lines.size(), 22 + int(x.size() - 1) + 3);
    QCOMPARE(report.lines[lineNumber - 1], Cp932(line.constData()));
}

void TestResultsReport::manyDataLines()
{
    // Data lines are formed in blocks on several threads; the file must hold
    // them exactly as one line after another would give them.
    constexpr int Count = 30000;
    // The 0 fills index 0, which is not part of the sample; the values pushed below start at index
    // 1.
    SampleValues x{0};
    // Quarters are exact in binary and the longest value, 29999.25, has seven digits, so the
    // expected text can be built from i without any rounding.
    for (int i = 1; i <= Count; ++i)
        x.push_back(i % 2 == 0 ? Extended(i) : Extended(i) + 0.25L);
    const SampleValues y = Sample({2, 4, 6});
    // Holds the report from its first line to the blank line after the Y data; the statistics that
    // follow are covered by the line count alone.
    QByteArray expected =
        "\r\n" + Cp932("第１変数 ==> ") + "X\r\n\r\n" + Cp932("データ =") + "\r\n";
    for (int i = 1; i <= Count; ++i)
        expected += "      x[" + QByteArray::number(i) + "] = " + QByteArray::number(i) +
                    (i % 2 == 0 ? "" : ".25") + "\r\n";
    expected += "\r\n" + Cp932("第２変数 ==> ") + "Y\r\n\r\n" + Cp932("データ =") +
                "\r\n      y[1] = 2\r\n      y[2] = 4\r\n      y[3] = 6\r\n\r\n";

    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    // The same report goes to a disk file and to a printer, as both must give the same bytes for
    // the data blocks.
    for (const bool printer : {false, true}) {
        RecordingPrinter recorder;
        LineFile file;
        if (printer)
            AssignPrinterFile(file, recorder);
        else
            AssignLineFile(file, path);
        OpenForWriting(file);
        WriteResultsReport(file, "X", x, "Y", y, '.');
        CloseLineFile(file);
        QByteArray bytes;
        if (printer) {
            // Recorded lines have no line ends, so they are added here to make both outputs
            // comparable.
            for (const QByteArray &line : recorder.lines)
                bytes += line + "\r\n";
        } else {
            QFile written(path);
            QVERIFY(written.open(QIODevice::ReadOnly));
            bytes = written.readAll();
        }
        QCOMPARE(bytes.left(expected.size()), expected);
        QCOMPARE(bytes.count("\r\n"), qsizetype(22 + Count + 3));
    }
}

QTEST_APPLESS_MAIN(TestResultsReport)
#include "tst_resultsreport.moc"
