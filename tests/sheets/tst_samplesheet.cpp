/*
 * Checks a sheet with one column of values beside a column of row labels, and the header in row 0.
 * A typical test builds a sheet with given values and a current row, makes one change, and
 * compares values, labels, current cell and fixed rows with what is expected. Two states run
 * through the tests: the header starts out fixed, and a row count of 1 or less turns it into an
 * ordinary cell for good. A refused change must leave the sheet as it was, so those tests read it
 * again after the exception.
 */
#include "sheets/SampleSheet.h"
#include "tests/common/SheetValues.h"

#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QByteArrayList>
#include <QTest>

#include <limits>
#include <stdexcept>
#include <string>

namespace {

const QByteArray HeaderX = Cp932("   X  =");
// 30 bytes, well over the 15 that a CellColumn cell keeps in place.
const QByteArray LongText = QByteArray("0123456789").repeated(3);

// A sheet holding values in rows 1…, with row `selected` current. Row 0 can
// be current only in the header-ordinary state, reached the one way there is:
// a row count of 1 first.
SampleSheet sheetOf(const QByteArrayList &values, int selected)
{
    SampleSheet sheet(HeaderX);
    if (selected == 0)
        sheet.SetRowCount(1);
    // For a selected row other than 0 the values must not be empty, because a row count of 1 would
    // make the header ordinary here too.
    sheet.SetRowCount(values.size() + 1);
    for (int r = 1; r <= values.size(); ++r)
        sheet.SetValue(r, values[r - 1]);
    // The answer of SetCurrentCell is not looked at, so a row outside the sheet would leave the
    // current cell where it was without a failure.
    if (selected != 0)
        sheet.SetCurrentCell(1, selected);
    return sheet;
}

QByteArrayList labelsOf(const SampleSheet &sheet)
{
    QByteArrayList labels;
    // Cells takes the column first: 0 is the labels, 1 the header and values.
    for (int r = 0; r < sheet.RowCount(); ++r)
        labels.append(sheet.Cells(0, r));
    return labels;
}

// The label column of a sheet of rowCount rows: empty, "1番目", "2番目", …
QByteArrayList expectedLabels(int rowCount)
{
    QByteArrayList labels{QByteArray()};
    // rowCount includes the header, so a count of 3 ends at "2番目".
    for (int r = 1; r < rowCount; ++r)
        labels.append(Cp932((std::to_string(r) + "番目").c_str()));
    return labels;
}

} // namespace

// A function with a _data partner runs once for each row the partner adds, and builds its sheet
// anew in that run.
class TestSampleSheet : public QObject
{
    Q_OBJECT

private slots:
    void initialState_data();
    void initialState();
    void labels_data();
    void labels();
    void setRowCount_data();
    void setRowCount();
    void headerOrdinaryIsNeverLeft();
    void rowsOutsideTheSheet_data();
    void rowsOutsideTheSheet();
    void currentCellRefused_data();
    void currentCellRefused();
    void insertRow_data();
    void insertRow();
    void deleteRow_data();
    void deleteRow();
    void repeatedDeletionFromBottom_data();
    void repeatedDeletionFromBottom();
    void tooManyRowsChangesNothing_data();
    void tooManyRowsChangesNothing();
    void insertionAtLimitChangesNothing();
    void valueAtRowComesAndGoes_data();
    void valueAtRowComesAndGoes();
    void valueAtRowOutsideTheSheet();
    void pasteAndRestore_data();
    void pasteAndRestore();
    void pasteRefusedChangesNothing();
};

void TestSampleSheet::initialState_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::newRow("X sheet") << HeaderX;
    QTest::newRow("Y sheet") << Cp932("   Y  =");
}

void TestSampleSheet::initialState()
{
    QFETCH(QByteArray, header);
    const SampleSheet sheet(header);
    // A new sheet already has one empty value row under the header, and that row is current.
    QCOMPARE(sheet.RowCount(), 2);
    QCOMPARE(sheet.FixedRows(), 1);
    QVERIFY(sheet.HeaderFixed());
    QCOMPARE(sheet.Cells(0, 0), QByteArray());
    QCOMPARE(sheet.Cells(1, 0), header);
    QCOMPARE(sheet.Cells(0, 1), Cp932("1番目"));
    QCOMPARE(sheet.Cells(1, 1), QByteArray());
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, 1}));
}

void TestSampleSheet::labels_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("label");
    // The bytes are spelled out so that labels are checked here without the Cp932 helper that
    // expectedLabels relies on; 94 D4 96 DA is "番目".
    QTest::newRow("1") << 1 << QByteArray("1\x94\xD4\x96\xDA");
    QTest::newRow("10") << 10 << QByteArray("10\x94\xD4\x96\xDA");
    // The longest label: eight digits and four bytes of text, 12 bytes in all.
    QTest::newRow("largest") << SampleSheet::MaxObservations
                             << QByteArray("10000000\x94\xD4\x96\xDA");
}

void TestSampleSheet::labels()
{
    QFETCH(int, row);
    QFETCH(QByteArray, label);
    QCOMPARE(SampleSheet::Label(row), label);
}

void TestSampleSheet::setRowCount_data()
{
    QTest::addColumn<int>("selected");
    // The count is 64 bits wide, so requests far outside the range of int reach SetRowCount
    // unchanged.
    QTest::addColumn<qlonglong>("count");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QByteArrayList>("values");
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("currentRow");

    // With the header these make the five rows that each case starts from.
    const QByteArrayList abcd{"a", " b ", LongText, ""};
    QTest::newRow("same count") << 3 << 5LL << 5 << abcd << 1 << 3;
    // Two rows are added at the bottom and are empty; the empty text before them was there
    // already.
    QTest::newRow("raise keeps texts")
        << 4 << 7LL << 7 << QByteArrayList{"a", " b ", LongText, "", "", ""} << 1 << 4;
    QTest::newRow("lower, current row kept")
        << 2 << 3LL << 3 << QByteArrayList{"a", " b "} << 1 << 2;
    // Row 4 is gone once three rows remain, so the current cell falls back to the new last row, 2.
    QTest::newRow("lower, current row dropped")
        << 4 << 3LL << 3 << QByteArrayList{"a", " b "} << 1 << 2;
    QTest::newRow("down to header and one row") << 3 << 2LL << 2 << QByteArrayList{"a"} << 1 << 1;
    // One row leaves the header alone. It stops being fixed and becomes current. The cases below
    // show that 0 and negative counts are treated as 1.
    QTest::newRow("1: header ordinary") << 2 << 1LL << 1 << QByteArrayList{} << 0 << 0;
    QTest::newRow("0: header ordinary") << 2 << 0LL << 1 << QByteArrayList{} << 0 << 0;
    QTest::newRow("negative: header ordinary") << 1 << -3LL << 1 << QByteArrayList{} << 0 << 0;
    // Subtracting 1 from this count would overflow, so the lower bound has to apply before any
    // such arithmetic.
    QTest::newRow("most negative")
        << 1 << std::numeric_limits<qlonglong>::min() << 1 << QByteArrayList{} << 0 << 0;
}

void TestSampleSheet::setRowCount()
{
    QFETCH(int, selected);
    QFETCH(qlonglong, count);
    QFETCH(int, rowCount);
    QFETCH(QByteArrayList, values);
    QFETCH(int, fixedRows);
    QFETCH(int, currentRow);

    SampleSheet sheet = sheetOf({"a", " b ", LongText, ""}, selected);
    sheet.SetRowCount(count);
    QCOMPARE(sheet.RowCount(), rowCount);
    QCOMPARE(SheetValues(sheet), values);
    QCOMPARE(sheet.FixedRows(), fixedRows);
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, currentRow}));
    // The header text survives even where the count falls to 1 and its row turns ordinary.
    QCOMPARE(sheet.Cells(1, 0), HeaderX);
    QCOMPARE(labelsOf(sheet), expectedLabels(sheet.RowCount()));
}

void TestSampleSheet::headerOrdinaryIsNeverLeft()
{
    SampleSheet sheet(HeaderX);
    sheet.SetRowCount(0);
    QVERIFY(!sheet.HeaderFixed());
    // Adding rows does not fix the header again: the number of fixed rows stays 0 and row 0 stays
    // current.
    sheet.SetRowCount(4);
    QCOMPARE(sheet.FixedRows(), 0);
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, 0}));
    // Going to row 2 and back shows that row 0 can be selected at will in this state; a fixed
    // header refuses it, as currentCellRefused checks.
    QVERIFY(sheet.SetCurrentCell(1, 2));
    QVERIFY(sheet.SetCurrentCell(1, 0));
    sheet.SetValue(0, "typed over");
    QCOMPARE(sheet.Cells(1, 0), QByteArray("typed over"));
    // Typing over the header changes its text alone; row 0 still has no label.
    QCOMPARE(sheet.Cells(0, 0), QByteArray());
}

void TestSampleSheet::rowsOutsideTheSheet_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("negative row") << -1;
    // Two values make rows 0 to 2, so 3 is the first row past the end.
    QTest::newRow("row past the end") << 3;
}

void TestSampleSheet::rowsOutsideTheSheet()
{
    QFETCH(int, row);
    SampleSheet sheet = sheetOf({"a", "b"}, 1);
    // Cells answers with an empty text for a row outside the sheet, while Value and SetValue
    // throw. Callers that need to notice a wrong row must use the latter.
    QCOMPARE(sheet.Cells(0, row), QByteArray());
    QCOMPARE(sheet.Cells(1, row), QByteArray());
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, sheet.Value(row));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, sheet.SetValue(row, "x"));
    QCOMPARE(SheetValues(sheet), QByteArrayList({"a", "b"}));
}

void TestSampleSheet::currentCellRefused_data()
{
    QTest::addColumn<bool>("headerOrdinary");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("moves");
    // Four values make rows 0 to 4, so 4 is the last row that can become current and 5 the first
    // refused.
    QTest::newRow("last row") << false << 1 << 4 << true;
    QTest::newRow("label column") << false << 0 << 2 << false;
    QTest::newRow("column 2") << false << 2 << 2 << false;
    QTest::newRow("fixed header row") << false << 1 << 0 << false;
    QTest::newRow("row past the end") << false << 1 << 5 << false;
    QTest::newRow("negative row") << false << 1 << -1 << false;
    QTest::newRow("ordinary header row") << true << 1 << 0 << true;
    QTest::newRow("label of ordinary header row") << true << 0 << 0 << false;
}

void TestSampleSheet::currentCellRefused()
{
    QFETCH(bool, headerOrdinary);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, moves);
    // Built with 0, the sheet has row 0 current, so the header-ordinary case is moved to row 3 as
    // well. Both cases then start from {1, 3}, and a refused move must leave the cell there.
    SampleSheet sheet = sheetOf({"a", "b", "c", "d"}, headerOrdinary ? 0 : 3);
    if (headerOrdinary)
        QVERIFY(sheet.SetCurrentCell(1, 3));
    QCOMPARE(sheet.SetCurrentCell(col, row), moves);
    const SampleSheet::Cell expected =
        moves ? SampleSheet::Cell{col, row} : SampleSheet::Cell{1, 3};
    QCOMPARE(sheet.CurrentCell(), expected);
}

void TestSampleSheet::insertRow_data()
{
    QTest::addColumn<QByteArrayList>("values");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QByteArrayList>("expected");

    const QByteArrayList abcd{"a", "b", "c", "d"};
    // The new row goes below the current one and holds a single blank, not an empty text.
    QTest::newRow("row 2 of a b c d") << abcd << 2 << QByteArrayList{"a", "b", " ", "c", "d"};
    QTest::newRow("row 3 of a b c d") << abcd << 3 << QByteArrayList{"a", "b", "c", " ", "d"};
    QTest::newRow("last row of a b c d") << abcd << 4 << QByteArrayList{"a", "b", "c", "d", " "};
    QTest::newRow("row 1 of a b c d") << abcd << 1 << QByteArrayList{"a", " ", "b", "c", "d"};
    QTest::newRow("single row") << QByteArrayList{"a"} << 1 << QByteArrayList{"a", " "};
    QTest::newRow("long texts shift") << QByteArrayList{LongText, "x", LongText + "y"} << 1
                                      << QByteArrayList{LongText, " ", "x", LongText + "y"};
    // From the header row the new row goes to the bottom, not directly under the header.
    QTest::newRow("header row, values below")
        << QByteArrayList{"a", "b"} << 0 << QByteArrayList{"a", "b", " "};
    QTest::newRow("header row only") << QByteArrayList{} << 0 << QByteArrayList{" "};
}

void TestSampleSheet::insertRow()
{
    QFETCH(QByteArrayList, values);
    QFETCH(int, selected);
    QFETCH(QByteArrayList, expected);

    SampleSheet sheet = sheetOf(values, selected);
    const int fixedRows = sheet.FixedRows();
    sheet.InsertRow();
    // The two extra rows are the header and the one just inserted.
    QCOMPARE(sheet.RowCount(), int(values.size()) + 2);
    QCOMPARE(SheetValues(sheet), expected);
    // The current cell stays on its row and does not follow to the new one, so a second call would
    // insert at the same place again.
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, selected}));
    QCOMPARE(sheet.FixedRows(), fixedRows);
    QCOMPARE(sheet.Cells(1, 0), HeaderX);
    QCOMPARE(labelsOf(sheet), expectedLabels(sheet.RowCount()));
}

void TestSampleSheet::deleteRow_data()
{
    QTest::addColumn<QByteArrayList>("values");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<int>("currentRow");

    const QByteArrayList abcd{"a", "b", "c", "d"};
    // "c" moves up into row 2, so the current row number stays the same while its text changes.
    QTest::newRow("row 2 of a b c d") << abcd << 2 << QByteArrayList{"a", "c", "d"} << 2;
    QTest::newRow("row 1 of a b c d") << abcd << 1 << QByteArrayList{"b", "c", "d"} << 1;
    // Nothing moves up into the place of the last row, so the current cell steps back from 4 to 3.
    QTest::newRow("last row of a b c d") << abcd << 4 << QByteArrayList{"a", "b", "c"} << 3;
    QTest::newRow("long texts shift") << QByteArrayList{LongText, "x", LongText + "y"} << 1
                                      << QByteArrayList{"x", LongText + "y"} << 1;
    // The last remaining value row is not deleted, and its text is kept rather than blanked.
    QTest::newRow("one row") << QByteArrayList{"a"} << 1 << QByteArrayList{"a"} << 1;
    // With the header current, nothing is deleted, whether or not there are values below it.
    QTest::newRow("header row") << QByteArrayList{"a", "b"} << 0 << QByteArrayList{"a", "b"} << 0;
    QTest::newRow("header row only") << QByteArrayList{} << 0 << QByteArrayList{} << 0;
}

void TestSampleSheet::deleteRow()
{
    QFETCH(QByteArrayList, values);
    QFETCH(int, selected);
    QFETCH(QByteArrayList, expected);
    QFETCH(int, currentRow);

    SampleSheet sheet = sheetOf(values, selected);
    sheet.DeleteRow();
    QCOMPARE(sheet.RowCount(), int(expected.size()) + 1);
    QCOMPARE(SheetValues(sheet), expected);
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, currentRow}));
    QCOMPARE(sheet.Cells(1, 0), HeaderX);
    QCOMPARE(labelsOf(sheet), expectedLabels(sheet.RowCount()));
}

void TestSampleSheet::repeatedDeletionFromBottom_data()
{
    QTest::addColumn<int>("times");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::newRow("once") << 1 << QByteArrayList{"a", "b", "c"};
    QTest::newRow("twice") << 2 << QByteArrayList{"a", "b"};
    QTest::newRow("down to one row") << 3 << QByteArrayList{"a"};
    // Three deletions bring four values down to one; the other three calls change nothing.
    QTest::newRow("past one row") << 6 << QByteArrayList{"a"};
}

void TestSampleSheet::repeatedDeletionFromBottom()
{
    QFETCH(int, times);
    QFETCH(QByteArrayList, expected);
    SampleSheet sheet = sheetOf({"a", "b", "c", "d"}, 4);
    for (int i = 0; i < times; ++i)
        sheet.DeleteRow();
    QCOMPARE(SheetValues(sheet), expected);
    // The current cell follows the bottom upwards: after two deletions it stands on row 2, the
    // last of "a", "b".
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, int(expected.size())}));
}

void TestSampleSheet::tooManyRowsChangesNothing_data()
{
    QTest::addColumn<qlonglong>("count");
    QTest::newRow("one past the limit") << qlonglong(SampleSheet::MaxRowCount) + 1;
    QTest::newRow("largest count") << std::numeric_limits<qlonglong>::max();
}

void TestSampleSheet::tooManyRowsChangesNothing()
{
    QFETCH(qlonglong, count);
    SampleSheet sheet = sheetOf({"a", LongText}, 2);
    // A try block instead of QVERIFY_THROWS_EXCEPTION, because the message is compared as well.
    try {
        sheet.SetRowCount(count);
        QFAIL("no ETooManyRows");
    } catch (const ETooManyRows &e) {
        // The message counts observations, which leave out the header row. A request for
        // MaxRowCount + 1 rows is therefore reported as MaxRowCount observations, one more than
        // MaxObservations.
        QCOMPARE(e.message(), ETooManyRows(count - 1, SampleSheet::MaxObservations).message());
    }
    QCOMPARE(sheet.RowCount(), 3);
    QCOMPARE(SheetValues(sheet), QByteArrayList({"a", LongText}));
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, 2}));
}

void TestSampleSheet::insertionAtLimitChangesNothing()
{
    SampleSheet sheet(HeaderX);
    sheet.SetRowCount(SampleSheet::MaxRowCount);
    // Rows count from 0, so the last row of a full sheet has the number MaxObservations, 10000000.
    const int last = SampleSheet::MaxRowCount - 1;
    // A mark at the very bottom: it would move or drop out if rows were shifted before the limit
    // is checked.
    sheet.SetValue(last, "z");
    QVERIFY(sheet.SetCurrentCell(1, 1));
    try {
        sheet.InsertRow();
        QFAIL("no ETooManyRows");
    } catch (const ETooManyRows &e) {
        QCOMPARE(e.message(), ETooManyRows(qlonglong(SampleSheet::MaxObservations) + 1,
                                           SampleSheet::MaxObservations)
                                  .message());
    }
    QCOMPARE(sheet.RowCount(), SampleSheet::MaxRowCount);
    QCOMPARE(sheet.Cells(1, last), QByteArray("z"));
    // Row 2, below the current row 1, is where the blank would have gone. It is still empty, so
    // nothing was written before the refusal.
    QCOMPARE(sheet.Cells(1, 2), QByteArray());
    // Deleting row 1 lifts "z" to last - 1 and frees one row. The insertion then reaches the limit
    // exactly, which is allowed, and pushes "z" back to the last row.
    sheet.DeleteRow();
    sheet.InsertRow();
    QCOMPARE(sheet.RowCount(), SampleSheet::MaxRowCount);
    QCOMPARE(sheet.Cells(1, 2), QByteArray(" "));
    QCOMPARE(sheet.Cells(1, last), QByteArray("z"));
}

void TestSampleSheet::valueAtRowComesAndGoes_data()
{
    QTest::addColumn<QByteArrayList>("values");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArrayList>("inserted");
    QTest::addColumn<int>("currentAfterErase");

    const QByteArrayList abc{"a", "b", "c"};
    // The current cell keeps its row number, not its text: row 2 holds "b", then "a" while "x" is
    // at the top, then "b" again.
    QTest::newRow("top") << abc << 2 << 1 << QByteArrayList{"x", "a", "b", "c"} << 2;
    QTest::newRow("middle") << abc << 2 << 2 << QByteArrayList{"a", "x", "b", "c"} << 2;
    // Row 4 equals the row count of this sheet, one past its last row, so the insertion is an
    // append.
    QTest::newRow("bottom") << abc << 3 << 4 << QByteArrayList{"a", "b", "c", "x"} << 3;
    QTest::newRow("long text") << QByteArrayList{"a"} << 1 << 1
                               << QByteArrayList{LongText + "x", "a"} << 1;
    // The sheet starts with the header alone. Unlike DeleteRow, EraseValueAt takes away the one
    // value row here, leaving a single row again.
    QTest::newRow("header ordinary, header current")
        << QByteArrayList{} << 0 << 1 << QByteArrayList{"x"} << 0;
}

// InsertValueAt then EraseValueAt at the same row gives the sheet back, and
// the current cell stays on its row throughout unless that row goes.
void TestSampleSheet::valueAtRowComesAndGoes()
{
    QFETCH(QByteArrayList, values);
    QFETCH(int, selected);
    QFETCH(int, row);
    QFETCH(QByteArrayList, inserted);
    QFETCH(int, currentAfterErase);

    SampleSheet sheet = sheetOf(values, selected);
    const int fixedRows = sheet.FixedRows();
    // Row 0 is the header, so row r corresponds to entry r - 1 of the list.
    const QByteArray text = inserted[row - 1];
    sheet.InsertValueAt(row, text);
    QCOMPARE(SheetValues(sheet), inserted);
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, selected}));
    QCOMPARE(labelsOf(sheet), expectedLabels(sheet.RowCount()));

    sheet.EraseValueAt(row);
    QCOMPARE(SheetValues(sheet), values);
    QCOMPARE(sheet.RowCount(), int(values.size()) + 1);
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, currentAfterErase}));
    // The number of fixed rows is the same after the round trip, in the fixed state and in the
    // header-ordinary one.
    QCOMPARE(sheet.FixedRows(), fixedRows);
    QCOMPARE(sheet.Cells(1, 0), HeaderX);
}

void TestSampleSheet::valueAtRowOutsideTheSheet()
{
    SampleSheet sheet = sheetOf({"a", "b"}, 1);
    // With rows 0 to 2, insertion is accepted at rows 1 to 3 and erasure at rows 1 to 2. The range
    // for insertion is one longer because it may append.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, sheet.InsertValueAt(0, "x"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, sheet.InsertValueAt(4, "x"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, sheet.EraseValueAt(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, sheet.EraseValueAt(3));
    QCOMPARE(SheetValues(sheet), QByteArrayList({"a", "b"}));

    SampleSheet full(HeaderX);
    full.SetRowCount(SampleSheet::MaxRowCount);
    // Row 1 is a valid place, so the refusal comes from the row limit and has an exception type of
    // its own.
    QVERIFY_THROWS_EXCEPTION(ETooManyRows, full.InsertValueAt(1, "x"));
    QCOMPARE(full.RowCount(), SampleSheet::MaxRowCount);
}

void TestSampleSheet::pasteAndRestore_data()
{
    QTest::addColumn<QByteArrayList>("values");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QByteArrayList>("pasted");
    QTest::addColumn<QByteArrayList>("expected");
    // The texts that the sheet held in the rows pasted over. Rows added by the paste have no entry
    // here.
    QTest::addColumn<QByteArrayList>("replaced");

    const QByteArrayList abc{"a", "b", "c"};
    QTest::newRow("inside the sheet") << abc << 1 << QByteArrayList{"x", "y"}
                                      << QByteArrayList{"x", "y", "c"} << QByteArrayList{"a", "b"};
    // Three texts from row 2 on need rows 2 to 4, but the sheet ends at 3. Row 4 is added, so
    // there are two old texts for three pasted ones.
    QTest::newRow("past the bottom")
        << abc << 2 << QByteArrayList{"x", "y", LongText} << QByteArrayList{"a", "x", "y", LongText}
        << QByteArrayList{"b", "c"};
    QTest::newRow("last row") << abc << 3 << QByteArrayList{"x", "", "z"}
                              << QByteArrayList{"a", "b", "x", "", "z"} << QByteArrayList{"c"};
    // An empty paste changes nothing, and its record must still be accepted by RestoreValues.
    QTest::newRow("nothing") << abc << 2 << QByteArrayList{} << abc << QByteArrayList{};
    // In the header-ordinary state the first line replaces the header.
    QTest::newRow("header row") << QByteArrayList{"a"} << 0 << QByteArrayList{"h", "x", "y"}
                                << QByteArrayList{"x", "y"} << QByteArrayList{HeaderX, "a"};
}

void TestSampleSheet::pasteAndRestore()
{
    QFETCH(QByteArrayList, values);
    QFETCH(int, selected);
    QFETCH(QByteArrayList, pasted);
    QFETCH(QByteArrayList, expected);
    QFETCH(QByteArrayList, replaced);

    SampleSheet sheet = sheetOf(values, selected);
    // The record holds what undoing needs: the first row pasted into, the row count before the
    // paste and the overwritten texts.
    const SampleSheet::ReplacedValues old =
        sheet.PasteValues(selected, std::vector<QByteArray>(pasted.begin(), pasted.end()));
    QCOMPARE(SheetValues(sheet), expected);
    QCOMPARE(labelsOf(sheet), expectedLabels(sheet.RowCount()));
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, selected}));
    QCOMPARE(old.row, selected);
    // Without the old row count, rows added by the paste could not be told from those that were
    // there before.
    QCOMPARE(old.rowCount, int(values.size()) + 1);
    QCOMPARE(QByteArrayList(old.texts.begin(), old.texts.end()), replaced);
    if (selected == 0)
        QCOMPARE(sheet.Cells(1, 0), QByteArray("h"));

    // Restoring has to write the old texts back and also remove the added rows; after "past the
    // bottom" that takes four values back to three.
    sheet.RestoreValues(old);
    QCOMPARE(SheetValues(sheet), values);
    QCOMPARE(sheet.Cells(1, 0), HeaderX);
    QCOMPARE(sheet.CurrentCell(), (SampleSheet::Cell{1, selected}));
}

void TestSampleSheet::pasteRefusedChangesNothing()
{
    SampleSheet sheet = sheetOf({"a", "b"}, 2);
    // The header row is fixed, so nothing pastes into it.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, sheet.PasteValues(0, {"x"}));
    // The sheet ends at row 2. A paste must begin in an existing row, unlike InsertValueAt, which
    // accepts the row after the last.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, sheet.PasteValues(3, {"x"}));
    SampleSheet full(HeaderX);
    full.SetRowCount(SampleSheet::MaxRowCount);
    // "x" would fit into the last row and "y" would not. The size has to be checked before the
    // first write, which is why the last row is read below and must still be empty.
    QVERIFY_THROWS_EXCEPTION(ETooManyRows,
                             full.PasteValues(SampleSheet::MaxRowCount - 1, {"x", "y"}));
    QCOMPARE(full.RowCount(), SampleSheet::MaxRowCount);
    QCOMPARE(full.Cells(1, SampleSheet::MaxRowCount - 1), QByteArray());
    QCOMPARE(SheetValues(sheet), QByteArrayList({"a", "b"}));
}

// The tests need no window and no event loop, so a main function without an application object is
// enough.
QTEST_APPLESS_MAIN(TestSampleSheet)
#include "tst_samplesheet.moc"
