/*
 * Checks a column of byte-string cells by comparing it with a plain list of the texts expected
 * after one change. A helper fills a column from a list, the operation runs, and a second helper
 * reads the cells back. The texts sit around the size at which a cell stops keeping its bytes in
 * place, since overwriting, shifting, copying and moving have to handle both kinds of storage. The
 * test functions share no column, so their order does not matter.
 */
#include "sheets/CellColumn.h"

#include <QByteArrayList>
#include <QTest>

#include <utility>

namespace {

// Texts on both sides of the 15-byte in-place limit.
const QByteArray Short("51.2345");
const QByteArray Exactly15("123456789012345");
// One byte more than fits, so a cell holding it adds 16 to heapBytes.
const QByteArray Bytes16("1234567890123456");
// The length 24 is given because the constructor would otherwise stop at the nul after ten bytes.
// Four repeats make 96 bytes, the number heapBytesCountsLongTexts adds up.
const QByteArray Long = QByteArray("long text \0 with a nul, ", 24).repeated(4);

CellColumn columnOf(const QByteArrayList &texts)
{
    CellColumn column;
    column.resize(static_cast<size_t>(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        column.set(static_cast<size_t>(i), texts[i]);
    return column;
}

QByteArrayList textsOf(const CellColumn &column)
{
    QByteArrayList texts;
    // toByteArray copies the bytes out of the view, so the list stays valid after the column
    // changes or is destroyed.
    for (size_t i = 0; i < column.size(); ++i)
        texts.append(column.at(i).toByteArray());
    return texts;
}

void addTextRows()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("short") << Short;
    QTest::newRow("exactly 15 bytes") << Exactly15;
    QTest::newRow("16 bytes") << Bytes16;
    QTest::newRow("long with a nul byte") << Long;
}

} // namespace

class TestCellColumn : public QObject
{
    Q_OBJECT

private slots:
    void setOverwrites_data();
    void setOverwrites();
    void insertShiftsDown_data();
    void insertShiftsDown();
    void eraseShiftsUp_data();
    void eraseShiftsUp();
    void textFromSameColumn_data();
    void textFromSameColumn();
    void resizeKeepsAndClears();
    void copyIsDeep_data();
    void copyIsDeep();
    void moveEmptiesSource_data();
    void moveEmptiesSource();
    void heapBytesCountsLongTexts();
    void replaceTakesTheCells_data();
    void replaceTakesTheCells();
};

void TestCellColumn::setOverwrites_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("short over short") << Short << QByteArray(" ");
    QTest::newRow("long over short") << Short << Long;
    QTest::newRow("short over long") << Long << Short;
    // Growing by one byte takes the cell from in-place storage to the heap; the next row goes the
    // other way.
    QTest::newRow("16 bytes over 15") << Exactly15 << Bytes16;
    QTest::newRow("15 bytes over 16") << Bytes16 << Exactly15;
    QTest::newRow("empty over long") << Long << QByteArray();
}

void TestCellColumn::setOverwrites()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    // The neighbours show whether a write to the middle cell spills over.
    CellColumn column = columnOf({"a", before, "c"});
    column.set(1, after);
    QCOMPARE(textsOf(column), QByteArrayList({"a", after, "c"}));
}

void TestCellColumn::insertShiftsDown_data()
{
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("top, short") << qsizetype(0) << Short;
    QTest::newRow("top, long") << qsizetype(0) << Long;
    QTest::newRow("middle, 15 bytes") << qsizetype(2) << Exactly15;
    QTest::newRow("middle, 16 bytes") << qsizetype(2) << Bytes16;
    // Index 4 equals the size of the four-cell column, so insert has to accept it as an append.
    QTest::newRow("bottom, empty") << qsizetype(4) << QByteArray();
}

void TestCellColumn::insertShiftsDown()
{
    QFETCH(qsizetype, index);
    QFETCH(QByteArray, text);
    const QByteArrayList start{Short, Long, Exactly15, Bytes16};
    CellColumn column = columnOf(start);
    column.insert(static_cast<size_t>(index), text);
    QByteArrayList expected = start;
    expected.insert(index, text);
    QCOMPARE(textsOf(column), expected);
}

void TestCellColumn::eraseShiftsUp_data()
{
    QTest::addColumn<qsizetype>("index");
    QTest::newRow("top, short") << qsizetype(0);
    QTest::newRow("long") << qsizetype(1);
    QTest::newRow("exactly 15 bytes") << qsizetype(2);
    QTest::newRow("bottom, 16 bytes") << qsizetype(3);
}

void TestCellColumn::eraseShiftsUp()
{
    QFETCH(qsizetype, index);
    const QByteArrayList start{Short, Long, Exactly15, Bytes16};
    CellColumn column = columnOf(start);
    // Erasing index 0 moves heap and in-place texts up by one; erasing index 3 moves nothing.
    column.erase(static_cast<size_t>(index));
    QByteArrayList expected = start;
    expected.removeAt(index);
    QCOMPARE(textsOf(column), expected);
}

// A cell's own view handed back: the text must be taken before the old one
// is freed or the cells move.
void TestCellColumn::textFromSameColumn_data()
{
    addTextRows();
}

void TestCellColumn::textFromSameColumn()
{
    QFETCH(QByteArray, text);
    CellColumn column = columnOf({text, "b"});
    column.set(0, column.at(0));
    column.set(1, column.at(0));
    // By now both cells hold text. The cell being viewed itself shifts from index 1 to 2 during
    // this call.
    column.insert(0, column.at(1));
    QCOMPARE(textsOf(column), QByteArrayList({text, text, text}));
}

void TestCellColumn::resizeKeepsAndClears()
{
    CellColumn column = columnOf({Short, Long, Bytes16});
    column.resize(1);
    QCOMPARE(textsOf(column), QByteArrayList({Short}));
    // Growing again must give empty cells; the texts cut off by resize(1) may not come back.
    column.resize(3);
    QCOMPARE(textsOf(column), QByteArrayList({Short, "", ""}));
}

void TestCellColumn::copyIsDeep_data()
{
    addTextRows();
}

void TestCellColumn::copyIsDeep()
{
    QFETCH(QByteArray, text);
    CellColumn copy;
    CellColumn assigned = columnOf({Long});
    {
        CellColumn original = columnOf({"a", text});
        // The copy constructor makes a temporary, which is then moved in. The next line is a copy
        // assignment over a column that already holds a long text.
        copy = CellColumn(original);
        assigned = original;
        // This change, and the end of the original at the closing brace, would show in the copies
        // if they shared its heap bytes.
        original.set(1, "changed");
    }
    QCOMPARE(textsOf(copy), QByteArrayList({"a", text}));
    QCOMPARE(textsOf(assigned), QByteArrayList({"a", text}));
    // Self-assignment: freeing the old cells before reading the source would lose the texts here.
    assigned = std::as_const(assigned);
    QCOMPARE(textsOf(assigned), QByteArrayList({"a", text}));
}

void TestCellColumn::moveEmptiesSource_data()
{
    addTextRows();
}

void TestCellColumn::moveEmptiesSource()
{
    QFETCH(QByteArray, text);
    CellColumn source = columnOf({text, Long});
    CellColumn moved(std::move(source));
    // Reading the source after the move is intended: a moved-from column has to be empty, not
    // merely destructible.
    QCOMPARE(source.size(), size_t(0));
    CellColumn target = columnOf({Bytes16});
    target = std::move(moved);
    QCOMPARE(moved.size(), size_t(0));
    QCOMPARE(textsOf(target), QByteArrayList({text, Long}));
}

void TestCellColumn::heapBytesCountsLongTexts()
{
    CellColumn column = columnOf({Short, Exactly15, Bytes16, Long});
    // The 7 and 15 byte texts count nothing, so the sum is 16 + 96 = 112.
    QCOMPARE(column.heapBytes(), size_t(16 + 96));
    // Erasing the 16-byte cell leaves 96, and putting 16 bytes over the 7-byte text brings the
    // total back to 112.
    column.erase(2);
    column.set(0, Bytes16);
    QCOMPARE(column.heapBytes(), size_t(16 + 96));
    column.resize(2);
    QCOMPARE(column.heapBytes(), size_t(16));
}

void TestCellColumn::replaceTakesTheCells_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArrayList>("after");
    QTest::newRow("inside") << 0 << QByteArrayList{Long, Bytes16, Exactly15};
    // Two cells laid over three from index 2: one is overwritten and one added, so the size goes
    // from 3 to 4. Index 3 in the next row adds both.
    QTest::newRow("growing it") << 2 << QByteArrayList{Short, Long, Long, Bytes16};
    QTest::newRow("after the end") << 3 << QByteArrayList{Short, Long, Exactly15, Long, Bytes16};
}

void TestCellColumn::replaceTakesTheCells()
{
    QFETCH(int, index);
    QFETCH(QByteArrayList, after);
    CellColumn column = columnOf({Short, Long, Exactly15});
    CellColumn from = columnOf({Long, Bytes16});
    column.reserve(8);
    column.replace(static_cast<size_t>(index), std::move(from));
    QCOMPARE(from.size(), size_t(0));
    QCOMPARE(textsOf(column), after);
}

QTEST_APPLESS_MAIN(TestCellColumn)
#include "tst_cellcolumn.moc"
