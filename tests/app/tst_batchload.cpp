// The batch forms' load against the window's: for every input, the report
// ttest --report writes while it reads the data file (BatchReport) is byte
// for byte the one 計算 writes after 読出 has loaded the file into sheets and
// collection has read them, and a failure is the same failure with the same
// message; the samples --summary and --plot take are the collected values,
// bit for bit. The inputs: every file of the fuzz corpora, read as data
// files (arbitrary bytes, most of them failing somewhere), under both
// decimal marks, and large files whose lines fall into many blocks read on
// several threads.

#include "analysis/CalculationRun.h"
#include "analysis/DataFileSamples.h"
#include "app/cli/BatchFailureLine.h"
#include "app/cli/BatchReport.h"
#include "datafile/DataFile.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"
#include "textio/LineFile.h"
#include "textio/SystemErrors.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <exception>
#include <sys/resource.h>

namespace {

// What a run came to: the report's bytes, or its failure line.
struct Outcome
{
    QByteArray report;
    QString failure;
};

// The window's way: 読出 into sheets, collection, then the report (what
// ttest --report did before it read the data file straight into values).
Outcome windowReport(const QString &data, const QString &report, char mark)
{
    SampleData loaded;
    try {
        LineFile file;
        AssignLineFile(file, data);
        loaded = LoadDataFile(file, SampleData());
    } catch (const std::exception &failure) {
        return {{}, BatchFailureLine(data, ErrorBoxUnicodeText(failure))};
    }
    SampleValues x, y;
    if (const std::optional<QByteArray> invalid = CollectSamples(loaded, x, y, mark))
        return {{}, BatchFailureLine(data, FromCp932(*invalid))};
    try {
        LineFile file;
        AssignLineFile(file, report, FileKinds::RegularFilesOnly);
        WriteReportFile(file, loaded, x, y, mark);
    } catch (const EInOutError &failure) {
        return {{}, BatchFailureLine(report, ErrorBoxUnicodeText(failure))};
    } catch (const std::exception &failure) {
        return {{}, BatchFailureLine(data, ErrorBoxUnicodeText(failure))};
    }
    return {ReadFileBytes(report), {}};
}

Outcome batchReport(const QString &data, const QString &report, char mark)
{
    BatchReport batch(data, report, mark);
    if (!batch.Run())
        return {{}, batch.failureLine()};
    return {ReadFileBytes(report), {}};
}

bool sameBits(const SampleValues &a, const SampleValues &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 1; i < a.size(); ++i) {
        const Extended u = a[i], v = b[i];
        if (std::memcmp(&u, &v, 10) != 0)
            return false;
    }
    return true;
}

// n value lines from row 1 on, each the k-th of a few forms, with texts
// given for some rows.
QByteArray valueLines(int n, const QMap<int, QByteArray> &at = {})
{
    static const char *const forms[] = {"51.2345", "4.57629E1", "-0.0005", "12",    " 7 ",
                                        "+3.5",    "1e-7",      "0.1",     "2.5e3", "98765.4321"};
    QByteArray lines;
    for (int row = 1; row <= n; ++row)
        lines += at.value(row, forms[row % 10]) + "\r\n";
    return lines;
}

QByteArray dataFile(int nx, const QByteArray &xLines, const QByteArray &countY,
                    const QByteArray &yLines)
{
    return Cp932("Ｘ変数") + "\r\n" + QByteArray::number(nx) + "\r\n" + xLines + Cp932("Ｙ変数") +
           "\r\n" + countY + "\r\n" + yLines;
}

// Writes past the limit fail with EFBIG while the object lives.
struct FileSizeLimit
{
    explicit FileSizeLimit(qint64 bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        if (bytes == 0)
            return;
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), previous.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &previous); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    rlimit previous{};
};

} // namespace

class TstBatchLoad : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void sameAsTheWindow_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reportName"); // in the scratch folder
        QTest::addColumn<char>("mark");
        // The most bytes a file may take (RLIMIT_FSIZE), the report's writes
        // failing past it as on a full disk; 0 for no limit.
        QTest::addColumn<qint64>("fileSizeLimit");

        QDirIterator corpus(QStringLiteral(TTEST_SOURCE_DIR "/tests/fuzz/corpus"), QDir::Files,
                            QDirIterator::Subdirectories);
        while (corpus.hasNext()) {
            const QString file = corpus.next();
            const QByteArray bytes = ReadFileBytes(file);
            const QString name = QDir(TTEST_SOURCE_DIR "/tests/fuzz/corpus").relativeFilePath(file);
            for (const char mark : {'.', ','})
                QTest::addRow("%s, mark %c", qPrintable(name), mark)
                    << bytes << QStringLiteral("report.txt") << mark << qint64(0);
        }

        const int many = 300000; // far more lines than one block of the reads
        const QByteArray valid = valueLines(many);
        QTest::newRow("many rows") << dataFile(many, valid, "250000", valueLines(250000))
                                   << QStringLiteral("report.txt") << '.' << qint64(0);
        QTest::newRow("many rows, mark ,")
            << dataFile(many, valueLines(many, {{5, "1,5"}}).replace('.', ','), "3",
                        "1\r\n2\r\n3\r\n")
            << QStringLiteral("report.txt") << ',' << qint64(0);
        QTest::newRow("invalid late in X and early in Y: X's")
            << dataFile(many, valueLines(many, {{280001, "abc"}, {290000, "x"}}), "5",
                        valueLines(5, {{1, "y"}}))
            << QStringLiteral("report.txt") << '.' << qint64(0);
        QTest::newRow("invalid in Y only: the first of them")
            << dataFile(many, valid, QByteArray::number(many),
                        valueLines(many, {{199999, "1..2"}, {299999, "z"}}))
            << QStringLiteral("report.txt") << '.' << qint64(0);
        QTest::newRow("invalid in X, Y's count not a number: the load's failure")
            << dataFile(many, valueLines(many, {{3, "abc"}}), "many", valid)
            << QStringLiteral("report.txt") << '.' << qint64(0);
        QTest::newRow("Y's rows beyond the end of the file")
            << dataFile(many, valid, "200000", valueLines(150000)) << QStringLiteral("report.txt")
            << '.' << qint64(0);
        QTest::newRow("a full disk: the report's failure")
            << dataFile(many, valid, "2", "1\r\n2\r\n") << QStringLiteral("report.txt") << '.'
            << qint64(1 << 20);
        QTest::newRow("a full disk, an invalid value: the value's failure")
            << dataFile(many, valid, "2", "1\r\nx\r\n") << QStringLiteral("report.txt") << '.'
            << qint64(1 << 20);
        QTest::newRow("a report in a missing folder, an invalid value: the value's failure")
            << dataFile(3, "1\r\nx\r\n3\r\n", "1", "1\r\n") << QStringLiteral("no/report.txt")
            << '.' << qint64(0);
        QTest::newRow("a report in a missing folder")
            << dataFile(3, "1\r\n2\r\n3\r\n", "1", "1\r\n") << QStringLiteral("no/report.txt")
            << '.' << qint64(0);
    }

    void sameAsTheWindow()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reportName);
        QFETCH(char, mark);
        QFETCH(qint64, fileSizeLimit);
        const QString data = dir.filePath(QStringLiteral("data.dat"));
        QVERIFY(WriteFileBytes(data, bytes));
        const QString report = dir.filePath(reportName);

        const FileSizeLimit limit(fileSizeLimit);
        const Outcome expected = windowReport(data, report, mark);
        QVERIFY(fileSizeLimit == 0 || !expected.failure.isEmpty());
        QFile::remove(report);
        const Outcome got = batchReport(data, report, mark);
        QFile::remove(report);
        QCOMPARE(got.failure, expected.failure);
        QVERIFY(got.report == expected.report);

        // The values --summary and --plot take.
        SampleData loaded;
        SampleValues x, y;
        std::optional<QByteArray> invalid;
        try {
            LineFile file;
            AssignLineFile(file, data);
            loaded = LoadDataFile(file, SampleData());
            invalid = CollectSamples(loaded, x, y, mark);
        } catch (const std::exception &) {
            return; // the failure compared above
        }
        DataFileSamples samples;
        LineFile file;
        AssignLineFile(file, data);
        LoadDataFileSamples(file, mark, samples);
        QCOMPARE(samples.invalid, invalid);
        QCOMPARE(samples.nameX, loaded.nameX);
        QCOMPARE(samples.nameY, loaded.nameY);
        if (!invalid) {
            QVERIFY(sameBits(samples.valuesX, x));
            QVERIFY(sameBits(samples.valuesY, y));
        }
    }
};

QTEST_GUILESS_MAIN(TstBatchLoad)
#include "tst_batchload.moc"
