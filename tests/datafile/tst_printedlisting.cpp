/*
 * Checks the printed listing of both samples line by line, with a LinePrinter that records the
 * calls instead of printing. print binds a LineFile to the recorder, has WritePrintedListing write
 * to it and returns the recorded lines. The recorder also keeps the order of the calls, which
 * shows that a listing is one job, begun first and ended last.
 */
#include "MakeData.h"

#include "datafile/PrintedListing.h"
#include "textio/Cp932.h"

#include <QtTest>

// Keeps what a listing sends to the printer.
class RecordingPrinter : public LinePrinter
{
public:
    void beginJob() override { events << "begin"; }
    void printLine(QByteArrayView line) override
    {
        events << "line";
        // The view does not own its bytes, so they are copied before the call returns.
        lines << line.toByteArray();
    }
    void endJob() override { events << "end"; }
    // An abandoned job would leave "abandon" in the events, where the test wants "end" as the last
    // one.
    void abandonJob() override { events << "abandon"; }

    QByteArrayList events;
    QByteArrayList lines;
};

static QByteArrayList print(const SampleData &data, RecordingPrinter &printer)
{
    LineFile file;
    AssignPrinterFile(file, printer);
    WritePrintedListing(file, data);
    return printer.lines;
}

class TestPrintedListing : public QObject
{
    Q_OBJECT

private slots:
    void listingLines_data()
    {
        QTest::addColumn<QByteArray>("nameX");
        QTest::addColumn<QByteArrayList>("xs");
        QTest::addColumn<QByteArray>("nameY");
        QTest::addColumn<QByteArrayList>("ys");
        QTest::addColumn<QByteArrayList>("lines");

        // A value line is the row number right-aligned in five columns, a colon, three blanks and
        // the text.
        QTest::newRow("two X and one Y value")
            << Cp932("Ｘ変数") << QByteArrayList{"1.5", "2"} << Cp932("Ｙ変数")
            << QByteArrayList{"3"}
            << QByteArrayList{
                   "", Cp932("第１変数 = Ｘ変数"), "", "Data =", "    1:   1.5", "    2:   2",
                   "", Cp932("第２変数 = Ｙ変数"), "", "Data =", "    1:   3"};
        QTest::newRow("no rows and empty names")
            << QByteArray() << QByteArrayList{} << QByteArray() << QByteArrayList{}
            << QByteArrayList{
                   "", Cp932("第１変数 = "), "", "Data =", "", Cp932("第２変数 = "), "", "Data ="};
        // Texts are printed untouched: the empty value leaves the three blanks after the colon,
        // the single blank makes them four.
        QTest::newRow("values as typed")
            << QByteArray("x") << QByteArrayList{"1.50", "", " ", "abc"} << QByteArray("y")
            << QByteArrayList{Cp932("１２")}
            << QByteArrayList{"",
                              Cp932("第１変数 = x"),
                              "",
                              "Data =",
                              "    1:   1.50",
                              "    2:   ",
                              "    3:    ",
                              "    4:   abc",
                              "",
                              Cp932("第２変数 = y"),
                              "",
                              "Data =",
                              "    1:   " + Cp932("１２")};
    }

    void listingLines()
    {
        QFETCH(QByteArray, nameX);
        QFETCH(QByteArrayList, xs);
        QFETCH(QByteArray, nameY);
        QFETCH(QByteArrayList, ys);
        QFETCH(QByteArrayList, lines);

        RecordingPrinter printer;
        QCOMPARE(print(MakeData(nameX, xs, nameY, ys), printer), lines);
        QCOMPARE(printer.events.first(), QByteArray("begin"));
        QCOMPARE(printer.events.last(), QByteArray("end"));
        // With "begin" first and "end" last, a total of two rules out a second job.
        QCOMPARE(printer.events.count("begin") + printer.events.count("end"), 2);
    }

    void rowNumbersWiderThanFiveArePrintedInFull()
    {
        SampleData data;
        // The header row counts too, so 100,001 rows hold 100,000 values.
        data.sheetX.SetRowCount(100'001);
        data.sheetX.SetValue(99'999, "a");
        data.sheetX.SetValue(100'000, "b");
        RecordingPrinter printer;

        const QByteArrayList lines = print(data, printer);

        // Four heading lines, the X values, then five lines for the untouched Y sheet: four
        // heading lines and its one row. Value row r is therefore at index r + 3, and row 99,999
        // at 4 + 99,998.
        QCOMPARE(lines.size(), 4 + 100'000 + 5);
        QCOMPARE(lines.at(4), QByteArray("    1:   "));
        QCOMPARE(lines.at(4 + 99'998), QByteArray("99999:   a"));
        QCOMPARE(lines.at(4 + 99'999), QByteArray("100000:   b"));
        QCOMPARE(lines.at(4 + 100'000 + 1), Cp932("第２変数 = Ｙ変数"));
    }
};

QTEST_GUILESS_MAIN(TestPrintedListing)
#include "tst_printedlisting.moc"
