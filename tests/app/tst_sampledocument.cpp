/*
 * Checks what a SampleDocument reports about one side's rows since an earlier revision. The data
 * method pairs a case number with the expected answer; the test fills X with five values, notes
 * the revision, makes the edit of that number through the model or the document, and compares the
 * answer of ChangesSince. The case numbers in the two methods must therefore stay in step. Answers
 * are compared as Told, a plain pair of shifts and row numbers.
 */
#include "app/document/SampleDocument.h"

#include <QTest>

#include <optional>
#include <vector>

namespace {

using Shift = RowEdits::Shift;
using Kind = RowEdits::Shift::Kind;

// What ChangesSince tells, or nothing where the side is to be read afresh.
struct Told
{
    std::vector<Shift> shifts;
    std::vector<int> rows;
    friend bool operator==(const Told &, const Told &) = default;
};

// Keeps two answers apart: no value means that the changes cannot be told, while a Told with two
// empty lists means that nothing changed.
std::optional<Told> told(const std::optional<RowEdits> &edits)
{
    if (!edits)
        return std::nullopt;
    return Told{edits->shifts(), edits->rows()};
}

} // namespace

// What became of a side's rows since a revision: what lets the live results
// read only the rows that changed and move the values of the others.
class TstSampleDocument : public QObject
{
    Q_OBJECT

private slots:
    void changesSince_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<std::optional<Told>>("expected");
        // A test row must be given exactly the column's type, so the expectation is wrapped in the
        // optional here instead of being passed as a plain Told.
        const auto rows = [](std::vector<Shift> shifts, std::vector<int> named) {
            return std::optional<Told>(Told{std::move(shifts), std::move(named)});
        };
        const std::optional<Told> afresh;
        QTest::newRow("nothing") << 0 << rows({}, {});
        // Rows typed in the order 4, 2, 4 come out once each and ascending.
        QTest::newRow("two rows typed, one twice") << 1 << rows({}, {2, 4});
        // The new row is named beside its shift, because its value has yet to be read; a deletion
        // leaves nothing to read and gives the shift alone.
        QTest::newRow("a row inserted") << 2 << rows({{Kind::Insert, 2}}, {2});
        QTest::newRow("a row deleted") << 3 << rows({{Kind::Erase, 2}}, {});
        QTest::newRow("the new-entry row opened") << 4 << rows({}, {});
        QTest::newRow("the decimal mark") << 5 << afresh;
        QTest::newRow("the sheet replaced") << 6 << afresh;
        QTest::newRow("typed, then a row inserted below") << 7 << rows({{Kind::Insert, 5}}, {3, 5});
        // A long sheet is held by its model in a window of its rows.
        constexpr int Far = SheetTableModel::WindowRows + 5;
        QTest::newRow("typed far down, the window moved there") << 8 << rows({}, {Far, Far + 1});
        QTest::newRow("a text put where the window is not") << 9 << rows({}, {Far});
        // Rows numbered as they stand after the edits.
        QTest::newRow("typed, then a row inserted above")
            << 10 << rows({{Kind::Insert, 2}}, {2, 5});
        // The value typed in row 4 stands in row 3 once row 2 is gone.
        QTest::newRow("typed, then a row deleted above") << 11 << rows({{Kind::Erase, 2}}, {3});
        QTest::newRow("the typed row deleted") << 12 << rows({{Kind::Erase, 4}}, {});
        // Rows 1 … 5; four texts from row 4 on make rows 6 and 7.
        QTest::newRow("a paste that grows the sheet")
            << 13 << rows({{Kind::Resize, 8}}, {4, 5, 6, 7});
        // Resize counts the header row: five values make 6 rows, and the paste up to row 7 makes
        // 8. After the undo rows 6 and 7 no longer exist, so just 4 and 5 are named.
        QTest::newRow("that paste undone")
            << 14 << rows({{Kind::Resize, 8}, {Kind::Resize, 6}}, {4, 5});
        QTest::newRow("a paste of more rows than are told") << 15 << afresh;
    }

    void changesSince()
    {
        QFETCH(int, change);
        QFETCH(std::optional<Told>, expected);
        using Side = SampleDocument::Side;
        SampleDocument document;
        SampleSheet filled = document.sheet(Side::X).WithValues({"1", "2", "3", "4", "5"});
        // Has to equal Far in the data method. The ten rows added to the count below make sure
        // that Far and Far + 1 exist in the sheet.
        constexpr int Far = SheetTableModel::WindowRows + 5;
        if (change == 8 || change == 9)
            filled.SetRowCount(Far + 10);
        SheetTableModel &model = document.model(Side::X);
        model.SwapSheet(filled);
        // Taken after the sheet is filled, so that the filling does not count as a change.
        const uint64_t revision = document.revision(Side::X);
        switch (change) {
        case 1:
            model.SetValue(4, "7");
            model.SetValue(2, "8");
            model.SetValue(4, "9");
            break;
        case 2:
            model.InsertValueAt(2, " ", {1, 2});
            break;
        case 3:
            model.EraseValueAt(2, {1, 2});
            break;
        case 4:
            model.SetNewEntryRow(5);
            break;
        case 5:
            document.SetDecimalMark(',');
            break;
        case 6: {
            SampleSheet other = document.sheet(Side::X).WithValues({"1", "2"});
            model.SwapSheet(other);
            break;
        }
        case 7:
            model.SetValue(3, "7");
            model.InsertValueAt(5, " ", {1, 5});
            break;
        case 8:
            model.SetCurrentRow(Far);
            // Guards the case itself: if the model's window were still at the top, the edits below
            // would not test a moved one.
            QVERIFY(model.windowStart() > 1);
            model.setData(model.indexOfRow(Far + 1), QStringLiteral("7"), Qt::EditRole);
            model.SetValue(Far, "8");
            break;
        case 9:
            // Unlike case 8 the current row is not moved first, so the row written lies outside
            // the rows the model holds.
            model.SetValue(Far, "8");
            break;
        case 10:
            model.SetValue(4, "7");
            model.InsertValueAt(2, " ", {1, 2});
            break;
        case 11:
            model.SetValue(4, "7");
            model.EraseValueAt(2, {1, 2});
            break;
        case 12:
            model.SetValue(4, "7");
            model.EraseValueAt(4, {1, 4});
            break;
        case 13:
            model.PasteValues(4, {"a", "b", "c", "d"});
            break;
        case 14:
            // PasteValues hands back what RestoreValues needs, so this is a paste and its undo in
            // one line.
            model.RestoreValues(model.PasteValues(4, {"a", "b", "c", "d"}));
            break;
        case 15:
            // So many changed rows are not listed one by one; the side is expected to be read
            // afresh.
            model.PasteValues(2, std::vector<QByteArray>(5000, "1"));
            break;
        }
        QCOMPARE(told(document.ChangesSince(Side::X, revision)), expected);
        // Y is told apart: nothing of it changed.
        QCOMPARE(told(document.ChangesSince(Side::Y, document.revision(Side::Y))),
                 std::optional<Told>(Told{}));
    }
};

// No widget is used here, so the test runs without a GUI application or a screen.
QTEST_GUILESS_MAIN(TstSampleDocument)
#include "tst_sampledocument.moc"
