/*
 * Follows a block of two columns on its way to the sheets. ColumnLayout::Proposed turns the block
 * into a TwoColumns, deciding whether the first row holds names and whether the rows are wide or
 * long, and TwoColumns::Applied then builds new SampleData from it and the data shown so far. What
 * the block does not bring, such as a name, is taken over from the current data. In the data
 * tables a null QByteArray means that no name is brought.
 */
#include "sheets/TwoColumns.h"

#include "analysis/TextToReal.h"
#include "sheets/ColumnLayout.h"
#include "sheets/SampleData.h"
#include "tests/common/SheetValues.h"
#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QByteArrayList>
#include <QTest>

namespace {

std::vector<QByteArray> fieldsOf(const QByteArrayList &list)
{
    return {list.begin(), list.end()};
}

QByteArrayList listOf(const std::vector<QByteArray> &texts)
{
    return {texts.begin(), texts.end()};
}

bool isNumber(QByteArrayView text)
{
    return IsNumberText(text, '.');
}

} // namespace

// Blocks of two columns laid out for the sheets: wide, with or without a
// header row, and long (group, value).
class TestTwoColumns : public QObject
{
    Q_OBJECT

private slots:
    void laysOutTheBlock_data()
    {
        QTest::addColumn<QByteArrayList>("first");
        QTest::addColumn<QByteArrayList>("second");
        QTest::addColumn<QByteArrayList>("x");
        QTest::addColumn<QByteArrayList>("y");
        QTest::addColumn<QByteArray>("nameX"); // null: the name stays
        QTest::addColumn<QByteArray>("nameY");
        // Default-constructed and therefore null, which isNull() tells from a text that is merely
        // empty.
        const QByteArray none;
        const QByteArray weight = Cp932("体重");
        const QByteArray height = Cp932("身長");

        QTest::newRow("wide, header row")
            << QByteArrayList{weight, "61.2", "58"} << QByteArrayList{height, "170", "165"}
            << QByteArrayList{"61.2", "58"} << QByteArrayList{"170", "165"} << weight << height;
        QTest::newRow("wide, no header row")
            << QByteArrayList{"61.2", "58"} << QByteArrayList{"170", "165"}
            << QByteArrayList{"61.2", "58"} << QByteArrayList{"170", "165"} << none << none;
        // Empty texts at the end are cut from each column separately, so X keeps three texts and Y
        // one.
        QTest::newRow("each column up to its last text")
            << QByteArrayList{"1", "2", "3", ""} << QByteArrayList{"4", "", "", ""}
            << QByteArrayList{"1", "2", "3"} << QByteArrayList{"4"} << none << none;
        // Closing the gap would move 3 up beside 5, and the two columns would no longer match row
        // by row.
        QTest::newRow("a gap inside a column stays")
            << QByteArrayList{"1", "", "3"} << QByteArrayList{"4", "5", "6"}
            << QByteArrayList{"1", "", "3"} << QByteArrayList{"4", "5", "6"} << none << none;
        QTest::newRow("a second column shorter than the block")
            << QByteArrayList{"1", "2"} << QByteArrayList{"3"} << QByteArrayList{"1", "2"}
            << QByteArrayList{"3"} << none << none;
        // 体重 is no number but 12 is, so the row is not taken as names and both fields stay in the
        // data.
        QTest::newRow("one header field a number: no header")
            << QByteArrayList{weight, "61"} << QByteArrayList{"12", "170"}
            << QByteArrayList{weight, "61"} << QByteArrayList{"12", "170"} << none << none;
        // The empty field does not stop the row from being a header; it just leaves nameY unset.
        QTest::newRow("an empty header field leaves its name")
            << QByteArrayList{weight, "61"} << QByteArrayList{"", "170"} << QByteArrayList{"61"}
            << QByteArrayList{"170"} << weight << none;
        // The empty fields stay as a leading gap in both columns, so 1 and 2 remain in the second
        // row.
        QTest::newRow("an empty first row is no header")
            << QByteArrayList{"", "1"} << QByteArrayList{"", "2"} << QByteArrayList{"", "1"}
            << QByteArrayList{"", "2"} << none << none;
        QTest::newRow("texts under the header stay texts")
            << QByteArrayList{Cp932("被験者"), "A", "B", "C"}
            << QByteArrayList{weight, "61.2", "58", "60"} << QByteArrayList{"A", "B", "C"}
            << QByteArrayList{"61.2", "58", "60"} << Cp932("被験者") << weight;
        // The label met first gives X: A collects 61 and 60, B collects 58. The labels become the
        // names, and the header text 体重 is not used as one.
        QTest::newRow("long, header row")
            << QByteArrayList{Cp932("群"), "A", "B", "A", ""}
            << QByteArrayList{weight, "61", "58", "60", ""} << QByteArrayList{"61", "60"}
            << QByteArrayList{"58"} << QByteArray("A") << QByteArray("B");
        QTest::newRow("long, no header row, empty rows skipped")
            << QByteArrayList{Cp932("女"), "", Cp932("男"), Cp932("男")}
            << QByteArrayList{"51", "", "58", "57"} << QByteArrayList{"51"}
            << QByteArrayList{"58", "57"} << Cp932("女") << Cp932("男");
        // The labels may stand in either column; the other one then supplies the values.
        QTest::newRow("long, labels in the second column")
            << QByteArrayList{"61", "58", "60"} << QByteArrayList{"a", "b", "a"}
            << QByteArrayList{"61", "60"} << QByteArrayList{"58"} << QByteArray("a")
            << QByteArray("b");
        // Both labels occur just once here, while the long blocks above repeat one of theirs.
        // Without a repeat the texts stay in X as they are.
        QTest::newRow("two rows of two labels: wide")
            << QByteArrayList{Cp932("被験者"), "A", "B"} << QByteArrayList{weight, "61", "58"}
            << QByteArrayList{"A", "B"} << QByteArrayList{"61", "58"} << Cp932("被験者") << weight;
        QTest::newRow("three labels: wide")
            << QByteArrayList{Cp932("群"), "A", "B", "C"} << QByteArrayList{weight, "1", "2", "3"}
            << QByteArrayList{"A", "B", "C"} << QByteArrayList{"1", "2", "3"} << Cp932("群")
            << weight;
        QTest::newRow("one label: wide")
            << QByteArrayList{"A", "A"} << QByteArrayList{"1", "2"} << QByteArrayList{"A", "A"}
            << QByteArrayList{"1", "2"} << none << none;
        // The codes 1, 2, 1 repeat, so they are taken as labels although they are numbers: 5 and 7
        // go to X, 6 to Y.
        QTest::newRow("labels that are numbers: group codes")
            << QByteArrayList{"1", "2", "1"} << QByteArrayList{"5", "6", "7"}
            << QByteArrayList{"5", "7"} << QByteArrayList{"6"} << QByteArray("1")
            << QByteArray("2");
        QTest::newRow("a value that is no number stays in its group")
            << QByteArrayList{"A", "B", "A"} << QByteArrayList{"61", "x", "60"}
            << QByteArrayList{"61", "60"} << QByteArrayList{"x"} << QByteArray("A")
            << QByteArray("B");
        // The last value has no label. Read wide, X ends after B while Y keeps 60.
        QTest::newRow("a label missing: wide")
            << QByteArrayList{"A", "B", ""} << QByteArrayList{"61", "58", "60"}
            << QByteArrayList{"A", "B"} << QByteArrayList{"61", "58", "60"} << none << none;
        QTest::newRow("no rows") << QByteArrayList{} << QByteArrayList{} << QByteArrayList{}
                                 << QByteArrayList{} << none << none;
        // Names without values are a valid result: both names are set and both columns are empty.
        QTest::newRow("a header row alone")
            << QByteArrayList{weight} << QByteArrayList{height} << QByteArrayList{}
            << QByteArrayList{} << weight << height;
    }

    void laysOutTheBlock()
    {
        QFETCH(QByteArrayList, first);
        QFETCH(QByteArrayList, second);
        QFETCH(QByteArrayList, x);
        QFETCH(QByteArrayList, y);
        QFETCH(QByteArray, nameX);
        QFETCH(QByteArray, nameY);
        TextTable table;
        table.columns = {fieldsOf(first), fieldsOf(second)};
        // Fills a shorter second column with empty texts up to the first one's length. As resize
        // would also cut a longer one, no data row may give a second column longer than the first.
        table.columns[1].resize(table.columns[0].size());
        const TwoColumns columns = ColumnLayout::Proposed(table, isNumber);
        QCOMPARE(listOf(columns.x), x);
        QCOMPARE(listOf(columns.y), y);
        QCOMPARE(columns.nameX.value_or(QByteArray()), nameX);
        QCOMPARE(columns.nameY.value_or(QByteArray()), nameY);
        // A null and an empty QByteArray compare equal, so the comparisons above cannot tell an
        // absent name from an empty one; this check and the next can.
        QCOMPARE(columns.nameX.has_value(), !nameX.isNull());
        QCOMPARE(columns.nameY.has_value(), !nameY.isNull());
        QVERIFY(!columns.moreColumns);
    }

    // Both sheets replaced from row 1, each in the state its row count gives
    // the sheet shown; the names the block does not bring stay.
    void replacesBothSheets()
    {
        SampleData current;
        // One header row and four rows of values, a to d.
        current.sheetX.SetRowCount(5);
        current.sheetX.SetValues(1, std::vector<QByteArrayView>{"a", "b", "c", "d"});
        // Row 4 will not exist once the two new values are in, so the current cell is expected to
        // come back to row 2.
        current.sheetX.SetCurrentCell(1, 4);
        current.sheetY.SetRowCount(1); // header ordinary
        TwoColumns columns;
        // Column y and nameY are left unset: the Y sheet must come out with one empty value and no
        // fixed header row, and its name must stay as it was.
        columns.x = {"1", "2"};
        columns.nameX = Cp932("体重");
        const SampleData data = columns.Applied(current);
        QCOMPARE(SheetValues(data.sheetX), (QByteArrayList{"1", "2"}));
        QCOMPARE(data.sheetX.CurrentCell().row, 2);
        QCOMPARE(data.sheetX.FixedRows(), 1);
        QCOMPARE(SheetValues(data.sheetY), QByteArrayList{""});
        QCOMPARE(data.sheetY.FixedRows(), 0);
        QCOMPARE(data.sheetY.Cells(1, 0), Cp932("   Y  ="));
        QCOMPARE(data.nameX, Cp932("体重"));
        QCOMPARE(data.nameY, Cp932("Ｙ変数"));
        // The shown data is not touched.
        QCOMPARE(SheetValues(current.sheetX), (QByteArrayList{"a", "b", "c", "d"}));
    }

    // The value title is replaced where the names are, and kept where they
    // are: a block of values under the same names measures the same thing.
    void theValueTitleGoesWithTheNames_data()
    {
        QTest::addColumn<QByteArray>("nameX"); // null: none brought
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("groups under a header")
            << QByteArray("A") << Cp932("体重(kg)") << Cp932("体重(kg)");
        // New names without a title clear the old title, which belonged to the values that were
        // there before.
        QTest::newRow("names without a title") << QByteArray("A") << QByteArray() << QByteArray();
        // Without names the old title stays, even though the block brings none of its own.
        QTest::newRow("no names") << QByteArray() << QByteArray() << Cp932("反応時間(ms)");
    }

    void theValueTitleGoesWithTheNames()
    {
        QFETCH(QByteArray, nameX);
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, kept);
        SampleData current;
        current.valueTitle = Cp932("反応時間(ms)");
        TwoColumns columns;
        columns.x = {"1"};
        // Assigned just when a name is given: an optional holding a null text would still count as
        // a name brought.
        if (!nameX.isNull())
            columns.nameX = nameX;
        columns.valueTitle = title;
        QCOMPARE(columns.Applied(current).valueTitle, kept);
    }

    void aColumnTooLongForASheetIsRefused()
    {
        TwoColumns columns;
        // One text more than a sheet holds, in Y alone and with each text empty, so the length of
        // that one column must be enough for the refusal.
        columns.y.resize(SampleSheet::MaxObservations + 1);
        QVERIFY_THROWS_EXCEPTION(ETooManyRows, columns.Applied(SampleData()));
    }
};

QTEST_APPLESS_MAIN(TestTwoColumns)
#include "tst_twocolumns.moc"
