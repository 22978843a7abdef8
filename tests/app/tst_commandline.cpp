/*
 * Runs the built program as a child process and holds its exit status, its two output streams and
 * the files it leaves against what is expected. Each test or data row gets a new scratch folder,
 * puts its input files there, starts the program once with file names relative to that folder, and
 * then reads the results back through path(). Status 0 stands for success, 1 for a run that
 * failed, with a line on standard error saying why, and 2 for a command line that was refused.
 * Most data tables exist to pin the exact wording of those lines and the rule that a failed run
 * leaves older files untouched and no new ones behind.
 */
#include "tests/common/ExampleReport.h"
#include "tests/common/FileBytes.h"
#include "tests/common/PipeUnblocker.h"
#include "tests/common/ProgramRun.h"
#include "textio/Cp932.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>
#include <QXmlStreamReader>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The program as a script or a shell runs it (RunProgram), with no display.
class TstCommandLine : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    using Outcome = ProgramOutcome;

    // The arguments name files as plain data.dat or report.txt while the tests look for them under
    // path(), so the program has to start with the scratch folder as its current folder.
    // appendOutputTo is for the one case where standard output goes to the end of an existing
    // file, and asPlainUser for the one that depends on file permissions.
    Outcome run(const QStringList &arguments, const QStringList &environment = {},
                const QString &appendOutputTo = {}, bool asPlainUser = false)
    {
        return RunProgram(QStringLiteral(TTEST_PROGRAM), dir->path(), arguments, environment,
                          appendOutputTo, asPlainUser);
    }

    QString path(const QString &name) const { return dir->filePath(name); }

    // Each column is a text with one space between values, so "1 2 3" is three rows and "1  3",
    // with two spaces, has an empty second row.
    static QByteArray dataFile(const char *x, const char *y) { return DataFileBytes(x, y); }

    // The words of an SVG picture, whatever runs the font splits them into.
    static QString svgWords(const QByteArray &bytes)
    {
        // The runs are joined with nothing between them, so a phrase split over several text
        // elements is still found by contains(). Neighbouring labels run together as well, so test
        // for a phrase being there, not for where a label ends. Malformed XML, or an element
        // nested inside a text element, ends the loop with the words gathered so far.
        QString words;
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"text")
                words += xml.readElementText();
        return words;
    }

private slots:
    void init()
    {
        // Qt Test calls init() and cleanup() around each data row, not once per function. The rows
        // depend on that: they reuse names such as data.dat, and many compare the full list of
        // files left in the folder.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }

    // Destroying the QTemporaryDir deletes the folder with whatever the run left in it.
    void cleanup() { dir.reset(); }

    void batchReport_data()
    {
        // data: the data file's bytes, "<missing>" for none. report: the
        // report argument; a file named so holds "old\r\n" before the run
        // when oldReport is set. Messages are UTF-8, the C.UTF-8 terminal's.
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("oldReport");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QByteArray>("reportAfter");

        const QByteArray example = dataFile("1 2 3", "2 4 6");
        const QByteArray old = "old\r\n";
        // Also what ReadFileBytes is expected to give for a file that does not exist, so one
        // comparison covers both "the report holds this" and "there is no report".
        const QByteArray none = "<missing>";
        QTest::newRow("the example into a new file")
            << example << "report.txt" << false << 0 << QByteArray() << QByteArray()
            << ExampleReportBytes();
        QTest::newRow("the example replaces a file")
            << example << "report.txt" << true << 0 << QByteArray() << QByteArray()
            << ExampleReportBytes();
        // The name "-" sends the report to standard output. The last column is not looked at for
        // this name.
        QTest::newRow("the example to standard output")
            << example << "-" << false << 0 << ExampleReportBytes() << QByteArray() << none;
        // Cells[1,2] is column 1, row 2: abc is the second X value.
        QTest::newRow("an invalid value: no file")
            << dataFile("1 abc 3", "2 4 6") << "report.txt" << false << 1 << QByteArray()
            << QByteArray("ttest: data.dat: Error ===>  Cells[1,2] = abc\n") << none;
        // 7,5 is refused because the comma is not the decimal mark in this run. The message gives
        // the column and row but not the sheet, so an error in Y's fourth row reads just like one
        // in X's. The old report has to survive, so values must be checked before the report file
        // is touched.
        QTest::newRow("an invalid value in Y keeps the old file")
            << dataFile("1 2 3", "2 4 6 7,5") << "report.txt" << true << 1 << QByteArray()
            << QByteArray("ttest: data.dat: Error ===>  Cells[1,4] = 7,5\n") << old;
        // The value is 1,000,001 characters long, a million sevens and an x. The message quotes
        // the first 256 and ends in an ellipsis, so bad input cannot flood the terminal.
        QTest::newRow("a long invalid value, quoted in part")
            << dataFile((QByteArray(1'000'000, '7') + "x").constData(), "2 4 6") << "report.txt"
            << false << 1 << QByteArray()
            << "ttest: data.dat: Error ===>  Cells[1,1] = " + QByteArray(256, '7') + "…\n"
            << none;
        // Nothing follows the equals sign because the cell is empty; the space before the line
        // feed is part of the expected bytes.
        QTest::newRow("an empty value")
            << dataFile("1  3", "2") << "-" << false << 1 << QByteArray()
            << QByteArray("ttest: data.dat: Error ===>  Cells[1,2] = \n") << none;
        // Neither column varies, so the standard error under t is 0 while the means differ by -1.
        // A nonzero number over 0 is a division by zero, which has its own message, unlike the 0/0
        // of the next row.
        QTest::newRow("t divides by zero")
            << dataFile("1 1", "2 2") << "report.txt" << true << 1 << QByteArray()
            << QByteArray("ttest: data.dat: 0 による浮動小数点数除算.\n") << old;
        // With a single value the sum of squares is 0 and so is n - 1. The variance is then 0/0,
        // which floating point treats as an invalid operation and not as a division by zero.
        QTest::newRow("one X value")
            << dataFile("5", "2 4") << "report.txt" << false << 1 << QByteArray()
            << QByteArray("ttest: data.dat: 不正な浮動小数点数演算命令.\n") << none;
        // 1e3000 is far beyond a double but fits an 80-bit extended, whose range ends near
        // 1.2e4932, so both values are read without complaint. Their squares, around 1e6000, do
        // not fit, and the run fails in the calculation.
        QTest::newRow("an overflow")
            << dataFile("1e3000 2e3000", "1 2") << "report.txt" << false << 1 << QByteArray()
            << QByteArray("ttest: data.dat: 浮動小数点数のオーバーフロー.\n") << none;
        QTest::newRow("a missing data file")
            << none << "report.txt" << true << 1 << QByteArray()
            << QByteArray("ttest: data.dat: ファイルが見つかりません.\n") << old;
        // The second line should be the number of X values. It is read before any value, so the
        // failure concerns the count and gives no cell.
        QTest::newRow("a count that is not a number")
            << QByteArray("A\r\n2x\r\n1\r\n") << "report.txt" << false << 1 << QByteArray()
            << QByteArray("ttest: data.dat: 入力値が数値ではありません.\n") << none;
        // The data file is fine here, so the line has to name the report.
        QTest::newRow("a report in a missing folder")
            << example << "nowhere/report.txt" << false << 1 << QByteArray()
            << QByteArray("ttest: nowhere/report.txt: ファイル名の指定が間違っています.\n") << none;
    }

    void batchReport()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, report);
        QFETCH(bool, oldReport);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QFETCH(QByteArray, reportAfter);

        if (data != "<missing>")
            QVERIFY(WriteFileBytes(path("data.dat"), data));
        if (oldReport)
            QVERIFY(WriteFileBytes(path(report), "old\r\n"));
        const Outcome outcome = run({"--report", "data.dat", report});
        // The error text is compared before the status: a failing QCOMPARE leaves the function at
        // once, and the program's own words say more than a wrong number.
        QCOMPARE(outcome.err, err);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.out, out);
        if (report != "-")
            QCOMPARE(ReadFileBytes(path(report)), reportAfter);
        // Nothing else is left behind: no temporary beside the report.
        QStringList left = QDir(dir->path()).entryList(QDir::Files | QDir::Hidden);
        // Hidden files are listed too, since a temporary may have a name starting with a dot. Both
        // expected names are removed whether or not they are there, as the report's presence was
        // settled above.
        left.removeAll(QStringLiteral("data.dat"));
        left.removeAll(QStringLiteral("report.txt"));
        QCOMPARE(left, QStringList());
    }

    // The report never takes the data file's place, whatever name reaches it:
    // the run stops before it reads or writes anything.
    void aReportNeverReplacesItsDataFile_data()
    {
        // report: the report argument; link: a hard or symbolic link of
        // data.dat made under that name first; shown: the name in the message.
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("the same name") << "data.dat"
                                       << "" << QByteArray("data.dat");
        // The path goes through sub, which has to exist for the system to resolve it. That is why
        // the test makes the folder in every row.
        QTest::newRow("another path to it") << "./sub/../data.dat"
                                            << "" << QByteArray("./sub/../data.dat");
        QTest::newRow("a hard link") << "リンク.dat"
                                     << "hard" << QByteArray("リンク.dat");
        // The emoji has no Shift_JIS code, so the window's part of the message shows "?" in its
        // place. The start of the line still gives the name in full, because it is taken from the
        // argument as UTF-8.
        QTest::newRow("a hard link Shift_JIS cannot name")
            << QStringLiteral("\U0001F600.dat") << "hard" << QByteArray("?.dat");
        QTest::newRow("a symbolic link") << "sym.dat"
                                         << "symbolic" << QByteArray("sym.dat");
        // Standard output appending to the data file: ttest --report data.dat - >> data.dat
        QTest::newRow("standard output") << "-"
                                         << "" << QByteArray("-");
    }

    void aReportNeverReplacesItsDataFile()
    {
        QFETCH(QString, report);
        QFETCH(QString, link);
        QFETCH(QByteArray, shown);
        const QByteArray data = dataFile("1 2 3", "2 4 6");
        QVERIFY(WriteFileBytes(path("data.dat"), data));
        // Needed by the row that names the data file as ./sub/../data.dat; the listing at the end
        // takes files only, so the folder does not disturb it.
        QVERIFY(QDir().mkpath(path("sub")));
        // The global qualifier is needed: the local string named link hides the system call. A
        // hard link is a second name for the same file, so comparing paths, even resolved ones,
        // could not tell that the report would overwrite the data.
        if (link == "hard")
            QCOMPARE(::link(QFile::encodeName(path("data.dat")).constData(),
                            QFile::encodeName(path(report)).constData()),
                     0);
        // The target is relative and is resolved from the folder the link lies in, so it reaches
        // the data file beside it.
        if (link == "symbolic")
            QVERIFY(QFile::link(QStringLiteral("data.dat"), path(report)));

        // With "-", standard output is appended to data.dat, so a report written there would land
        // in the file it was computed from.
        const Outcome outcome =
            run({"--report", "data.dat", report}, {}, report == "-" ? path("data.dat") : QString());
        QCOMPARE(outcome.status, 1);
        // The line names the report as the command line did; the window's
        // message after it is CP932's.
        QCOMPARE(outcome.err, "ttest: " + report.toUtf8() +
                                  ": 計算結果をデータファイルに書くことはできません: " + shown +
                                  "\n");
        QCOMPARE(outcome.out, QByteArray());
        // In the standard output row this is the real check, since anything printed would have
        // gone into this file and not into outcome.out.
        QCOMPARE(ReadFileBytes(path("data.dat")), data);
        QStringList left = QDir(dir->path()).entryList(QDir::Files | QDir::Hidden);
        // Only the link rows made a second name. In the others the listing must hold data.dat
        // alone, so a report created under any other name shows up here.
        if (!link.isEmpty())
            left.removeAll(report);
        QCOMPARE(left, QStringList{"data.dat"});
    }

    // Only regular files are read, and only regular files or new names take
    // the report or the picture: a pipe (with no one at its other end), a
    // folder or a device is refused at once, naming it, and nothing is written.
    void notAFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("report"); // the report or the picture; none for --summary
        QTest::addColumn<QByteArray>("named");
        const QString example = QStringLiteral("data.dat");
        QTest::newRow("a pipe as data file") << "--report"
                                             << "fifo"
                                             << "report.txt" << QByteArray("fifo");
        QTest::newRow("a folder as data file") << "--report"
                                               << "sub"
                                               << "report.txt" << QByteArray("sub");
        // Reading it never reaches an end, so the refusal must come from what kind of file it is
        // and not from its contents.
        QTest::newRow("/dev/zero as data file") << "--report"
                                                << "/dev/zero"
                                                << "report.txt" << QByteArray("/dev/zero");
        QTest::newRow("a pipe as report file")
            << "--report" << example << "fifo" << QByteArray("fifo");
        QTest::newRow("a folder as report file")
            << "--report" << example << "sub" << QByteArray("sub");
        // Writing there would succeed and lose the report without a word, so it is refused like
        // any other device.
        QTest::newRow("/dev/null as report file")
            << "--report" << example << "/dev/null" << QByteArray("/dev/null");
        // The pipe needs a picture suffix. Without one the command line itself would be refused
        // with status 2 and the check on the file would not be reached.
        QTest::newRow("a pipe as picture file")
            << "--plot" << example << "fifo.png" << QByteArray("fifo.png");
        QTest::newRow("a pipe as data file of a picture") << "--plot"
                                                          << "fifo"
                                                          << "picture.png" << QByteArray("fifo");
        QTest::newRow("a pipe as data file of a summary")
            << "--summary"
            << "fifo" << QString() << QByteArray("fifo");
    }

    void notAFileIsRefusedAtOnce()
    {
        QFETCH(QString, form);
        QFETCH(QString, data);
        QFETCH(QString, report);
        QFETCH(QByteArray, named);
        QVERIFY(WriteFileBytes(path("data.dat"), dataFile("1 2 3", "2 4 6")));
        QVERIFY(QDir().mkpath(path("sub")));
        // Opening a pipe that has no one at its other end normally blocks, so a program that
        // opened it first and looked at its kind afterwards would hang. Both pipes are made in
        // every row because the final listing expects them in every row.
        for (const char *fifo : {"fifo", "fifo.png"})
            QCOMPARE(mkfifo(QFile::encodeName(path(fifo)).constData(), 0600), 0);
        const PipeUnblocker unblocker(QFile::encodeName(path("fifo")));
        const PipeUnblocker pictureUnblocker(QFile::encodeName(path("fifo.png")));
        QElapsedTimer timer;
        timer.start();
        QStringList arguments{form, data};
        // --summary takes one file only. An empty string would still be passed as a second
        // argument, so it has to be left out.
        if (!report.isEmpty())
            arguments << report;
        const Outcome outcome = run(arguments);
        // At once, though a process start under a sanitizer on a busy
        // machine takes its time: a wait on the pipe lasts past 5 s.
        QVERIFY2(timer.elapsed() < 5000, QByteArray::number(timer.elapsed()).constData());
        QCOMPARE(outcome.err, "ttest: " + named +
                                  ": 通常のファイルではありません（フォルダ、デバイス、"
                                  "パイプは扱えません）.\n");
        QCOMPARE(outcome.status, 1);
        // QDir::System is what makes the listing show pipes; without it they would be missing and
        // the comparison would fail. An unwanted report.txt or picture.png, or a pipe replaced or
        // removed, would show here.
        QStringList left =
            QDir(dir->path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(left, (QStringList{"data.dat", "fifo", "fifo.png", "sub"}));
    }

    // Gigabytes of NUL bytes (a sparse file) are no data file: every batch
    // form refuses them at once, naming the data file, with little memory.
    void nulBytesAreNoDataFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--report") << QStringList{"--report", "nul.dat", "report.txt"};
        QTest::newRow("--summary") << QStringList{"--summary", "nul.dat"};
    }

    void nulBytesAreNoDataFile()
    {
        QFETCH(QStringList, arguments);
        QFile nul(path("nul.dat"));
        // resize() extends the file without writing its blocks, so it costs next to no disk space.
        // 3 << 30 is 3,221,225,472 bytes with no line feed among them, one line longer than the
        // limit of 2,147,483,647 that the message gives.
        QVERIFY(nul.open(QIODevice::WriteOnly) && nul.resize(qint64{3} << 30));
        nul.close();
        const Outcome outcome = run(arguments);
        QCOMPARE(outcome.err, QByteArray("ttest: nul.dat: データファイルではありません（2147483647 "
                                         "バイトより長い行があります）.\n"));
        QCOMPARE(outcome.status, 1);
        QCOMPARE(outcome.out, QByteArray());
        // Holds trivially for --summary, which is given no report name.
        QVERIFY(!QFile::exists(path("report.txt")));
    }

    // A rewrite in place of the report file (it has a second hard link)
    // killed while it copied its new contents in left the copy of its old
    // contents beside it (made here as that kill leaves it): the next report
    // to it says where that copy is on standard error, and goes on.
    void aKilledRewriteOfTheReportIsToldOf()
    {
        QVERIFY(WriteFileBytes(path("data.dat"), dataFile("1 2 3", "2 4 6")));
        // Empty, as if the run had been killed after the file was emptied and before new contents
        // arrived. The second link below matters: putting a new file under the name would leave
        // link.txt with the old one, so such a report is rewritten in place.
        QVERIFY(WriteFileBytes(path("report.txt"), QByteArray()));
        QCOMPARE(link(QFile::encodeName(path("report.txt")).constData(),
                      QFile::encodeName(path("link.txt")).constData()),
                 0);
        // The program prints the folder with symbolic links resolved, so the expected path has to
        // be resolved too, or the test would fail wherever the temporary folder is reached through
        // a link. The shape of the name counts: a dot, the report's name, six characters and .old.
        const QString copy = QDir(dir->path()).canonicalPath() + "/.report.txt.Q7xk2P.old";
        QVERIFY(WriteFileBytes(copy, "old report\r\n"));
        const Outcome outcome = run({"--report", "data.dat", "report.txt"});
        QCOMPARE(outcome.err, "ttest: report.txt: このファイルへの書き込みが途中で止まったときの、"
                              "元の内容の写しが残っています:\n" +
                                  QFile::encodeName(copy) + "\n");
        // The leftover copy is news, not a failure: the report is written and the status stays 0.
        QCOMPARE(outcome.status, 0);
        QCOMPARE(ReadFileBytes(path("report.txt")), ExampleReportBytes());
        // The copy may be the only one left of the old report, so the program reports it but
        // neither deletes nor changes it.
        QCOMPARE(ReadFileBytes(copy), QByteArray("old report\r\n"));
    }

    // Each failure line names its file, the one the failure is about, and a
    // failing disk (EIO, whose number is the code of a refused access) says
    // I/O error with the system's number, not a refused access; the old
    // report stays. The faults: a report folder this user may not write, and
    // EIO injected into reads of the data file (all of them, or those from
    // its second MiB on, of a file of many rows read in large blocks, each
    // read while the one before it is taken), writes of the report, and the
    // report's sync.
    void failuresNameTheirFile_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("eioOn");   // the failing call, for eioPath
        QTest::addColumn<QString>("eioPath"); // in the scratch folder
        QTest::addColumn<QString>("eioFrom"); // the first byte whose read fails, if not all
        QTest::addColumn<int>("rowsX");       // 3 rows 1 2 3, or as many of 51.2345
        QTest::addColumn<bool>("asPlainUser");
        QTest::addColumn<QByteArray>("err");
        // This row needs a plain user, because root may write whatever the permission bits say and
        // the run would succeed.
        QTest::newRow("a read-only report in a read-only folder")
            << "locked/report.txt"
            << ""
            << ""
            << "" << 3 << true
            << QByteArray("ttest: locked/report.txt: ファイルへのアクセスが拒否されました.\n");
        QTest::newRow("EIO reading the data file")
            << "out/report.txt"
            << "read"
            << "data.dat"
            << "" << 3 << false << QByteArray("ttest: data.dat: I/O エラー (5)\n");
        // 300,000 values of 7 characters make over 2,100,000 bytes even before line ends, so byte
        // 1,048,576 lies well inside the file. Reads before it succeed, and the failure has to
        // come through although many rows have already been taken.
        QTest::newRow("EIO reading the data file midway")
            << "out/report.txt"
            << "read"
            << "data.dat" << QString::number(1 << 20) << 300000 << false
            << QByteArray("ttest: data.dat: I/O エラー (5)\n");
        // The fault is set on the folder out/, yet the line must name out/report.txt, the name the
        // user gave.
        QTest::newRow("EIO writing the report")
            << "out/report.txt"
            << "write"
            << "out/"
            << "" << 3 << false << QByteArray("ttest: out/report.txt: I/O エラー (5)\n");
        // Only the sync fails here, after the writes have gone through. The old report can survive
        // this only if the new one takes its place after a successful sync, so that order has to
        // be kept.
        QTest::newRow("EIO syncing the report")
            << "out/report.txt"
            << "sync"
            << "out/"
            << "" << 3 << false << QByteArray("ttest: out/report.txt: I/O エラー (5)\n");
    }

    void failuresNameTheirFile()
    {
        QFETCH(QString, report);
        QFETCH(QString, eioOn);
        QFETCH(QString, eioPath);
        QFETCH(QString, eioFrom);
        QFETCH(int, rowsX);
        QFETCH(bool, asPlainUser);
        QFETCH(QByteArray, err);
        // The joined text goes through dataFile(), which splits it at the spaces again, so rowsX
        // is also the count of X rows in the file.
        const QByteArray x =
            rowsX == 3 ? QByteArray("1 2 3") : QByteArrayList(rowsX, "51.2345").join(' ');
        QVERIFY(WriteFileBytes(path("data.dat"), dataFile(x.constData(), "2 4 6")));
        // Both folders get an old report in every row, since the checks at the end look into both
        // whichever one the row uses.
        for (const char *folder : {"out", "locked"}) {
            QVERIFY(QDir().mkpath(path(folder)));
            QVERIFY(WriteFileBytes(path(folder) + "/report.txt", "old\r\n"));
        }
        // Taking write permission from the file rules out rewriting it in place, and taking it
        // from the folder rules out putting a new file under its name. Reading stays allowed,
        // which the comparison below needs.
        for (const char *locked : {"locked/report.txt", "locked"})
            QCOMPARE(chmod(QFile::encodeName(path(locked)).constData(), 0555), 0);
        QStringList environment;
        if (!eioOn.isEmpty()) {
            // The sanitizer's runtime need not come first for the injection.
            const QByteArray asan = qgetenv("ASAN_OPTIONS");
            // Options already set are kept and the new one is added after a colon: detect_leaks=0
            // becomes detect_leaks=0:verify_asan_link_order=0. Replacing them would run the child
            // under other settings than the rest of the tests.
            environment << "LD_PRELOAD=" TTEST_EIO_LIBRARY << "TTEST_EIO_ON=" + eioOn
                        << "TTEST_EIO_PATH=" + path(eioPath)
                        << "ASAN_OPTIONS=" + QString::fromUtf8(asan) + (asan.isEmpty() ? "" : ":") +
                               "verify_asan_link_order=0";
            if (!eioFrom.isEmpty())
                environment << "TTEST_EIO_FROM=" + eioFrom;
        }
        const Outcome outcome = run({"--report", "data.dat", report}, environment, {}, asPlainUser);
        QCOMPARE(outcome.err, err);
        QCOMPARE(outcome.status, 1);
        // Whatever the fault, the report holds its old bytes and not a part of the new ones.
        QCOMPARE(ReadFileBytes(path(report)), QByteArray("old\r\n"));
        for (const char *folder : {"out", "locked"})
            QCOMPARE(QDir(path(folder)).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"report.txt"});
    }

    // A report file of another name is written as ever, also beside a copy.
    // ttest --plot draws the picture without a display; it fails as
    // --report does, leaving no file and a previous one as it was.
    void batchPlot_data()
    {
        // data: as batchReport's; picture: the OUTFILE argument, holding
        // "old" before the run when oldPicture is set; format: what the file
        // is afterwards ("png", "svg", "pdf", "old" or "<missing>").
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("oldPicture");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("err");
        QTest::addColumn<QByteArray>("format");

        const QByteArray example = dataFile("1 2 3", "2 4 6");
        const QByteArray none = "<missing>";
        QTest::newRow("PNG") << example << "picture.png" << false << 0 << QByteArray()
                             << QByteArray("png");
        // The suffix picks the format without regard to case.
        QTest::newRow("SVG, in capitals")
            << example << "picture.SVG" << false << 0 << QByteArray() << QByteArray("svg");
        QTest::newRow("PDF over an old file")
            << example << "picture.pdf" << true << 0 << QByteArray() << QByteArray("pdf");
        QTest::newRow("an invalid value: no file")
            << dataFile("1 abc 3", "2 4 6") << "picture.png" << false << 1
            << QByteArray("ttest: data.dat: Error ===>  Cells[1,2] = abc\n") << none;
        QTest::newRow("an invalid value in Y keeps the old file")
            << dataFile("1 2 3", "2 4 6 7,5") << "picture.svg" << true << 1
            << QByteArray("ttest: data.dat: Error ===>  Cells[1,4] = 7,5\n") << QByteArray("old");
        QTest::newRow("a missing data file")
            << none << "picture.pdf" << true << 1
            << QByteArray("ttest: data.dat: ファイルが見つかりません.\n") << QByteArray("old");
        QTest::newRow("a picture in a missing folder")
            << example << "nowhere/picture.png" << false << 1
            << QByteArray("ttest: nowhere/picture.png: ファイル名の指定が間違っています.\n")
            << none;
        // Data file and picture are the same name here. It ends in .png because --plot refuses
        // other suffixes as a usage error before it looks at the files. The word "data" in the
        // last column means that the file must still hold its own bytes.
        QTest::newRow("onto the data file")
            << example << "data.dat.png" << false << 1
            << QByteArray("ttest: data.dat.png: 計算結果をデータファイルに書くことはできません: "
                          "data.dat.png\n")
            << QByteArray("data");
        // Values a report cannot take still draw.
        QTest::newRow("one X value") << dataFile("5", "2 4") << "picture.png" << false << 0
                                     << QByteArray() << QByteArray("png");
    }

    void batchPlot()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, picture);
        QFETCH(bool, oldPicture);
        QFETCH(int, status);
        QFETCH(QByteArray, err);
        QFETCH(QByteArray, format);

        const bool ontoData = format == "data";
        // In the row that draws onto the data file, the data is stored under the picture's name,
        // so both arguments of the run are equal.
        const QString dataName = ontoData ? picture : QStringLiteral("data.dat");
        if (data != "<missing>")
            QVERIFY(WriteFileBytes(path(dataName), data));
        if (oldPicture)
            QVERIFY(WriteFileBytes(path(picture), "old"));
        const Outcome outcome = run({"--plot", dataName, picture});
        QCOMPARE(outcome.err, err);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.out, QByteArray());
        const QByteArray bytes = ReadFileBytes(path(picture));
        // The formats are told by their contents, not by the file's name: PNG and PDF by their
        // first bytes, SVG by its root element, which may follow an XML declaration. The last
        // branch compares with "<missing>", meaning no file.
        if (format == "png")
            QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        else if (format == "svg")
            QVERIFY(bytes.contains("<svg"));
        else if (format == "pdf")
            QVERIFY(bytes.startsWith("%PDF-"));
        else if (format == "old")
            QCOMPARE(bytes, QByteArray("old"));
        else if (ontoData)
            QCOMPARE(bytes, data);
        else
            QCOMPARE(bytes, format);
        // Nothing else is left behind: no temporary beside the picture.
        QStringList left = QDir(dir->path()).entryList(QDir::Files | QDir::Hidden);
        // In the row onto the data file both names are the same, and the second removal then does
        // nothing.
        left.removeAll(dataName);
        left.removeAll(picture);
        QCOMPARE(left, QStringList());
    }

    // The picture's options: the size in the format's units, the words,
    // the interval and its confidence; anything else is a usage error.
    void plotOptions_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contains");
        // For PNG the numbers of --size are pixels; for the PDF in the next row they are
        // millimetres.
        QTest::newRow("a PNG of 1600 × 1000 pixels")
            << "p.png" << QStringList{"--size", "1600x1000"} << 0 << QByteArray("size 1600 1000");
        // 175 mm is 496.063 points, 117 mm 331.654; a PDF page has whole points.
        QTest::newRow("a two-column PDF")
            << "p.pdf" << QStringList{"--size", "175x117", "--font-size", "8", "--labels", "en"}
            << 0 << QByteArray("/MediaBox [0 0 496.000000 332.000000]");
        // The confidence 0.9 must appear in the picture as 90%, so the label follows the option
        // and is not a fixed text.
        QTest::newRow("English, Welch's interval at 90%")
            << "p.svg" << QStringList{"--labels",     "en",  "--interval",   "welch",
                                      "--confidence", "0.9", "--axis-title", "Reaction time (ms)"}
            << 0 << QByteArray("90% CI");
        QTest::newRow("labels fr") << "p.png" << QStringList{"--labels", "fr"} << 2 << QByteArray();
        QTest::newRow("a size without a height")
            << "p.png" << QStringList{"--size", "1600"} << 2 << QByteArray();
        // This is a width of 0 and a height of 10, not a hexadecimal number; a picture needs both
        // sides above 0.
        QTest::newRow("a size of 0")
            << "p.pdf" << QStringList{"--size", "0x10"} << 2 << QByteArray();
        QTest::newRow("an interval of another test")
            << "p.png" << QStringList{"--interval", "mann-whitney"} << 2 << QByteArray();
        // The bounds are excluded, so 1 is refused just as it is for --summary.
        QTest::newRow("a confidence of 1")
            << "p.png" << QStringList{"--confidence", "1"} << 2 << QByteArray();
    }

    void plotOptions()
    {
        QFETCH(QString, picture);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QByteArray, contains);
        QVERIFY(WriteFileBytes(path("data.dat"), dataFile("1 2 3", "2 4 6")));
        const Outcome outcome = run(QStringList{"--plot", "data.dat", picture} + options);
        QCOMPARE(outcome.status, status);
        if (status != 0) {
            // The data file is valid in every row, so a picture here would mean that the options
            // were checked only after drawing. The expected text is empty for these rows and is
            // not looked at.
            QVERIFY(!QFileInfo::exists(path(picture)));
            return;
        }
        QCOMPARE(outcome.err, QByteArray());
        const QByteArray bytes = ReadFileBytes(path(picture));
        if (picture.endsWith(u".png")) {
            // The PNG's header: width and height at bytes 16 and 20, big-endian.
            auto at = [&](int offset) {
                // 16 is where the width starts: 8 bytes of signature, then 4 of length and 4 of
                // type for the header chunk. The height follows 4 bytes later, at 20.
                return QByteArray::number(qFromBigEndian<quint32>(bytes.constData() + offset));
            };
            QCOMPARE(QByteArray("size ") + at(16) + ' ' + at(20), contains);
        } else if (picture.endsWith(u".svg")) {
            // The last two checks below fit the options of the only SVG row, English labels and
            // that axis title. Another SVG row would need the same options or checks of its own.
            const QString words = svgWords(bytes);
            QVERIFY2(words.contains(QString::fromUtf8(contains)), qPrintable(words));
            QVERIFY(words.contains(QStringLiteral("Difference")));
            QVERIFY(words.contains(QStringLiteral("Reaction time (ms)")));
        } else {
            QVERIFY(bytes.contains(contains));
        }
    }

    // A text file of groups and values titles the value axis with the value
    // column's header, as the window does; --axis-title wins, empty for none.
    void plotOfATextFileTitlesTheAxis_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("title"); // empty: none of the two below
        const QString csv = QStringLiteral("rt.csv");
        // No option names a column, so the program has to find by itself that 群 holds the groups
        // and the other column the values.
        QTest::newRow("the value column's header") << csv << QStringList{} << "反応時間(ms)";
        // A column may be named by its header or by its number. Numbers count from 1, so 2 is the
        // second column, 反応時間(ms).
        QTest::newRow("columns named")
            << csv << QStringList{"--group", "群", "--value", "2"} << "反応時間(ms)";
        QTest::newRow("--axis-title wins")
            << csv << QStringList{"--axis-title", "RT (ms)"} << "RT (ms)";
        // An empty title is not the same as no option: the option is there, so the header must not
        // take its place.
        QTest::newRow("--axis-title empty: none") << csv << QStringList{"--axis-title", ""} << "";
        // A data file has no value column header to borrow, so the axis stays without a title.
        QTest::newRow("a data file: none") << "data.dat" << QStringList{} << "";
    }

    void plotOfATextFileTitlesTheAxis()
    {
        QFETCH(QString, data);
        QFETCH(QStringList, options);
        QFETCH(QString, title);
        QVERIFY(WriteFileBytes(
            path("rt.csv"),
            QStringLiteral("群,反応時間(ms)\nA,512\nB,472\nA,530\nB,498\n").toUtf8()));
        // The same values as in the text file, A's 512 and 530 as X and B's 472 and 498 as Y, so
        // only the kind of file differs between the rows.
        QVERIFY(WriteFileBytes(path("data.dat"), dataFile("512 530", "472 498")));
        const Outcome outcome = run(QStringList{"--plot", data, "p.svg"} + options);
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        const QString words = svgWords(ReadFileBytes(path("p.svg")));
        // Each title must be there exactly when it is the expected one. With "RT (ms)" expected, a
        // picture that also shows the header fails; with an empty title both must be absent.
        for (const QString &one : {QStringLiteral("反応時間(ms)"), QStringLiteral("RT (ms)")})
            QVERIFY2(words.contains(one) == (one == title), qPrintable(words));
    }

    // The counterpart of the refusals above: what counts is whether both names lead to the same
    // file, not whether the contents are equal. Two separate files with the same bytes are no
    // reason to refuse.
    void aCopyOfTheDataFileTakesTheReport()
    {
        const QByteArray data = dataFile("1 2 3", "2 4 6");
        QVERIFY(WriteFileBytes(path("data.dat"), data));
        QVERIFY(WriteFileBytes(path("copy.dat"), data));
        const Outcome outcome = run({"--report", "data.dat", "copy.dat"});
        QCOMPARE(outcome.err, QByteArray());
        QCOMPARE(outcome.status, 0);
        QCOMPARE(ReadFileBytes(path("copy.dat")), ExampleReportBytes());
        QCOMPARE(ReadFileBytes(path("data.dat")), data);
    }

    void otherForms_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("outStart");
        QTest::addColumn<QByteArray>("err");

        const QByteArray japaneseUsage(
            "使い方: ttest [データファイル] | ttest --report データファイル "
            "結果ファイル | ttest --summary データファイル [--format text|json|apa] "
            "[--confidence C] [--resamples N] [--seed S] [--paired] | ttest --plot データファイル "
            "画像ファイル [--paired] [図の選択] | ttest --help\n");
        const QByteArray usage =
            "Usage: ttest [DATAFILE] | ttest --report DATAFILE REPORTFILE | ttest --summary "
            "DATAFILE [--format text|json|apa] [--confidence C] [--resamples N] [--seed S] "
            "[--paired] | ttest --plot DATAFILE PICTUREFILE [--paired] [PICTURE OPTIONS] | ttest "
            "--help\n";
        const QStringList none;
        // LC_ALL outranks LANG in the choice of locale, so setting LANG would have no effect while
        // LC_ALL is still set.
        const QStringList japanese = {"-LC_ALL", "LANG=ja_JP.UTF-8"};
        QTest::newRow("--version") << QStringList{"--version"} << none << 0
                                   << QByteArray("ttest " TTEST_VERSION "\n") << QByteArray();
        QTest::newRow("-v") << QStringList{"-v"} << none << 0
                            << QByteArray("ttest " TTEST_VERSION "\n") << QByteArray();
        QTest::newRow("--help") << QStringList{"--help"} << none << 0
                                << QByteArray("Usage: ttest [DATAFILE]\n"
                                              "       ttest --report DATAFILE REPORTFILE\n")
                                << QByteArray();
        QTest::newRow("-h in Japanese")
            << QStringList{"-h"} << japanese << 0
            << QByteArray("使い方: ttest [データファイル]\n"
                          "        ttest --report データファイル 結果ファイル\n")
            << QByteArray();
        // The help wins over a complete --report command, so a.dat is never needed; it does not
        // exist in the scratch folder, and no error about it may appear.
        QTest::newRow("help goes before the report")
            << QStringList{"--report", "a.dat", "-", "--help"} << none << 0
            << QByteArray("Usage: ttest [DATAFILE]\n") << QByteArray();
        // A refused command line gives status 2, apart from the 1 of a run that failed, so a
        // script can tell a wrong call from bad data.
        QTest::newRow("an unknown option")
            << QStringList{"--bogus"} << none << 2 << QByteArray() << usage;
        QTest::newRow("--report with one file")
            << QStringList{"--report", "a.dat"} << none << 2 << QByteArray() << usage;
        QTest::newRow("--report with three files")
            << QStringList{"--report", "a.dat", "b.txt", "c.txt"} << none << 2 << QByteArray()
            << usage;
        QTest::newRow("--plot to another format")
            << QStringList{"--plot", "a.dat", "a.jpg"} << none << 2 << QByteArray() << usage;
        // "png" is a whole file name here; without a dot before it there is no suffix to take the
        // format from.
        QTest::newRow("--plot without a suffix")
            << QStringList{"--plot", "a.dat", "png"} << none << 2 << QByteArray() << usage;
        QTest::newRow("--plot with one file")
            << QStringList{"--plot", "a.png"} << none << 2 << QByteArray() << usage;
        QTest::newRow("--plot with --report") << QStringList{"--plot", "--report", "a.dat", "a.png"}
                                              << none << 2 << QByteArray() << usage;
        QTest::newRow("two start-up files")
            << QStringList{"a.dat", "b.dat"} << none << 2 << QByteArray() << usage;
        QTest::newRow("--summary without a file")
            << QStringList{"--summary"} << none << 2 << QByteArray() << usage;
        QTest::newRow("--summary with two files")
            << QStringList{"--summary", "a.dat", "b.dat"} << none << 2 << QByteArray() << usage;
        QTest::newRow("--summary with --report")
            << QStringList{"--summary", "--report", "a.dat", "-"} << none << 2 << QByteArray()
            << usage;
        QTest::newRow("an unknown format") << QStringList{"--summary", "a.dat", "--format", "xml"}
                                           << none << 2 << QByteArray() << usage;
        QTest::newRow("--format without its value")
            << QStringList{"--summary", "a.dat", "--format"} << none << 2 << QByteArray() << usage;
        // An option that belongs to --summary is refused even when its value is good, instead of
        // being ignored as the window opens.
        QTest::newRow("--format without --summary")
            << QStringList{"--format", "json", "a.dat"} << none << 2 << QByteArray() << usage;
        // 0.9 is a valid confidence, so the line on what C must be does not appear; only the usage
        // does.
        QTest::newRow("--confidence without --summary")
            << QStringList{"--confidence", "0.9", "a.dat"} << none << 2 << QByteArray() << usage;
        // What C must be, then the usage line.
        for (const char *c : {"1", "0", "-0.5", "1.5", "95", "0,9", "nan", "0.9x", "abc", ""})
            QTest::addRow("confidence \"%s\"", c)
                << QStringList{"--summary", "a.dat", "--confidence", c} << none << 2 << QByteArray()
                << "ttest: --confidence " + QByteArray(c) +
                       ": C must lie strictly between 0 and 1, written with a full stop (0.95)\n" +
                       usage;
        // 95 is not taken as a percentage. The explanation and the usage line after it both have
        // to be in the chosen language.
        QTest::newRow("confidence \"95\" in Japanese")
            << QStringList{"--summary", "a.dat", "--confidence", "95"} << japanese << 2
            << QByteArray()
            << QByteArray("ttest: --confidence 95: C は 0 より大きく 1 より小さい数で、小数点は"
                          "「.」です（0.95 など）\n") +
                   japaneseUsage;
        QTest::newRow("--seed without --summary")
            << QStringList{"--seed", "7", "a.dat"} << none << 2 << QByteArray() << usage;
        // Only plain digits are taken: 1e3 and 5000.0 are whole numbers in value but still
        // refused, and so is +5 with its sign. 0 would leave nothing to resample, and 1000001 is
        // one past a million.
        for (const char *n : {"0", "-1", "1000001", "1e3", "5000.0", "+5", "x", ""})
            QTest::addRow("resamples \"%s\"", n)
                << QStringList{"--summary", "a.dat", "--resamples", n} << none << 2 << QByteArray()
                << usage;
        // 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit number can hold.
        // It has to be refused, not wrapped round to 0.
        for (const char *seed : {"-1", "18446744073709551616", "0x10", "seven", ""})
            QTest::addRow("seed \"%s\"", seed) << QStringList{"--summary", "a.dat", "--seed", seed}
                                               << none << 2 << QByteArray() << usage;
        // Both options belong to --summary, but not together, so the pair is refused even though
        // each is valid alone.
        QTest::newRow("--seed with --paired")
            << QStringList{"--summary", "a.dat", "--paired", "--seed", "7"} << none << 2
            << QByteArray() << usage;
        // The same command as an earlier row, with a longer expected start that reaches the
        // --summary line. The output is compared by its beginning only, so text after that line
        // may change without failing the test.
        QTest::newRow("--help names --summary")
            << QStringList{"--help"} << none << 0
            << QByteArray("Usage: ttest [DATAFILE]\n"
                          "       ttest --report DATAFILE REPORTFILE\n"
                          "       ttest --summary DATAFILE [--format text|json|apa] [--confidence "
                          "C] [--resamples N] [--seed S] [--paired]\n")
            << QByteArray();
        QTest::newRow("a usage error in Japanese")
            << QStringList{"--bogus"} << japanese << 2 << QByteArray() << japaneseUsage;
        // No arguments is a valid command that means the window, so having no display is a failed
        // run with status 1 and not a usage error.
        QTest::newRow("the window without a display")
            << QStringList{} << none << 1 << QByteArray()
            << QByteArray("ttest: cannot open the window: no display could be reached (check "
                          "DISPLAY or WAYLAND_DISPLAY; ttest --report works without one)\n");
        QTest::newRow("the window with a file, without a display, in Japanese")
            << QStringList{"a.dat"} << japanese << 1 << QByteArray()
            << QByteArray("ttest: ディスプレイに接続できないため、ウィンドウを開けません（DISPLAY "
                          "または WAYLAND_DISPLAY を確かめてください。ttest --report "
                          "はディスプレイなしで使えます）\n");
    }

    void otherForms()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(int, status);
        QFETCH(QByteArray, outStart);
        QFETCH(QByteArray, err);
        const Outcome outcome = run(arguments, environment);
        QCOMPARE(outcome.err, err);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.out.startsWith(outStart), outcome.out.constData());
        // Every text starts with the empty one, so the check above proves nothing when no output
        // is expected; this one makes sure that there was none.
        if (outStart.isEmpty())
            QCOMPARE(outcome.out, QByteArray());
    }
};

// The test process itself needs no display: it creates a QCoreApplication only and leaves the rest
// to the program it starts.
QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
