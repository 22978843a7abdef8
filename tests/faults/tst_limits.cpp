#include "datafile/DataFile.h"
#include "sheets/SampleSheet.h"
#include "tests/common/ModelReader.h"
#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

// Data files at the limits of size and count, loaded through the core (the
// window adds nothing to how a file is read). Each load runs in a child
// process of its own, so that its time and its peak memory are its alone;
// both must stay within the case's bounds, and the outcome is a correct load
// or the failure the case names.

using Generate = void (*)(QFile &file);
Q_DECLARE_METATYPE(Generate)

namespace {

constexpr qsizetype MiB = 1024 * 1024;

void writeRepeated(QFile &file, const QByteArray &piece, qsizetype times)
{
    // In blocks of about a MiB, so that the test itself stays small.
    const qsizetype perBlock = qMax<qsizetype>(1, MiB / piece.size());
    const QByteArray block = piece.repeated(perBlock);
    for (qsizetype done = 0; done < times; done += perBlock)
        file.write(done + perBlock <= times ? block : piece.repeated(times - done));
}

void hugeCount(QFile &file)
{
    file.write("X\r\n2147483647\r\nY\r\n0\r\n");
}

void lineOf100MiB(QFile &file)
{
    file.write("X\r\n1\r\n");
    writeRepeated(file, "v", 100 * MiB);
    file.write("\r\nY\r\n0\r\n");
}

void tenMillionEmptyLines(QFile &file)
{
    writeRepeated(file, "\r\n", 10'000'000);
}

void tenMillionRows(QFile &file)
{
    file.write("X\r\n10000000\r\n");
    writeRepeated(file, "\r\n", 10'000'000);
    file.write("Y\r\n2\r\na\r\nbc\r\n");
}

void randomBytes(QFile &file)
{
    QRandomGenerator random(20240607);
    QByteArray block(MiB, Qt::Uninitialized);
    for (int i = 0; i < 16; ++i) {
        random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        file.write(block);
    }
}

// Digits, blanks, line ends and Ctrl-Z at random: every count reads as a
// number, so whole sheets get loaded, with lone CRs and early ends of file.
void randomLineBytes(QFile &file)
{
    static constexpr char Alphabet[] = "0123456789 \t\r\n\n\n\x1A";
    QRandomGenerator random(20240608);
    QByteArray block(MiB, Qt::Uninitialized);
    for (int i = 0; i < 16; ++i) {
        for (char &c : block)
            c = Alphabet[random.bounded(static_cast<int>(sizeof Alphabet - 1))];
        file.write(block);
    }
}

QByteArray sheetSummary(const char *letter, qsizetype nameSize, int rows, qsizetype longest)
{
    return letter + QByteArray(" name ") + QByteArray::number(nameSize) + " bytes, " +
           QByteArray::number(rows) + " rows, longest value " + QByteArray::number(longest);
}

// What a load came to, in a line that a failing comparison shows whole.
QByteArray summaryOf(const SampleData &data)
{
    const auto longest = [](const SampleSheet &sheet) {
        qsizetype size = 0;
        for (int row = 1; row < sheet.RowCount(); ++row)
            size = qMax(size, sheet.Value(row).size());
        return size;
    };
    return "loaded: " +
           sheetSummary("X", data.nameX.size(), data.sheetX.RowCount() - 1, longest(data.sheetX)) +
           "; " +
           sheetSummary("Y", data.nameY.size(), data.sheetY.RowCount() - 1, longest(data.sheetY));
}

QByteArray load(const QString &path)
{
    LineFile file;
    AssignLineFile(file, path);
    try {
        return summaryOf(LoadDataFile(file, SampleData()));
    } catch (const EInOutError &error) {
        return "EInOutError " + QByteArray::number(error.code()) + ": " + error.message();
    } catch (const ETooManyRows &error) {
        return "ETooManyRows: " + error.message();
    }
}

// The same line by the model reader's reading of the layout.
QByteArray modelSummary(const QByteArray &bytes)
{
    ModelReader reader(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    QByteArray summary = "loaded: ";
    for (const char *letter : {"X", "Y"}) {
        const std::string name = reader.readTextLine();
        const std::optional<int32_t> count = reader.readIntegerLine();
        if (!count)
            return "EInOutError 106: " + Cp932("入力値が数値ではありません");
        if (*count > SampleSheet::MaxObservations)
            return "ETooManyRows: " + ETooManyRows(*count, SampleSheet::MaxObservations).message();
        size_t longest = 0;
        for (int32_t row = 1; row <= *count; ++row)
            longest = std::max(longest, reader.readTextLine().size());
        summary += sheetSummary(letter, static_cast<qsizetype>(name.size()), qMax(*count, 0),
                                static_cast<qsizetype>(longest));
        if (*letter == 'X')
            summary += "; ";
    }
    return summary;
}

struct Measured
{
    QByteArray summary;
    qint64 milliseconds = 0;
    long peakKiB = 0;
};

// Loads path in a child process and reports what it came to, how long it
// took and the child's peak resident memory.
Measured loadInChild(const QString &path)
{
    int channel[2];
    if (pipe(channel) != 0)
        qFatal("pipe");
    QElapsedTimer timer;
    timer.start();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const QByteArray summary = load(path);
        const char *data = summary.constData();
        for (qsizetype left = summary.size(); left > 0;) {
            const ssize_t written = write(channel[1], data, static_cast<size_t>(left));
            if (written <= 0)
                _exit(2);
            data += written;
            left -= written;
        }
        _exit(0);
    }
    close(channel[1]);
    Measured measured;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        measured.summary.append(buffer, got);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    measured.milliseconds = timer.elapsed();
    measured.peakKiB = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        measured.summary += " (child ended abnormally)";
    return measured;
}

} // namespace

class TstLimits : public QObject
{
    Q_OBJECT

private slots:
    void endsInBoundedTimeAndMemory_data()
    {
        QTest::addColumn<Generate>("generate");
        QTest::addColumn<QByteArray>("expected"); // empty: as the model reads the file
        QTest::addColumn<int>("peakMiB");         // bound on the child's peak memory

        QTest::newRow("count 2147483647")
            << Generate(hugeCount)
            << "ETooManyRows: " + Cp932("行数が多すぎます: 2147483647 行は扱えません (上限 "
                                        "10000000 行)")
            << 256;
        QTest::newRow("line of 100 MiB")
            << Generate(lineOf100MiB)
            << QByteArray("loaded: X name 1 bytes, 1 rows, longest value 104857600; "
                          "Y name 1 bytes, 0 rows, longest value 0")
            << 1024;
        QTest::newRow("10^7 empty lines")
            << Generate(tenMillionEmptyLines)
            << QByteArray("loaded: X name 0 bytes, 0 rows, longest value 0; "
                          "Y name 0 bytes, 0 rows, longest value 0")
            << 256;
        QTest::newRow("10^7 rows") << Generate(tenMillionRows)
                                   << QByteArray("loaded: X name 1 bytes, 10000000 rows, "
                                                 "longest value 0; "
                                                 "Y name 1 bytes, 2 rows, longest value 2")
                                   << 1024;
        QTest::newRow("16 MiB of random bytes") << Generate(randomBytes) << QByteArray() << 256;
        QTest::newRow("16 MiB of random line bytes")
            << Generate(randomLineBytes) << QByteArray() << 256;
    }

    void endsInBoundedTimeAndMemory()
    {
        QFETCH(Generate, generate);
        QFETCH(QByteArray, expected);
        QFETCH(int, peakMiB);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("limit.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            generate(file);
        }
        if (expected.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            expected = modelSummary(file.readAll());
        }

        const Measured measured = loadInChild(path);
        qInfo("%s: %lld ms, peak %ld MiB", QTest::currentDataTag(), measured.milliseconds,
              measured.peakKiB / 1024);
        QCOMPARE(measured.summary, expected);
        QVERIFY2(measured.milliseconds < 10'000, "took more than 10 s");
        QVERIFY2(measured.peakKiB / 1024 < peakMiB, "peak memory above the case's bound");
    }
};

QTEST_GUILESS_MAIN(TstLimits)
#include "tst_limits.moc"
