/*
 * Checks how a sheet column of typed texts becomes a sample of numbers, and which message comes
 * back when a text is not a number. Sheet row 0 is the header, and observation row r ends up at
 * index r of the sample, whose index 0 is unused. The tests build a sheet, collect from it, and
 * compare the optional message along with the sample's size and values. Large sheets are included
 * because splitting the work over threads must not change which invalid row is reported.
 */
#include "analysis/SampleCollection.h"

#include "AnalysisTesting.h"
#include "sheets/SampleSheet.h"
#include "textio/Cp932.h"

#include <QByteArrayList>
#include <QTest>

namespace {

// What a caller shows for a collection: its message, if it gave one.
QByteArrayList shown(const std::optional<QByteArray> &message)
{
    // A list keeps "no message" (an empty list) apart from a message that is itself empty.
    return message ? QByteArrayList{*message} : QByteArrayList{};
}

// A sheet whose observation rows hold the texts; no texts leaves it with only
// its header row.
SampleSheet sheetOf(const QByteArrayList &texts)
{
    SampleSheet sheet(Cp932("   X  ="));
    // One row more than there are texts, because row 0 belongs to the header; texts[r - 1] goes to
    // row r.
    sheet.SetRowCount(texts.size() + 1);
    for (int r = 1; r <= texts.size(); ++r)
        sheet.SetValue(r, texts[r - 1]);
    return sheet;
}

} // namespace

class TestSampleCollection : public QObject
{
    Q_OBJECT

private slots:
    void valid_data();
    void valid();
    void invalid_data();
    void invalid();
    void largeSheet_data();
    void largeSheet();
};

void TestSampleCollection::valid_data()
{
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<char>("mark");
    QTest::addColumn<QList<Extended>>("expected");

    QTest::newRow("values") << QByteArrayList{"1", " 2.5 ", "-3", "1e3"} << '.'
                            << QList<Extended>{1, 2.5, -3, 1000};
    QTest::newRow("comma mark") << QByteArrayList{"1,5", "2"} << ',' << QList<Extended>{1.5, 2};
    QTest::newRow("header row only") << QByteArrayList{} << '.' << QList<Extended>{};
}

void TestSampleCollection::valid()
{
    QFETCH(QByteArrayList, texts);
    QFETCH(char, mark);
    QFETCH(QList<Extended>, expected);

    SampleValues values(7, 42); // what an earlier calculation left
    QCOMPARE(shown(CollectSample(sheetOf(texts), values, mark)), QByteArrayList{});
    // An exact size shows that the seven old entries were replaced and not added to. For a sheet
    // with just its header the size is 1.
    QCOMPARE(values.size(), size_t(expected.size()) + 1);
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(values[size_t(i) + 1], expected[i]);
}

void TestSampleCollection::invalid_data()
{
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("empty row 2") << QByteArrayList{"1", "", "3"}
                                 << QByteArray("Error ===>  Cells[1,2] = ");
    // The quoted blank follows the blank after the equals sign, so the message ends in two blanks;
    // the row above ends in one.
    QTest::newRow("single blank") << QByteArrayList{"1", " "}
                                  << QByteArray("Error ===>  Cells[1,2] =  ");
    // Both "abc" in row 2 and "x" in row 3 are invalid, but the message names just row 2.
    QTest::newRow("first invalid row only")
        << QByteArrayList{"1", "abc", "x"} << QByteArray("Error ===>  Cells[1,2] = abc");
    // Nine valid texts and one appended make the invalid one the tenth, which gives a row number
    // of two digits.
    QByteArrayList tenRows(9, "1");
    tenRows.append(Cp932("１２ 番"));
    QTest::newRow("row 10, double-byte text")
        << tenRows << "Error ===>  Cells[1,10] = " + Cp932("１２ 番");
    // A long text is quoted for its first 256 characters and "…", cut
    // between two characters; up to 256 it is quoted whole.
    const QByteArray start = "Error ===>  Cells[1,1] = ";
    const QByteArray mark = Cp932("…");
    QTest::newRow("256 characters, whole")
        << QByteArrayList{QByteArray(256, 'x')} << start + QByteArray(256, 'x');
    QTest::newRow("257 characters, cut")
        << QByteArrayList{QByteArray(257, 'x')} << start + QByteArray(256, 'x') + mark;
    // The limit counts characters, not bytes: 256 of these take 512 bytes.
    QTest::newRow("double-byte characters, cut after 256 of them")
        << QByteArrayList{Cp932("あ").repeated(300)} << start + Cp932("あ").repeated(256) + mark;
    // One single-byte character and 255 double-byte ones make 256 characters in 511 bytes. A cut
    // at an even byte count such as 512 would split a character here.
    QTest::newRow("a double-byte character ends at the cut")
        << QByteArrayList{"x" + Cp932("表").repeated(300)}
        << start + "x" + Cp932("表").repeated(255) + mark;
    // The message stays short however long the text is.
    QTest::newRow("10 MB of digits and a letter")
        << QByteArrayList{QByteArray(10'000'000, '1') + "a"} << start + QByteArray(256, '1') + mark;
}

void TestSampleCollection::invalid()
{
    QFETCH(QByteArrayList, texts);
    QFETCH(QByteArray, message);

    SampleValues values;
    QCOMPARE(shown(CollectSample(sheetOf(texts), values, '.')), QByteArrayList{message});
    // The sample has its full size even when a row is invalid.
    QCOMPARE(values.size(), size_t(texts.size()) + 1);
}

void TestSampleCollection::largeSheet_data()
{
    QTest::addColumn<QList<int>>("invalidRows");
    QTest::addColumn<int>("reported");

    // Rows are converted in blocks on several threads; the message must
    // still name the row a scan from the top stops at.
    QTest::newRow("all valid") << QList<int>{} << 0;
    // The rows are listed from the bottom up, so the lower number must win by its position in the
    // sheet and not by the order of entry.
    QTest::newRow("two invalid, far apart") << QList<int>{70000, 20001} << 20001;
    // Neighbouring invalid rows check that the upper one is named even where two blocks might
    // meet.
    QTest::newRow("invalid rows next to each other") << QList<int>{16385, 16384} << 16384;
    QTest::newRow("last row") << QList<int>{100000} << 100000;
    QTest::newRow("first and last row") << QList<int>{100000, 1} << 1;
}

void TestSampleCollection::largeSheet()
{
    QFETCH(QList<int>, invalidRows);
    QFETCH(int, reported);

    constexpr int Rows = 100000;
    SampleSheet sheet(Cp932("   Y  ="));
    sheet.SetRowCount(Rows + 1);
    // A half is exact in binary, so the converted values can be compared without a tolerance.
    for (int r = 1; r <= Rows; ++r)
        sheet.SetValue(r, QByteArray::number(r) + ".5");
    // Replaces a valid text with one that contains its own row number, so a message quoting the
    // wrong row's text would be noticed.
    for (const int r : invalidRows)
        sheet.SetValue(r, "x" + QByteArray::number(r));

    SampleValues values;
    const std::optional<QByteArray> message = CollectSample(sheet, values, '.');
    QCOMPARE(values.size(), size_t(Rows) + 1);
    if (reported == 0) {
        QCOMPARE(shown(message), QByteArrayList{});
        for (int r = 1; r <= Rows; ++r)
            QCOMPARE(values[size_t(r)], Extended(r) + 0.5L);
        return;
    }
    QCOMPARE(shown(message), QByteArrayList{"Error ===>  Cells[1," + QByteArray::number(reported) +
                                            "] = x" + QByteArray::number(reported)});
    // Values above the reported row must be converted as usual. Nothing is checked from that row
    // on, and if row 1 is reported the loop does not run.
    for (int r = 1; r < reported; ++r)
        QCOMPARE(values[size_t(r)], Extended(r) + 0.5L);
}

QTEST_APPLESS_MAIN(TestSampleCollection)
#include "tst_samplecollection.moc"
