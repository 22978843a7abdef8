/*
 * Checks that saving and loading a data file agree on one line format: X name, X count, the X
 * values, then the same three parts for Y, each line ended by CR LF. Tests either save a
 * SampleData and compare the bytes, or write bytes by hand, load them over a current SampleData
 * and compare names, value texts and sheet state. Those that share data.txt in the one temporary
 * directory write it before they read it, so no test depends on what an earlier one left. Refused
 * input is expected as an exception, and one test forks real processes to save the same file
 * together.
 */
#include "MakeData.h"

#include "datafile/DataFile.h"
#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

// The whole of a SampleData as comparable lines: each name, row count and
// value texts.
static QByteArrayList contentsOf(const SampleData &data)
{
    // The row counts include the header row and stand between name and values, so texts moved from
    // one sheet to the other cannot compare equal. MakeData("P", {"a", "b"}, "Q", {"c"}) gives P,
    // 3, a, b, Q, 2, c. Header texts and the current cell are not part of it.
    return QByteArrayList{data.nameX, QByteArray::number(data.sheetX.RowCount())} +
           SheetValues(data.sheetX) +
           QByteArrayList{data.nameY, QByteArray::number(data.sheetY.RowCount())} +
           SheetValues(data.sheetY);
}

// Qt Test runs the private slots in the order declared, and a slot once for each row of its _data
// partner, all on one object. The helpers stand outside the slots section so that they are not run
// as tests.
class TestDataFile : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and removes the directory with its content at the end.
    QTemporaryDir dir_;

    QString path() const { return dir_.filePath("data.txt"); }

    // Returns void because QVERIFY and QCOMPARE leave the enclosing function with a plain return.
    // The file is closed when out goes out of scope, so the bytes are on disk before a load opens
    // it.
    void writeFile(const QByteArray &bytes) const
    {
        QFile out(path());
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), bytes.size());
    }

    // A file that cannot be opened gives the text "(missing)", which a comparison tells apart from
    // the empty bytes of an empty file.
    QByteArray readFile() const
    {
        QFile in(path());
        if (!in.open(QIODevice::ReadOnly))
            return "(missing)";
        return in.readAll();
    }

    // Loads data.txt over current, which supplies the row counts, current cells and header state
    // that the load starts from. Exceptions of LoadDataFile pass through to the caller, and the
    // failure tests rely on that.
    SampleData load(const SampleData &current) const
    {
        LineFile file;
        AssignLineFile(file, path());
        return LoadDataFile(file, current);
    }

private slots:
    // When this check fails, Qt Test skips all the other tests, so they can take the directory for
    // granted.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The README's example file is what 保存 writes for its data, byte for byte.
    void theSampleFileIsASavedDataFile()
    {
        // The macro must expand to a string literal, because it is joined to the rest of the path
        // at compile time.
        const QString sample = QStringLiteral(TTEST_SOURCE_DIR "/examples/sample.dat");
        const SampleData expected =
            MakeData(Cp932("Ｘ変数"), {"1", "2", "3"}, Cp932("Ｙ変数"), {"2", "4", "6"});
        LineFile in;
        AssignLineFile(in, sample);
        QCOMPARE(contentsOf(LoadDataFile(in, SampleData())), contentsOf(expected));

        // The save goes to data.txt in the temporary directory, so the example file itself is only
        // read.
        LineFile out;
        AssignLineFile(out, path());
        SaveDataFile(out, expected);
        QFile file(sample);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(readFile(), file.readAll());
    }

    void saveWritesTheLines_data()
    {
        QTest::addColumn<SampleData>("data");
        QTest::addColumn<QByteArray>("bytes");

        // The expected names are spelled as bytes while the data side goes through Cp932, so the
        // encoding is checked as well as the layout.
        QTest::newRow("three X and two Y values")
            << MakeData(Cp932("Ｘ変数"), {"12.5", "13", "11.8"}, Cp932("Ｙ変数"), {"9.8", "10.1"})
            << QByteArray("\x82\x77\x95\xCF\x90\x94\r\n3\r\n12.5\r\n13\r\n11.8\r\n"
                          "\x82\x78\x95\xCF\x90\x94\r\n2\r\n9.8\r\n10.1\r\n");
        // The count line holds the number of values, not RowCount: four values in a sheet of five
        // rows give 4. An empty name or value still takes a line of its own, and blanks are
        // neither trimmed nor added.
        QTest::newRow("texts as held, a sheet with no rows")
            << MakeData("", {"", " ", " a b ", "abc"}, "", {})
            << QByteArray("\r\n4\r\n\r\n \r\n a b \r\nabc\r\n\r\n0\r\n");
    }

    void saveWritesTheLines()
    {
        QFETCH(SampleData, data);
        QFETCH(QByteArray, bytes);

        // The LineFile is still in scope when the bytes are read back, so SaveDataFile has to have
        // written everything by the time it returns.
        LineFile file;
        AssignLineFile(file, path());
        SaveDataFile(file, data);

        QCOMPARE(readFile(), bytes);
    }

    void saveThenLoadGivesTheSameTexts_data()
    {
        QTest::addColumn<QByteArray>("nameX");
        QTest::addColumn<QByteArrayList>("xs");
        QTest::addColumn<QByteArray>("nameY");
        QTest::addColumn<QByteArrayList>("ys");

        QTest::newRow("empty texts")
            << QByteArray() << QByteArrayList{"", ""} << QByteArray() << QByteArrayList{""};
        QTest::newRow("one blank") << QByteArray(" ") << QByteArrayList{" ", "1"} << QByteArray(" ")
                                   << QByteArrayList{" "};
        QTest::newRow("blanks at both ends")
            << QByteArray("  x ") << QByteArrayList{" 1.5", "2 ", "  3  "} << QByteArray("y  ")
            << QByteArrayList{"\t4"};
        // The second byte of 表 is 0x5C, the backslash, and half-width kana take one byte each;
        // neither may change the text on its way through the file.
        QTest::newRow("double-byte")
            << Cp932("身長（ｃｍ）") << QByteArrayList{Cp932("１２．５"), Cp932("表")}
            << Cp932("ﾃｽﾄ") << QByteArrayList{Cp932("～")};
        // Values are held as texts, so saving and loading must not try to read them as numbers.
        QTest::newRow("not numbers") << QByteArray("A") << QByteArrayList{"abc", "1,5", "--"}
                                     << QByteArray("B") << QByteArrayList{"1e", "$"};
        // A lone 0x81 is a lead byte with nothing after it. A reader that paired bytes would take
        // the CR behind it as the second half and lose the line end.
        QTest::newRow("invalid CP932 bytes")
            << QByteArray("\x81") << QByteArrayList{"\x81", "\xFF", "a\x81"}
            << QByteArray("\xFF\xFE") << QByteArrayList{"\x80\xA0"};
        QTest::newRow("sheets with no rows")
            << QByteArray("A") << QByteArrayList{} << QByteArray("B") << QByteArrayList{};
    }

    void saveThenLoadGivesTheSameTexts()
    {
        QFETCH(QByteArray, nameX);
        QFETCH(QByteArrayList, xs);
        QFETCH(QByteArray, nameY);
        QFETCH(QByteArrayList, ys);

        {
            // The block ends this LineFile before load assigns another one to the same path.
            LineFile file;
            AssignLineFile(file, path());
            SaveDataFile(file, MakeData(nameX, xs, nameY, ys));
        }
        // Longer sheets than the file's, so that a left-over old row shows.
        const SampleData current =
            MakeData("old", {"o1", "o2", "o3", "o4", "o5"}, "old", {"o1", "o2", "o3", "o4", "o5"});
        const SampleData loaded = load(current);

        QCOMPARE(loaded.nameX, nameX);
        QCOMPARE(SheetValues(loaded.sheetX), xs);
        QCOMPARE(loaded.nameY, nameY);
        QCOMPARE(SheetValues(loaded.sheetY), ys);
        // Column 0 holds the row labels, and the last row's shows that the labels reach as far as
        // the values: three values need "3番目" in row 3. Cells takes the column first, then the
        // row. Without values there is no such row to look at.
        if (!xs.isEmpty())
            QCOMPARE(loaded.sheetX.Cells(0, static_cast<int>(xs.size())),
                     QByteArray::number(xs.size()) + Cp932("番目"));
    }

    void loadReadsTheLinesInOrder_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("nameX");
        QTest::addColumn<QByteArrayList>("xs");
        // In these rows the header is fixed exactly where the sheet receives at least one value
        // row.
        QTest::addColumn<bool>("xHeaderFixed");
        QTest::addColumn<QByteArray>("nameY");
        QTest::addColumn<QByteArrayList>("ys");
        QTest::addColumn<bool>("yHeaderFixed");

        QTest::newRow("empty file") << QByteArray() << QByteArray() << QByteArrayList{} << false
                                    << QByteArray() << QByteArrayList{} << false;
        // The count decides the number of rows, not the lines present: reads past the end give
        // empty texts, so X gets "1", "", "" and Y an empty name and no rows.
        QTest::newRow("file ends inside X values")
            << QByteArray("A\r\n3\r\n1\r\n") << QByteArray("A") << QByteArrayList{"1", "", ""}
            << true << QByteArray() << QByteArrayList{} << false;
        QTest::newRow("last line without line end")
            << QByteArray("A\r\n1\r\n5") << QByteArray("A") << QByteArrayList{"5"} << true
            << QByteArray() << QByteArrayList{} << false;
        QTest::newRow("count 0 reads the next line as Y name")
            << QByteArray("A\r\n0\r\nB\r\n1\r\n5\r\n") << QByteArray("A") << QByteArrayList{}
            << false << QByteArray("B") << QByteArrayList{"5"} << true;
        QTest::newRow("negative count")
            << QByteArray("A\r\n-3\r\nB\r\n-1\r\n") << QByteArray("A") << QByteArrayList{} << false
            << QByteArray("B") << QByteArrayList{} << false;
        // Count 6 takes the Y part as X values: five lines are left, 1, 2, B, 1 and 5, and the
        // sixth read finds the end and gives "".
        QTest::newRow("count larger than the lines that follow")
            << QByteArray("A\r\n6\r\n1\r\n2\r\nB\r\n1\r\n5\r\n") << QByteArray("A")
            << QByteArrayList{"1", "2", "B", "1", "5", ""} << true << QByteArray()
            << QByteArrayList{} << false;
        // Count 1 takes only the line "1". The next line "2" then becomes the Y name and "3" the Y
        // count, which takes B, 1 and 5 as values.
        QTest::newRow("count smaller than the lines that follow")
            << QByteArray("A\r\n1\r\n1\r\n2\r\n3\r\nB\r\n1\r\n5\r\n") << QByteArray("A")
            << QByteArrayList{"1"} << true << QByteArray("2") << QByteArrayList{"B", "1", "5"}
            << true;
        // Only the reading of a count skips blank lines; a blank name or value line counts as
        // text. In " 2 x" the number ends at the blank and the rest of the line is dropped,
        // whereas "3abc" fails in loadFailureLeavesTheDataAsItWas.
        QTest::newRow("blank count lines are passed over")
            << QByteArray("A\r\n\r\n  \r\n 2 x\r\n7\r\n8\r\nB\r\n0\r\n") << QByteArray("A")
            << QByteArrayList{"7", "8"} << true << QByteArray("B") << QByteArrayList{} << false;
        QTest::newRow("text after the count")
            << QByteArray("A\r\n3 abc\r\n1\r\n2\r\n3\r\nB\r\n1\tn\r\n4\r\n") << QByteArray("A")
            << QByteArrayList{"1", "2", "3"} << true << QByteArray("B") << QByteArrayList{"4"}
            << true;
        // $FFFFFFFF gives no rows, as a negative count does, while $7FFFFFFF is refused as too
        // large in loadRefusesCountsAboveTheLimit.
        QTest::newRow("hexadecimal count")
            << QByteArray("A\r\n$3\r\n1\r\n2\r\n3\r\nB\r\n$FFFFFFFF\r\n") << QByteArray("A")
            << QByteArrayList{"1", "2", "3"} << true << QByteArray("B") << QByteArrayList{}
            << false;
        QTest::newRow("megabyte line")
            << QByteArray("A\r\n2\r\n") + QByteArray(1 << 20, 'x') + "\r\nz\r\nB\r\n0\r\n"
            << QByteArray("A") << QByteArrayList{QByteArray(1 << 20, 'x'), "z"} << true
            << QByteArray("B") << QByteArrayList{} << false;
        // The value is built with an explicit length because its first byte is NUL, which would
        // end a plain C string at once.
        QTest::newRow("control and high bytes")
            << QByteArray("\x01\x7F\r\n1\r\n") + QByteArray("\x00\x1F\xFF\x81", 4) +
                   "\r\nB\r\n0\r\n"
            << QByteArray("\x01\x7F") << QByteArrayList{QByteArray("\x00\x1F\xFF\x81", 4)} << true
            << QByteArray("B") << QByteArrayList{} << false;
    }

    void loadReadsTheLinesInOrder()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, nameX);
        QFETCH(QByteArrayList, xs);
        QFETCH(bool, xHeaderFixed);
        QFETCH(QByteArray, nameY);
        QFETCH(QByteArrayList, ys);
        QFETCH(bool, yHeaderFixed);

        writeFile(bytes);
        const SampleData loaded = load(SampleData());

        QCOMPARE(loaded.nameX, nameX);
        QCOMPARE(SheetValues(loaded.sheetX), xs);
        QCOMPARE(loaded.sheetX.HeaderFixed(), xHeaderFixed);
        QCOMPARE(loaded.nameY, nameY);
        QCOMPARE(SheetValues(loaded.sheetY), ys);
        QCOMPARE(loaded.sheetY.HeaderFixed(), yHeaderFixed);
        // The file has no line for the header text, so a load over new data must leave the sheets'
        // own text in row 0.
        QCOMPARE(loaded.sheetX.Cells(1, 0), QByteArray("   X  ="));
        QCOMPARE(loaded.sheetY.Cells(1, 0), QByteArray("   Y  ="));
    }

    // rowCount and newRowCount include the header row, count does not, so newRowCount is count +
    // 1. The current row stays unless it is past the new last row, and then moves there: row 5
    // with count 2 goes to row 2.
    void loadMovesTheCurrentCellByTheRowCountRules_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("newRowCount");
        QTest::addColumn<int>("newCurrentRow");

        QTest::newRow("same row count") << 4 << 3 << 3 << 4 << 3;
        QTest::newRow("current row dropped") << 6 << 5 << 2 << 3 << 2;
        QTest::newRow("current row kept") << 6 << 2 << 2 << 3 << 2;
        QTest::newRow("more rows") << 3 << 2 << 5 << 6 << 2;
        QTest::newRow("count 0 goes to the header") << 3 << 1 << 0 << 1 << 0;
    }

    void loadMovesTheCurrentCellByTheRowCountRules()
    {
        QFETCH(int, rowCount);
        QFETCH(int, currentRow);
        QFETCH(int, count);
        QFETCH(int, newRowCount);
        QFETCH(int, newCurrentRow);

        SampleData current;
        current.sheetX.SetRowCount(rowCount);
        QVERIFY(current.sheetX.SetCurrentCell(1, currentRow));
        // The file stops after the count line. The value texts are then read as empty, which does
        // not matter here, where only row count, current cell and header are checked.
        writeFile("A\r\n" + QByteArray::number(count) + "\r\n");

        const SampleData loaded = load(current);

        QCOMPARE(loaded.sheetX.RowCount(), newRowCount);
        QCOMPARE(loaded.sheetX.CurrentCell(), (SampleSheet::Cell{1, newCurrentRow}));
        QCOMPARE(loaded.sheetX.HeaderFixed(), newRowCount > 1);
    }

    void loadKeepsTheHeaderOrdinaryAndItsText()
    {
        SampleData current;
        // Cut to the header row alone, the sheet has no fixed rows, and the load that grows it to
        // three rows must not fix the header again or replace the text typed there.
        current.sheetX.SetRowCount(1);
        current.sheetX.SetValue(0, "typed over");
        writeFile("A\r\n2\r\nu\r\nv\r\n");

        const SampleData loaded = load(current);

        QCOMPARE(loaded.sheetX.FixedRows(), 0);
        QCOMPARE(loaded.sheetX.Cells(1, 0), QByteArray("typed over"));
        QCOMPARE(loaded.sheetX.CurrentCell(), (SampleSheet::Cell{1, 0}));
        QCOMPARE(SheetValues(loaded.sheetX), (QByteArrayList{"u", "v"}));
        QCOMPARE(loaded.sheetX.Cells(0, 2), Cp932("2番目"));
    }

    void loadFailureLeavesTheDataAsItWas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");

        QTest::newRow("letters glued to X count")
            << QByteArray("A\r\n3abc\r\n1\r\n2\r\n3\r\n") << 106;
        // Here X has already been read when the Y count fails, so a load that filled the current
        // data as it went along would show.
        QTest::newRow("letters glued to Y count")
            << QByteArray("A\r\n1\r\n5\r\nB\r\n2x\r\n6\r\n7\r\n") << 106;
    }

    void loadFailureLeavesTheDataAsItWas()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);

        const SampleData current = MakeData("P", {"a", "b"}, "Q", {"c"});
        const QByteArrayList before = contentsOf(current);
        writeFile(bytes);

        try {
            load(current);
            // QFAIL returns from the test instead of throwing, so the catch below does not see it.
            QFAIL("the load did not fail");
        } catch (const EInOutError &e) {
            QCOMPARE(e.code(), code);
        }
        QCOMPARE(contentsOf(current), before);
    }

    void loadOfAMissingFileFailsWithCode2()
    {
        LineFile file;
        AssignLineFile(file, dir_.filePath("no such file.txt"));
        try {
            LoadDataFile(file, SampleData());
            QFAIL("the load did not fail");
        } catch (const EInOutError &e) {
            QCOMPARE(e.code(), 2);
        }
    }

    // Two programs saving one data file at the same moment, round after
    // round: the file always ends as one of the two versions, whole, and no
    // copy or temporary stays. A file with a second hard link is rewritten in
    // place; a plain one is replaced by a new file.
    void simultaneousSavesLeaveOneWholeVersion_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("hard-linked file") << true;
        QTest::newRow("plain file") << false;
    }

    void simultaneousSavesLeaveOneWholeVersion()
    {
        QFETCH(bool, hardLink);
        // A directory of its own, so that the listing after each round shows only files of this
        // test.
        const QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString target = scratch.filePath("data.txt");
        const QString linked = scratch.filePath("link.txt");
        // The two versions differ in length, 600,020 bytes against 400,020, so a short save over a
        // long one that left the old tail, or a mixture of both, matches neither.
        constexpr int Rows = 100000;
        const SampleData first = MakeData("A", QByteArrayList(Rows, "1111"), "A", {"1"});
        const SampleData second = MakeData("B", QByteArrayList(Rows, "22"), "B", {"2"});
        const QByteArray firstBytes =
            "A\r\n100000\r\n" + QByteArray("1111\r\n").repeated(Rows) + "A\r\n1\r\n1\r\n";
        const QByteArray secondBytes =
            "B\r\n100000\r\n" + QByteArray("22\r\n").repeated(Rows) + "B\r\n1\r\n2\r\n";
        // The file must exist before the first round: link needs it, and every save then replaces
        // an existing file.
        QVERIFY(QFile(target).open(QIODevice::WriteOnly));
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(target).constData(),
                            QFile::encodeName(linked).constData()),
                     0);
        // Counts by first byte, A or B, whose save came last. It is only logged, since either
        // order is a correct result.
        QMap<QByteArray, int> outcomes;
        for (int round = 0; round < 40; ++round) {
            // The pipe is the starting gate: both children block in read until the parent, having
            // forked both, writes two bytes, one for each.
            int go[2];
            QVERIFY(pipe(go) == 0);
            pid_t savers[2];
            for (int k = 0; k < 2; ++k) {
                savers[k] = fork();
                QVERIFY(savers[k] >= 0);
                if (savers[k] == 0) {
                    char start;
                    if (read(go[0], &start, 1) != 1)
                        _exit(2);
                    // The child reports by exit code only: 0 saved, 1 the save threw, 2 no start
                    // byte. The LineFile ends with the try block, before _exit, which runs no
                    // other destructors, so the child neither removes the scratch directory nor
                    // goes on with the parent's tests.
                    try {
                        LineFile file;
                        AssignLineFile(file, target);
                        SaveDataFile(file, k == 0 ? first : second);
                    } catch (const std::exception &) {
                        _exit(1);
                    }
                    _exit(0);
                }
            }
            // Both start at once.
            QCOMPARE(write(go[1], "gg", 2), 2);
            // The children have their own copies of both ends and the two bytes stay in the pipe,
            // so the parent can close its copies now. Left open, they would add up over the 40
            // rounds.
            close(go[0]);
            close(go[1]);
            // Both children must have ended before the file is read, or a save could still be
            // under way.
            for (const pid_t saver : savers) {
                int status = 0;
                QCOMPARE(waitpid(saver, &status, 0), saver);
                QVERIFY(WIFEXITED(status));
                QCOMPARE(WEXITSTATUS(status), 0);
            }
            QFile saved(target);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            const QByteArray bytes = saved.readAll();
            // Compared by hand so that a failure prints the round and the size instead of the
            // contents.
            QVERIFY2(bytes == firstBytes || bytes == secondBytes,
                     qPrintable(QStringLiteral("round %1: %2 bytes, neither version")
                                    .arg(round)
                                    .arg(bytes.size())));
            ++outcomes[bytes.left(1)];
            // QDir::Hidden makes a left-over file with a leading dot show up too. The list is
            // sorted by name.
            QCOMPARE(QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden),
                     hardLink ? (QStringList{"data.txt", "link.txt"}) : QStringList{"data.txt"});
        }
        qInfo() << "last saves:" << outcomes;
    }

    void loadRefusesCountsAboveTheLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The count as the message shows it, in decimal even where the file has it in hexadecimal.
        QTest::addColumn<QByteArray>("count");

        QTest::newRow("largest decimal count")
            << QByteArray("A\r\n2147483647\r\n") << QByteArray("2147483647");
        QTest::newRow("largest hexadecimal count")
            << QByteArray("A\r\n$7FFFFFFF\r\n") << QByteArray("2147483647");
        QTest::newRow("one above the limit")
            << QByteArray("A\r\n10000001\r\n") << QByteArray("10000001");
        QTest::newRow("on Y count")
            << QByteArray("A\r\n0\r\nB\r\n2147483647\r\n") << QByteArray("2147483647");
    }

    void loadRefusesCountsAboveTheLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, count);

        writeFile(bytes);
        try {
            // No value lines follow the count, and missing lines would read as empty texts, so the
            // refusal must come from the count itself, before rows are made for it.
            load(SampleData());
            QFAIL("the load did not fail");
        } catch (const ETooManyRows &e) {
            QCOMPARE(e.message(), Cp932("行数が多すぎます: ") + count +
                                      Cp932(" 行は扱えません (上限 10000000 行)"));
        }
    }
};

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
