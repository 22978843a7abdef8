#include "WindowTestMain.h"

#include "analysis/TextToReal.h"
#include "app/grid/TStringGrid.h"
#include "app/history/WindowHistory.h"
#include "app/platform/MessageBox.h"
#include "sheets/SampleData.h"

#include <QAction>
#include <QLineEdit>
#include <QWidget>

#include <memory>

namespace {

class NoMessages : public MessageBox
{
public:
    void ShowMessage(QByteArrayView) override { QFAIL("no message box expected"); }
};

// Data whose X sheet holds `rows` copies of a text of `length` bytes, all of
// the digit `tag`, and whose X name is the tag.
//   tag 3, 2 rows of length 4 → X "3333" "3333", name "3"
SampleData taggedData(char tag, int rows, int length)
{
    SampleData data;
    data.sheetX.SetRowCount(rows + 1);
    const QByteArray text(length, tag);
    for (int row = 1; row <= rows; ++row)
        data.sheetX.SetValue(row, text);
    data.nameX = QByteArray(1, tag);
    return data;
}

// A window's history over sheets and name boxes of its own, with a bound of
// the test's choosing; members go in reverse, the history first.
struct BoundedHistory
{
    explicit BoundedHistory(size_t bound)
        : history(window, WindowParts{document, gridX, gridY, nameBoxX, nameBoxY}, bound)
    {
    }

    // The X sheet's first value and the X name shown, "" for the start-up
    // data.
    QByteArray shownTag() const { return data.sheetX.Cells(1, 1).left(1); }

    SampleDocument document;
    SampleData &data = document.data();
    NoMessages messages;
    QWidget window;
    NumberTest isNumber = [](QByteArrayView text) { return IsNumberText(text, '.'); };
    TStringGrid gridX{document.model(SampleDocument::Side::X), messages, isNumber, nullptr};
    TStringGrid gridY{document.model(SampleDocument::Side::Y), messages, isNumber, nullptr};
    QLineEdit nameBoxX;
    QLineEdit nameBoxY;
    WindowHistory history;
};

} // namespace

// The history's bound on the memory its steps hold: the oldest steps go
// first, the newest stays however large, and what is kept still undoes.
class TstHistoryBound : public QObject
{
    Q_OBJECT

private slots:
    void theDefaultBoundIsAnEighthOfMemoryAtMost256MiB_data()
    {
        QTest::addColumn<qulonglong>("physical");
        QTest::addColumn<qulonglong>("bound");
        const qulonglong MiB = 1 << 20;
        QTest::newRow("16 GiB") << 16384 * MiB << 256 * MiB;
        QTest::newRow("2 GiB") << 2048 * MiB << 256 * MiB;
        QTest::newRow("1 GiB") << 1024 * MiB << 128 * MiB;
        QTest::newRow("unknown") << qulonglong(0) << 256 * MiB;
    }

    void theDefaultBoundIsAnEighthOfMemoryAtMost256MiB()
    {
        QFETCH(qulonglong, physical);
        QFETCH(qulonglong, bound);
        QCOMPARE(qulonglong(WindowHistory::DefaultByteBound(physical)), bound);
    }

    void olderStepsGoFirst_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<qulonglong>("bound");
        QTest::addColumn<int>("kept");
        // Each load's step keeps the 10^4 rows the load replaced: 16 bytes a
        // row for short texts, the text's own bytes besides for a long one.
        QTest::newRow("short texts, 3 of 160 kB fit") << 1 << qulonglong(500'000) << 3;
        QTest::newRow("long texts, 2 of 1.16 MB fit") << 100 << qulonglong(2'500'000) << 2;
    }

    void olderStepsGoFirst()
    {
        QFETCH(int, length);
        QFETCH(qulonglong, bound);
        QFETCH(int, kept);
        BoundedHistory h(bound);
        for (char tag = '1'; tag <= '5'; ++tag)
            h.history.Load(taggedData(tag, 10'000, length));
        QVERIFY(h.history.HeldBytes() <= bound);

        // The newest steps undo, one by one, back to the data the oldest
        // kept step replaced.
        for (int i = 1; i <= kept; ++i) {
            QVERIFY(h.history.undoAction()->isEnabled());
            h.history.Undo();
            QCOMPARE(h.shownTag(), QByteArray(1, char('5' - i)));
            QCOMPARE(h.data.nameX, QByteArray(1, char('5' - i)));
            QCOMPARE(h.nameBoxX.text(), QString(QChar('5' - i)));
        }
        QVERIFY(!h.history.undoAction()->isEnabled());
        for (int i = 0; i < kept; ++i)
            h.history.Redo();
        QCOMPARE(h.shownTag(), QByteArray("5"));
        QCOMPARE(h.data.sheetX.RowCount(), 10'001);
        QVERIFY(!h.history.redoAction()->isEnabled());
    }

    void aStepLargerThanTheBoundIsKeptAlone()
    {
        BoundedHistory h(100'000);
        h.history.Load(taggedData('1', 10'000, 1));
        h.history.Load(taggedData('2', 10'000, 1));
        // The second load keeps 160 kB, more than the bound, and still undoes.
        h.history.Undo();
        QCOMPARE(h.shownTag(), QByteArray("1"));
        QVERIFY(!h.history.undoAction()->isEnabled());
        h.history.Redo();
        QCOMPARE(h.shownTag(), QByteArray("2"));

        // A step after it, however small, leaves no room for it.
        h.gridX.setCurrentIndex(h.gridX.IndexOf(1));
        h.history.DeleteRow(h.gridX, nullptr);
        QCOMPARE(h.data.sheetX.RowCount(), 10'000);
        h.history.Undo();
        QCOMPARE(h.data.sheetX.RowCount(), 10'001);
        QCOMPARE(h.shownTag(), QByteArray("2"));
        QVERIFY(!h.history.undoAction()->isEnabled());
    }
};

WINDOW_TEST_MAIN(TstHistoryBound)
#include "tst_historybound.moc"
