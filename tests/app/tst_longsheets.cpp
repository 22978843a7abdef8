#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/grid/SheetContextMenu.h"
#include "app/grid/SheetScrollBar.h"
#include "app/grid/SheetTableModel.h"
#include "app/window/TForm1.h"
#include "sheets/SampleSheet.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

// A sheet of millions of rows: the view holds a window of them, the scroll
// bar stands for the whole sheet, and every way to the rows reaches them all.
class TstLongSheets : public WindowTestCase
{
    Q_OBJECT

    static constexpr int Rows = 3'000'000;
    // An invalid value far below the window the load shows.
    static constexpr int InvalidRow = 2'500'000;

    TStringGrid &grid() { return *form->StringGridX; }
    QScrollBar &sheetBar() { return *grid().findChild<SheetScrollBar *>(); }

    // The label of the view's row at the top or the bottom of what it shows.
    QString shownLabel(bool bottom)
    {
        QHeaderView &labels = *grid().verticalHeader();
        const int section = labels.logicalIndexAt(bottom ? labels.height() - 1 : 0);
        return grid().model()->headerData(section, Qt::Vertical).toString();
    }
    QString boxLabel() { return typingBox()->accessibleName().section(u' ', -1); }
    // The typing box shows the current cell, named by its row.
    void verifyBoxOnCurrentCell()
    {
        const int row = currentRow();
        QCOMPARE(typingBox()->text(), FromCp932(form->data().sheetX.Value(row)));
        QCOMPARE(boxLabel(), QString::number(row) + QStringLiteral("番目"));
        QCOMPARE(grid().sheetModel().sheetRow(grid().currentIndex()), row);
    }
    int currentRow() { return form->data().sheetX.CurrentCell().row; }

private slots:
    void init()
    {
        openWindow();
        QVERIFY(activated(*form));
        // Row i holds i; one row holds a text 計算 refuses.
        QByteArray file = "X\r\n" + QByteArray::number(Rows) + "\r\n";
        file.reserve(Rows * 9);
        for (int row = 1; row <= Rows; ++row)
            file += (row == InvalidRow ? QByteArray("abc") : QByteArray::number(row)) + "\r\n";
        file += "Y\r\n1\r\n1\r\n";
        QVERIFY(WriteFileBytes(path("long.dat"), file));
        platform->answerFileDialog(path("long.dat"));
        form->LoadButton->click();
        QVERIFY(platform->errors.isEmpty());
        QCOMPARE(form->data().sheetX.RowCount(), Rows + 1);
        // The view lays itself out, and its bar, as the events come.
        QTRY_COMPARE(sheetBar().maximum() + sheetBar().pageStep(), Rows);
        QTRY_VERIFY(sheetBar().isVisible());
    }

    void cleanup() { closeWindow(); }

    // The header holds the window's rows, not the sheet's; the bar the sheet's.
    void theViewHoldsABoundedWindow()
    {
        QCOMPARE(grid().verticalHeader()->count(), SheetTableModel::WindowRows);
        QVERIFY(sheetBar().isVisible());
        // Over the view's own bar, once the view has laid it out.
        QScrollBar &own = *grid().verticalScrollBar();
        QTRY_COMPARE(sheetBar().geometry(), own.geometry());
        QCOMPARE(sheetBar().parentWidget(), own.parentWidget());
        QVERIFY(own.height() > 100);
        QCOMPARE(own.parentWidget()->childAt(own.geometry().center()), &sheetBar());
        QCOMPARE(shownLabel(false), QStringLiteral("1番目"));
        // A sheet the window holds whole has the view's bar.
        QVERIFY(!form->StringGridY->findChild<SheetScrollBar *>()->isVisible());
        QCOMPARE(form->StringGridY->verticalHeader()->count(), 1);
    }

    // The bar to its end, then back to a row in the middle; the current cell
    // comes along where the window could not hold it.
    void theScrollBarReachesEveryRow()
    {
        grid().setFocus();
        sheetBar().setValue(sheetBar().maximum());
        QCOMPARE(shownLabel(true), QStringLiteral("3000000番目"));
        QCOMPARE(sheetBar().value(), sheetBar().maximum());
        QCOMPARE(typingBox()->text(), QString::number(currentRow()));
        QCOMPARE(boxLabel(), QString::number(currentRow()) + QStringLiteral("番目"));
        QVERIFY(currentRow() > Rows - sheetBar().pageStep());

        sheetBar().setValue(1'234'566);
        QCOMPARE(shownLabel(false), QStringLiteral("1234567番目"));
        QCOMPARE(sheetBar().value(), 1'234'566);
        // The current cell left behind comes to the nearest row shown.
        QCOMPARE(currentRow(), 1'234'566 + sheetBar().pageStep());
        QCOMPARE(typingBox()->text(), QString::number(currentRow()));
        // The keys go on past the window's ends.
        const SheetTableModel &model = grid().sheetModel();
        const int lastHeld = model.windowStart() + model.rowCount() - 1;
        grid().GoToRow(lastHeld);
        key(Qt::Key_Down);
        QCOMPARE(currentRow(), lastHeld + 1);
        QCOMPARE(typingBox()->text(), QString::number(lastHeld + 1));
        const int firstHeld = model.windowStart();
        grid().GoToRow(firstHeld);
        key(Qt::Key_Up);
        QCOMPARE(currentRow(), firstHeld - 1);
        QCOMPARE(boxLabel(), QString::number(firstHeld - 1) + QStringLiteral("番目"));
        key(Qt::Key_PageDown);
        QVERIFY(currentRow() > firstHeld);
        key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(currentRow(), Rows);
        QCOMPARE(shownLabel(true), QStringLiteral("3000000番目"));
    }

    // A current cell the bar brought along stays in sight as the bar goes
    // on (a drag), so 削除 takes the row the user sees as current; one the
    // user put in place stays there while the bar moves within the window.
    void aCurrentCellBroughtAlongStaysInSight()
    {
        grid().setFocus();
        sheetBar().setValue(100);
        QCOMPARE(currentRow(), 1);
        sheetBar().setValue(2'000'000);
        QVERIFY(currentRow() > 2'000'000);
        // On, within the window the bar moved to.
        const int top = 2'050'000;
        sheetBar().setValue(top);
        QCOMPARE(shownLabel(false), QStringLiteral("2050001番目"));
        const int row = currentRow();
        QVERIFY2(row > top && row <= top + sheetBar().pageStep(), qPrintable(QString::number(row)));
        verifyBoxOnCurrentCell();
        form->DelXButton->click();
        QCOMPARE(form->data().sheetX.Value(row), QByteArray::number(row + 1));
        QCOMPARE(form->data().sheetX.Value(row - 1), QByteArray::number(row - 1));
        undo();
        // Put by the user, the cell stays as the bar moves within the window.
        grid().GoToRow(top + 3);
        sheetBar().setValue(top + 40);
        QCOMPARE(currentRow(), top + 3);
    }

    // A far move takes the typing box with the current cell, whatever else
    // of the window the view held (on a real display, the cell under the
    // mouse): Escape still gives back the text the box opened with.
    void escapeGivesBackTheOpenedTextAfterFarMoves()
    {
        grid().setFocus();
        key(Qt::Key_End, Qt::ControlModifier);
        const QPersistentModelIndex hovered =
            grid().model()->index(grid().model()->rowCount() - 3, 0);
        key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(currentRow(), 1);
        QTest::keyClicks(typingBox(), QStringLiteral("3"));
        QCOMPARE(form->data().sheetX.Value(1), QByteArray("3"));
        key(Qt::Key_Escape);
        QCOMPARE(form->data().sheetX.Value(1), QByteArray("1"));
        QCOMPARE(typingBox()->text(), QStringLiteral("1"));
        QCOMPARE(grid().indexWidget(grid().currentIndex()), typingBox());
    }

    // Undoing a text typed far from where the user went since: the window
    // moves back to its row, and the view with it.
    void anUndoFarAwayShowsItsRow()
    {
        constexpr int Row = 2'000'000;
        grid().setFocus();
        grid().GoToRow(Row);
        QTest::keyClicks(typingBox(), QStringLiteral("9"));
        grid().GoToRow(1);
        QCOMPARE(form->data().sheetX.Value(Row), QByteArray("9"));
        undo();
        QCOMPARE(form->data().sheetX.Value(Row), QByteArray::number(Row));
        QCOMPARE(currentRow(), Row);
        QTRY_VERIFY(
            grid().viewport()->rect().contains(grid().visualRect(grid().currentIndex()).center()));
        verifyBoxOnCurrentCell();
    }

    // Rows added below a window the view rests at the end of: the view
    // scrolls on to them as it would on a short sheet (the wheel moves the
    // view's own bar).
    void rowsAddedBelowTheWindowAreScrolledTo()
    {
        grid().GoToRow(Rows);
        form->AddXButton->click();
        QCOMPARE(form->data().sheetX.RowCount(), Rows + 2);
        QScrollBar &own = *grid().verticalScrollBar();
        QTRY_VERIFY(own.value() < own.maximum());
        for (int step = 0; step < 10; ++step)
            own.triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(shownLabel(true), QStringLiteral("3000001番目"));
    }

    // Undoing a block pasted over both sheets brings back a long sheet, or
    // one only longer than the view, with its current cell in sight.
    void aBlockPasteUndoneShowsTheCurrentCell_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("longer than the window") << Rows;
        QTest::newRow("longer than the view") << 1000;
    }
    void aBlockPasteUndoneShowsTheCurrentCell()
    {
        QFETCH(int, rows);
        if (rows != Rows) {
            SampleSheet sheet(Cp932("   X  ="));
            sheet.SetRowCount(rows + 1);
            grid().sheetModel().SwapSheet(sheet);
        }
        grid().GoToRow(rows);
        grid().PasteText(QStringLiteral("1\t2\n3\t4\n"));
        QCOMPARE(form->data().sheetX.RowCount(), 3);
        undo();
        QCOMPARE(form->data().sheetX.RowCount(), rows + 1);
        QCOMPARE(currentRow(), rows);
        QTRY_VERIFY(
            grid().viewport()->rect().contains(grid().visualRect(grid().currentIndex()).center()));
    }

    // Typed into the last row, Return adds a row below it, as on a short
    // sheet.
    void returnOnTheLastRowAddsARow()
    {
        grid().GoToRow(Rows);
        QCOMPARE(boxLabel(), QStringLiteral("3000000番目"));
        type("7");
        QCOMPARE(form->data().sheetX.Value(Rows), QByteArray("7"));
        key(Qt::Key_Return);
        QCOMPARE(form->data().sheetX.RowCount(), Rows + 2);
        QCOMPARE(currentRow(), Rows + 1);
        QCOMPARE(boxLabel(), QStringLiteral("3000001番目"));
        QCOMPARE(shownLabel(true), QStringLiteral("3000001番目"));
        type("8");
        key(Qt::Key_Return);
        QCOMPARE(form->data().sheetX.Value(Rows), QByteArray("7"));
        QCOMPARE(form->data().sheetX.Value(Rows + 1), QByteArray("8"));
        QCOMPARE(form->data().sheetX.RowCount(), Rows + 3);
        QCOMPARE(sheetBar().maximum() + sheetBar().pageStep(), Rows + 2);
        // The empty row goes first; the undo takes back the row that took 8.
        undo();
        QCOMPARE(form->data().sheetX.RowCount(), Rows + 1);
        QCOMPARE(form->data().sheetX.Value(Rows), QByteArray("7"));
        QCOMPARE(shownLabel(true), QStringLiteral("3000000番目"));
    }

    // F8 finds the invalid value far below the window and opens it, and an
    // undo puts the current cell back where the change was.
    void theNextInvalidValueIsReachedFarDown()
    {
        grid().GoToRow(1);
        key(Qt::Key_F8);
        QCOMPARE(currentRow(), InvalidRow);
        QCOMPARE(typingBox()->text(), QStringLiteral("abc"));
        QCOMPARE(boxLabel(), QStringLiteral("2500000番目"));
        QCOMPARE(grid().model()->data(grid().currentIndex(), Qt::BackgroundRole),
                 QVariant(SheetTableModel::InvalidTint()));
        type("5");
        grid().GoToRow(1);
        QCOMPARE(form->data().sheetX.Value(InvalidRow), QByteArray("5"));
        undo();
        QCOMPARE(form->data().sheetX.Value(InvalidRow), QByteArray("abc"));
        QCOMPARE(currentRow(), InvalidRow);
        QCOMPARE(typingBox()->text(), QStringLiteral("abc"));
    }

    // A column pasted at a row far down fills it and the rows below, and
    // adds rows at the end.
    void aPasteAtAFarRowFillsIt()
    {
        grid().GoToRow(Rows - 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("5\n6\n7\n"));
        press(Qt::CTRL | Qt::Key_V);
        const SampleSheet &sheet = form->data().sheetX;
        QCOMPARE(sheet.RowCount(), Rows + 2);
        QCOMPARE(sheet.Value(Rows - 2), QByteArray::number(Rows - 2));
        QCOMPARE(sheet.Value(Rows - 1), QByteArray("5"));
        QCOMPARE(sheet.Value(Rows + 1), QByteArray("7"));
        QCOMPARE(typingBox()->text(), QStringLiteral("5"));
        QCOMPARE(boxLabel(), QStringLiteral("2999999番目"));
        QGuiApplication::clipboard()->clear();
    }

    // Undoing the load and doing it again brings the sheet back with its
    // current cell far down, in sight.
    void aLoadDoneAgainShowsItsCurrentCell()
    {
        grid().GoToRow(InvalidRow);
        focusButton(form->CalcButton);
        undo();
        QCOMPARE(form->data().sheetX.RowCount(), 2);
        redo();
        QCOMPARE(currentRow(), InvalidRow);
        QTRY_VERIFY(
            grid().viewport()->rect().contains(grid().visualRect(grid().currentIndex()).center()));
        // The bar says where: the current row among those shown.
        QVERIFY(sheetBar().value() <= InvalidRow - 1);
        QVERIFY(InvalidRow - 1 < sheetBar().value() + sheetBar().pageStep());
    }

    // One row more than the window holds, then one fewer: the bar comes and
    // goes, the labels and the current cell stay right.
    void aSheetCrossingTheWindowsSize()
    {
        constexpr int Held = SheetTableModel::WindowRows;
        SampleSheet sheet(Cp932("   X  ="));
        sheet.SetRowCount(Held + 2);
        for (int row = Held - 2; row <= Held + 1; ++row)
            sheet.SetValue(row, QByteArray::number(row));
        grid().sheetModel().SwapSheet(sheet);
        grid().GoToRow(Held + 1);
        QTRY_VERIFY(sheetBar().isVisible());
        QCOMPARE(shownLabel(true), QStringLiteral("131073番目"));
        verifyBoxOnCurrentCell();
        form->DelXButton->click();
        QCOMPARE(form->data().sheetX.RowCount(), Held + 1);
        QCOMPARE(grid().verticalHeader()->count(), Held);
        QCOMPARE(grid().model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("1番目"));
        QTRY_VERIFY(!sheetBar().isVisible());
        QCOMPARE(currentRow(), Held);
        verifyBoxOnCurrentCell();
        key(Qt::Key_Up);
        QCOMPARE(currentRow(), Held - 1);
        verifyBoxOnCurrentCell();
        undo();
        QCOMPARE(form->data().sheetX.RowCount(), Held + 2);
        QTRY_VERIFY(sheetBar().isVisible());
        QCOMPARE(sheetBar().maximum() + sheetBar().pageStep(), Held + 1);
        verifyBoxOnCurrentCell();
    }

    // Far down a long sheet its labels are whole, as their numbers alone
    // where "N番目" does not fit, and the widest value of the bench data
    // still fits the value column; at its top, and on a sheet the window
    // holds, the columns are as they always were. Y's font is proportional,
    // X's fixed.
    void theLabelsOfALongSheetAreWhole_data()
    {
        QTest::addColumn<bool>("inY");
        QTest::newRow("X") << false;
        QTest::newRow("Y") << true;
    }

    void theLabelsOfALongSheetAreWhole()
    {
        QFETCH(bool, inY);
        TStringGrid &sheet = inY ? *form->StringGridY : grid();
        SheetTableModel &model = sheet.sheetModel();
        if (inY) {
            SampleSheet longY(Cp932("   Y  ="));
            longY.SetRowCount(Rows + 1);
            model.SwapSheet(longY);
        }
        QHeaderView &labels = *sheet.verticalHeader();
        const int labelMargin = labels.style()->pixelMetric(QStyle::PM_HeaderMargin);
        const int valueMargin = sheet.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
        const auto lowestRow = [&] {
            return model.sheetRow(sheet.indexAt(QPoint(0, sheet.viewport()->height() - 1)));
        };
        const auto labelWhole = [&](int row) {
            return labels.fontMetrics().horizontalAdvance(QString::number(row)) + 2 * labelMargin <=
                   labels.width();
        };
        const auto valuesWhole = [&] {
            return sheet.fontMetrics().horizontalAdvance(QStringLiteral("59.9999")) +
                       2 * valueMargin <=
                   sheet.viewport()->width();
        };
        const auto keepsItsSum = [&] { return labels.width() + sheet.columnWidth(0) == 64 + 105; };
        QCOMPARE(sheet.ColWidth(0), 64);
        QCOMPARE(sheet.ColWidth(1), 105);

        // Ctrl+End, then Ctrl+Home: the first row, with the columns of the top.
        sheet.setFocus();
        key(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(model.sheet().CurrentCell().row, Rows);
        key(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(model.sheet().CurrentCell().row, 1);
        QTRY_COMPARE(sheet.ColWidth(0), 64);
        for (const int row : {Rows, 1'234'567, 99'999}) {
            sheet.GoToRow(row);
            QTRY_VERIFY(labelWhole(lowestRow()));
            QTRY_VERIFY2(valuesWhole(), qPrintable(QString::number(row)));
            QVERIFY(keepsItsSum());
        }
        // Whole as the model has it, for those who read it.
        sheet.GoToRow(Rows);
        const QModelIndex last = model.indexOfRow(Rows);
        QCOMPARE(model.headerData(last.row(), Qt::Vertical, Qt::DisplayRole).toString(),
                 QStringLiteral("3000000番目"));
        sheet.GoToRow(1);
        QTRY_COMPARE(sheet.ColWidth(0), 64);
        QTRY_COMPARE(sheet.ColWidth(1), 105);

        constexpr int Held = SheetTableModel::WindowRows;
        SampleSheet crossing(Cp932("   X  ="));
        crossing.SetRowCount(Held + 2);
        model.SwapSheet(crossing);
        sheet.GoToRow(Held + 1);
        QTRY_VERIFY(labelWhole(Held + 1));
        QTRY_VERIFY(valuesWhole());
        (inY ? form->DelYButton : form->DelXButton)->click();
        QCOMPARE(model.sheet().RowCount(), Held + 1);
        QTRY_COMPARE(sheet.ColWidth(0), 64);
        QTRY_COMPARE(sheet.ColWidth(1), 105);
        undo();
        QCOMPARE(model.sheet().RowCount(), Held + 2);
        QTRY_VERIFY(labelWhole(lowestRow()));
        QVERIFY(keepsItsSum());
    }

    // 追加 and 削除 at a row far down, each undone, as on a short sheet.
    void theRowButtonsWorkFarDown()
    {
        constexpr int Row = 2'000'000;
        grid().GoToRow(Row);
        form->AddXButton->click();
        const SampleSheet &sheet = form->data().sheetX;
        QCOMPARE(sheet.RowCount(), Rows + 2);
        QCOMPARE(sheet.Value(Row), QByteArray::number(Row));
        QCOMPARE(sheet.Value(Row + 1), SampleSheet::InsertedValue.toByteArray());
        QCOMPARE(sheet.Value(Row + 2), QByteArray::number(Row + 1));
        // The bar counts the row, which the window's count does not show.
        QCOMPARE(sheetBar().maximum() + sheetBar().pageStep(), Rows + 1);
        grid().GoToRow(Row);
        form->DelXButton->click();
        QCOMPARE(sheet.RowCount(), Rows + 1);
        QCOMPARE(sheet.Value(Row), SampleSheet::InsertedValue.toByteArray());
        QCOMPARE(sheet.Value(Row - 1), QByteArray::number(Row - 1));
        grid().setFocus();
        verifyBoxOnCurrentCell();
        undo();
        undo();
        QCOMPARE(sheet.RowCount(), Rows + 1);
        QCOMPARE(sheet.Value(Row), QByteArray::number(Row));
        QCOMPARE(sheet.Value(Row + 1), QByteArray::number(Row + 1));
        verifyBoxOnCurrentCell();
    }

    // 置き換えて貼り付け from a row far down leaves a sheet the window holds
    // whole, and its undo the long sheet again, the bar back.
    void aReplacingPasteShortensTheSheetAndUndoes()
    {
        grid().GoToRow(InvalidRow);
        QGuiApplication::clipboard()->setText(QStringLiteral("5\n6\n"));
        SheetContextMenu(grid(), nullptr).replacingPasteAction()->trigger();
        QCOMPARE(SheetValues(form->data().sheetX), (QByteArrayList{"5", "6"}));
        QCOMPARE(grid().verticalHeader()->count(), 2);
        QCOMPARE(shownLabel(false), QStringLiteral("1番目"));
        QVERIFY(!sheetBar().isVisible());
        grid().setFocus();
        verifyBoxOnCurrentCell();
        undo();
        QCOMPARE(form->data().sheetX.RowCount(), Rows + 1);
        QCOMPARE(form->data().sheetX.Value(InvalidRow), QByteArray("abc"));
        QCOMPARE(grid().verticalHeader()->count(), SheetTableModel::WindowRows);
        QTRY_VERIFY(sheetBar().isVisible());
        QTRY_COMPARE(sheetBar().maximum() + sheetBar().pageStep(), Rows);
        verifyBoxOnCurrentCell();
        QGuiApplication::clipboard()->clear();
    }
};

WINDOW_TEST_MAIN(TstLongSheets)
#include "tst_longsheets.moc"
