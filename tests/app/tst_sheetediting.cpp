/*
 * Works the two sheets with keys, mouse, clipboard and menus and checks the data, the grid and the
 * typing box after each step. Small helpers bring a test to its starting point: a cell of X
 * entered, a sheet with no room left, or a file loaded from exact bytes. Many tests turn on the
 * empty row that Return adds below the last value: it is provisional, and either takes a value or
 * goes again when it is left. The later tests look at scrolling, the frame of the current cell,
 * and the names and focus changes a screen reader is told of.
 */
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/grid/CellEditorDelegate.h"
#include "app/grid/SheetContextMenu.h"
#include "app/grid/SheetTableModel.h"
#include "app/platform/TFileDialog.h"
#include "app/window/TForm1.h"
#include "sheets/SampleSheet.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QAccessible>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPen>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// The widgets that took the focus, in order.
class FocusInRecorder : public QObject
{
public:
    // The pointers are kept for comparison and are not owned.
    QList<QObject *> focused;

protected:
    // Installed on the application, the filter sees the events of other objects too. Windows also
    // receive FocusIn, so what is not a widget is left out, and returning false lets each event go
    // on to its receiver.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            focused.append(watched);
        return false;
    }
};

} // namespace

// The sheets as a data-entry grid: fixed labels and header, the current cell
// shown, paste, copy, the keys of the typing box and what a screen reader
// hears.
class TstSheetEditing : public WindowTestCase
{
    Q_OBJECT

    // Into the X sheet at sheet row `row`, the typing box open there.
    void enterX(int row)
    {
        // Rows are counted as in the sheet, with the header as row 0. Below a fixed header the
        // model's own rows start at the first value, so sheet row 4 is model row 3; IndexOf does
        // that conversion.
        form->StringGridX->setFocus();
        form->StringGridX->setCurrentIndex(form->StringGridX->IndexOf(row));
    }

    // Into the last row of an X sheet that has all the rows a sheet can hold.
    void enterFullX()
    {
        // Built directly and swapped in, as typing so many rows is out of the question.
        // MaxRowCount includes the header, so the last row is MaxRowCount − 1, and it is made
        // current before the swap.
        SampleSheet full(Cp932("   X  ="));
        full.SetRowCount(SampleSheet::MaxRowCount);
        full.SetCurrentCell(1, SampleSheet::MaxRowCount - 1);
        form->StringGridX->sheetModel().SwapSheet(full);
        form->StringGridX->setFocus();
    }

    void loadFile(const QByteArray &bytes)
    {
        // The bytes reach the sheet through the load button, which allows values that could not be
        // typed. The check for errors makes a refused file show up here and not as an odd result
        // later.
        QVERIFY(WriteFileBytes(path("in.dat"), bytes));
        platform->answerFileDialog(path("in.dat"));
        form->LoadButton->click();
        QVERIFY(platform->errors.isEmpty());
    }

    // How the row that Return added is left.
    enum class Leave { Up, ClickAbove, OtherSheet, Escape };

private slots:
    void init()
    {
        openWindow();
        // Keys and focus changes need an active window, so this is made sure of before each test.
        QVERIFY(activated(*form));
    }

    void cleanup() { closeWindow(); }

    void pasteFillsTheColumnAndAddsRows()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"a", "b"});
        enterX(2);
        // The three lines end in three ways, CR LF, LF and CR, and each must count as one line
        // end. The final CR closes the third line and does not start a fourth.
        QGuiApplication::clipboard()->setText(QStringLiteral("1.5\r\n2.5\n3.5\r"));
        key(Qt::Key_V, Qt::ControlModifier);
        // The paste starts at the current row 2: 1.5 takes the place of b, and two rows are added
        // for the rest.
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"a", "1.5", "2.5", "3.5"}));
        QCOMPARE(form->data().sheetX.Cells(0, 4), Cp932("4番目"));
        QCOMPARE(form->StringGridX->model()->headerData(3, Qt::Vertical).toString(),
                 QStringLiteral("4番目"));
        // The current row stays where the paste began, and the open typing box has to show the new
        // text of that cell, not the old one.
        QCOMPARE(form->data().sheetX.CurrentCell().row, 2);
        QCOMPARE(typingBox()->text(), QStringLiteral("1.5"));
        QVERIFY(platform->messages.isEmpty());
        // The untouched Y sheet is saved as one empty value, hence the count 1 and a blank line.
        QCOMPARE(savedFile(), Cp932("Ｘ変数") + "\r\n4\r\na\r\n1.5\r\n2.5\r\n3.5\r\n" +
                                  Cp932("Ｙ変数") + "\r\n1\r\n\r\n");

        // One step of the history, undone and redone wherever the focus is.
        form->AddYButton->setFocus();
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"a", "b"}));
        QCOMPARE(form->StringGridX->model()->rowCount(), 2);
        key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"a", "1.5", "2.5", "3.5"}));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"a", "b"}));
    }

    void typingThenPastingAreTwoSteps()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"a"});
        enterX(1);
        // The text of a cell just entered is selected, so typing replaces a with 7 and does not
        // add to it.
        type(QStringLiteral("7"));
        QGuiApplication::clipboard()->setText(QStringLiteral("1\n2\n"));
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"1", "2"}));
        form->AddYButton->setFocus();
        // Each undo takes back one step: the first turns the pasted 1 and 2 into the typed 7, the
        // second turns 7 into a.
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownValues(form->data().sheetX), QStringList{"7"});
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownValues(form->data().sheetX), QStringList{"a"});
    }

    void aBlockOfColumnsFillsBothSheets()
    {
        enterX(1);
        // The left column goes to X and the right one to Y. The third line is empty on the left,
        // and no empty row is added to X for it, while Y gets its 30.
        QGuiApplication::clipboard()->setText(QStringLiteral("1\t10\n2\t20\n\t30\n"));
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"1", "2"}));
        QCOMPARE(shownValues(form->data().sheetY), (QStringList{"10", "20", "30"}));
        QVERIFY(platform->messages.isEmpty());
    }

    void aTextOutsideCp932IsRefusedWhole()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"a"});
        enterX(1);
        // The character in the middle line has no CP932 code. The lines around it could be pasted
        // but are not, and the one message names the code point.
        QGuiApplication::clipboard()->setText(QStringLiteral("1\n\U0001F600\n2\n"));
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownValues(form->data().sheetX), QStringList{"a"});
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY(platform->messages[0].contains("U+1F600"));
    }

    void oneLineWithoutEndIsTypedIntoTheBox()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"12", "x"});
        enterX(1);
        // Setting the cursor also drops the selection. The paste then goes in after the 1 and
        // makes 1.52; with the text still selected it would have replaced 12.
        typingBox()->setCursorPosition(1);
        QGuiApplication::clipboard()->setText(QStringLiteral(".5"));
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"1.52", "x"}));
    }

    void pastingTooManyRowsChangesNothing()
    {
        // The last row of a full sheet, then two lines: one row too many.
        enterFullX();
        QGuiApplication::clipboard()->setText(QStringLiteral("1\n2\n"));
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(platform->errors.size(), 1);
        QVERIFY(platform->errors[0].startsWith(QStringLiteral("行数が多すぎます: ")));
        QCOMPARE(form->data().sheetX.RowCount(), SampleSheet::MaxRowCount);
        // There was room for the first of the two lines, but it is not written either: a paste
        // that does not fit is refused before it changes a cell.
        QCOMPARE(form->data().sheetX.Cells(1, SampleSheet::MaxRowCount - 1), QByteArray());
    }

    void aNameBoxKeepsTheFirstLineOfAPaste()
    {
        form->EditXLabel->setFocus();
        // The cursor stands after Ｘ, so 身長 lands between Ｘ and 変数. The second line is dropped, and
        // the cursor ends at 1 + 2 = 3.
        form->EditXLabel->setCursorPosition(1);
        QGuiApplication::clipboard()->setText(QStringLiteral("身長\r\n体重\n"));
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("Ｘ身長変数"));
        QCOMPARE(form->data().nameX, Cp932("Ｘ身長変数"));
        QCOMPARE(form->EditXLabel->cursorPosition(), 3);
        // Whatever way a line end or Ctrl-Z comes in, it does not stay.
        form->EditYLabel->setText(QStringLiteral("a\nb\x1A"));
        // The cut is made at the first line end, so b and the Ctrl-Z behind it go as well.
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("a"));
    }

    void aLongTextSurvivesTheTypingBox()
    {
        // Ten digits 10 000 times make 100 000 characters, more than the 32 767 a QLineEdit takes
        // by default. A box left at that limit would cut the value merely by being opened on it.
        const QByteArray longText = QByteArray("1234567890").repeated(10'000);
        const QByteArray file = "X\r\n2\r\n" + longText + "\r\n" + longText + "\r\nY\r\n1\r\n" +
                                Cp932("長い名前").repeated(20'000) + "\r\n";
        loadFile(file);
        enterX(1);
        QCOMPARE(typingBox()->text().size(), 100'000);
        enterX(2);
        // Moving on from row 1 and then out of the sheet closes both boxes without typing. The
        // saved file must equal the loaded one byte for byte, so just visiting a cell may not
        // change it.
        form->AddXButton->setFocus();
        QCOMPARE(savedFile(), file);
    }

    void returnConfirmsAndMovesDown()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"", "", ""});
        enterX(1);
        type(QStringLiteral("12.5"));
        key(Qt::Key_Return);
        type(QStringLiteral("13"));
        // The keypad's Enter is a key code of its own and has to confirm like Return.
        key(Qt::Key_Enter, Qt::KeypadModifier);
        type(QStringLiteral("11.8"));
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "13", "11.8"}));
        // On the last row Return opens a new row, so the next value is added.
        key(Qt::Key_Return);
        QCOMPARE(form->data().sheetX.CurrentCell().row, 4);
        QCOMPARE(typingBox()->text(), QString());
        type(QStringLiteral("9"));
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "13", "11.8", "9"}));
    }

    void aColumnTypedWithReturnIsCalculated_data()
    {
        QTest::addColumn<int>("confirm");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("clickCalc");
        QTest::newRow("Return, Tab to 計算") << int(Qt::Key_Return) << int(Qt::NoModifier) << false;
        QTest::newRow("Enter, Tab to 計算")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false;
        QTest::newRow("Return, click on 計算")
            << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    }

    // Value, Return, value: Return on the last row adds the next one, and the
    // row added last goes again, empty, before 計算 reads the sheet.
    void aColumnTypedWithReturnIsCalculated()
    {
        QFETCH(int, confirm);
        QFETCH(int, modifiers);
        QFETCH(bool, clickCalc);
        typeSheet(form->StringGridY, form->AddYButton, {"11", "12", "13"});
        enterX(1);
        for (const QString value : {"12.5", "13", "14"}) {
            type(value);
            key(confirm, Qt::KeyboardModifiers(modifiers));
        }
        // The header, three values and the empty row of the last Return make 5 rows, and that
        // empty row, number 4, is current.
        QCOMPARE(form->data().sheetX.RowCount(), 5);
        QCOMPARE(form->data().sheetX.CurrentCell().row, 4);
        QCOMPARE(form->StringGridX->model()->headerData(3, Qt::Vertical).toString(),
                 QStringLiteral("4番目"));
        QCOMPARE(typingBox()->text(), QString());

        platform->answerFileDialog(path("report.txt"));
        if (clickCalc) {
            QTest::mouseClick(form->CalcButton, Qt::LeftButton);
        } else {
            // Four Tabs lead from X's typing box to the button. The check after them pins the tab
            // order, so a widget put in between shows up here.
            for (int i = 0; i < 4; ++i)
                key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), form->CalcButton);
            key(Qt::Key_Space);
        }
        // The provisional row must be gone by now: read as a fourth value it would have spoilt the
        // calculation.
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "13", "14"}));
        QVERIFY(platform->messages.isEmpty());
        // Means 7/6 apart over a standard error of √19/6: t = 7/√19.
        QVERIFY(ReadFileBytes(path("report.txt")).endsWith(Cp932("t = 1.606    自由度 = 4\r\n")));
    }

    void returnOnAnEmptyLastRowStays_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("returns");
        QTest::addColumn<int>("rows");
        // The rows count the header. A fresh sheet has the header and one empty row, and Return on
        // that row adds none.
        QTest::newRow("fresh sheet") << QStringList{""} << 1 << 2;
        QTest::newRow("below a value") << QStringList{"a", ""} << 1 << 3;
        // The first Return goes from a to a new row, which makes three; the second finds that row
        // empty and adds nothing.
        QTest::newRow("the row Return added") << QStringList{"a"} << 2 << 3;
    }

    void returnOnAnEmptyLastRowStays()
    {
        QFETCH(QStringList, values);
        QFETCH(int, returns);
        QFETCH(int, rows);
        typeSheet(form->StringGridX, form->AddXButton, values);
        enterX(int(values.size()));
        for (int i = 0; i < returns; ++i)
            key(Qt::Key_Return);
        QCOMPARE(form->data().sheetX.RowCount(), rows);
        QCOMPARE(form->data().sheetX.CurrentCell().row, rows - 1);
        // Typing shows that the box is still open in the last row and that Return did not close
        // it.
        type(QStringLiteral("7"));
        QCOMPARE(form->data().sheetX.Cells(1, rows - 1), QByteArray("7"));
    }

    void anEmptyRowReturnAddedGoesWhenLeft_data()
    {
        // The enum is passed as int, since a column's type must be known to Qt's meta type system,
        // and is cast back in the test.
        QTest::addColumn<int>("leave");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("Up") << int(Leave::Up) << QStringList{"12.5"};
        QTest::newRow("click on the row above") << int(Leave::ClickAbove) << QStringList{"12.5"};
        QTest::newRow("click into the Y sheet") << int(Leave::OtherSheet) << QStringList{"12.5"};
        // Escape gives up the text, not the row: the row stays current, so it has not been left.
        QTest::newRow("Escape keeps it open") << int(Leave::Escape) << QStringList{"12.5", ""};
    }

    void anEmptyRowReturnAddedGoesWhenLeft()
    {
        QFETCH(int, leave);
        QFETCH(QStringList, values);
        enterX(1);
        type(QStringLiteral("12.5"));
        key(Qt::Key_Return);
        switch (Leave(leave)) {
        case Leave::Up:
            key(Qt::Key_Up);
            break;
        case Leave::ClickAbove: {
            // visualRect is in the viewport's coordinates, so the click goes to the viewport and
            // not to the grid around it.
            const QRect above = form->StringGridX->visualRect(form->StringGridX->IndexOf(1));
            QTest::mouseClick(form->StringGridX->viewport(), Qt::LeftButton, {}, above.center());
            break;
        }
        case Leave::OtherSheet:
            // Without a position the click lands in the middle of the viewport.
            QTest::mouseClick(form->StringGridY->viewport(), Qt::LeftButton);
            break;
        case Leave::Escape:
            key(Qt::Key_Escape);
            break;
        }
        QCOMPARE(shownValues(form->data().sheetX), values);
        QCOMPARE(form->StringGridX->model()->rowCount(), int(values.size()));
        // Taken away, the row leaves no step: undo gives back the first value.
        form->AddXButton->setFocus();
        key(Qt::Key_Z, Qt::ControlModifier);
        // One undo is enough to get from 12.5 to the empty value a fresh sheet starts with; a step
        // kept for the vanished row would need a second.
        QCOMPARE(shownValues(form->data().sheetX), QStringList{""});
    }

    void deletingTheRowReturnAddedDeletesOnlyIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("currentRow");
        // The buttons and the shortcut reach the row in different ways: a mouse click may move the
        // focus first, which by itself makes the row go. The deletion must not then take 13 as
        // well.
        QTest::newRow("click on 削除（X）") << "click" << QStringList{"12.5", "13"} << 2;
        QTest::newRow("Ctrl+Delete") << "Ctrl+Delete" << QStringList{"12.5", "13"} << 2;
        QTest::newRow("削除（X）'s own call") << "call" << QStringList{"12.5", "13"} << 2;
        // Left for the Y sheet first, the row was gone before 削除 and the
        // current row is 13's, which the deletion then takes.
        QTest::newRow("left first, then 削除（X）") << "leave, click" << QStringList{"12.5"} << 1;
    }

    // Rows 12.5, 13 and the empty row Return added, current: the deletion of
    // that row is its going, whatever takes it away first.
    void deletingTheRowReturnAddedDeletesOnlyIt()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, values);
        QFETCH(int, currentRow);
        enterX(1);
        type(QStringLiteral("12.5"));
        key(Qt::Key_Return);
        type(QStringLiteral("13"));
        key(Qt::Key_Return);
        QCOMPARE(form->data().sheetX.CurrentCell().row, 3);
        if (how == "click") {
            QTest::mouseClick(form->DelXButton, Qt::LeftButton);
        } else if (how == "Ctrl+Delete") {
            press(Qt::CTRL | Qt::Key_Delete);
        } else if (how == "call") {
            // click() runs the button without a mouse press, so the focus stays in the typing box
            // and the row is still there when the deletion starts.
            form->DelXButton->click();
        } else {
            QTest::mouseClick(form->StringGridY->viewport(), Qt::LeftButton);
            QTest::mouseClick(form->DelXButton, Qt::LeftButton);
        }
        QCOMPARE(shownValues(form->data().sheetX), values);
        // Current is the row of 13 after the provisional row has gone, and the row of 12.5 where
        // 13 was deleted too.
        QCOMPARE(form->data().sheetX.CurrentCell().row, currentRow);
        // The next deletion takes the value of the row now current.
        QTest::mouseClick(form->DelXButton, Qt::LeftButton);
        // From 12.5 and 13 the deletion takes 13. In the case that already stands at 12.5 alone,
        // the same expectation means that the one remaining value is kept.
        QCOMPARE(shownValues(form->data().sheetX), QStringList{"12.5"});
    }

    void anEmptyRowReturnAddedOutlivesAVisitToAnotherWindow()
    {
        enterX(1);
        type(QStringLiteral("12.5"));
        key(Qt::Key_Return);
        QWidget other;
        other.show();
        QVERIFY(activated(other));
        // Losing the window closes the typing box just as leaving the cell does, yet the row has
        // to stay: the header, 12.5 and the empty row make 3.
        QVERIFY(!form->StringGridX->TypingBox());
        QCOMPARE(form->data().sheetX.RowCount(), 3);
        // Back in the window, the next value goes into that row.
        QVERIFY(activated(*form));
        QCOMPARE(form->data().sheetX.CurrentCell().row, 2);
        type(QStringLiteral("13"));
        // Tab leaves the sheet for good, but the row now holds 13 and is no longer empty, so it
        // stays.
        key(Qt::Key_Tab);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "13"}));
    }

    void returnBuildsAColumnBelowAnOrdinaryHeader()
    {
        // A count of 0 leaves X with its header row alone. That row is then not fixed, so it can
        // be entered and Return can start the column from it.
        loadFile("X\r\n0\r\nY\r\n1\r\n1\r\n");
        enterX(0);
        QCOMPARE(typingBox()->text(), QStringLiteral("   X  ="));
        key(Qt::Key_Return);
        // With an unfixed header the header is model row 0, so the first value is model row 1, not
        // 0 as in the other tests.
        QCOMPARE(form->StringGridX->model()->headerData(1, Qt::Vertical).toString(),
                 QStringLiteral("1番目"));
        type(QStringLiteral("5"));
        key(Qt::Key_Return);
        type(QStringLiteral("6"));
        // This adds one more empty row, which the Tab below takes away again by leaving the sheet.
        key(Qt::Key_Return);
        key(Qt::Key_Tab);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"5", "6"}));
        QCOMPARE(form->data().sheetX.Cells(1, 0), Cp932("   X  ="));
        QCOMPARE(form->data().sheetX.FixedRows(), 0);
    }

    void returnOnAFullSheetIsRefusedAsByTheRowButton()
    {
        enterFullX();
        // The last row gets a value first, because on an empty last row Return would stay there
        // without asking for a new one.
        type(QStringLiteral("1"));
        key(Qt::Key_Return);
        QCOMPARE(platform->errors.size(), 1);
        QVERIFY(platform->errors[0].startsWith(QStringLiteral("行数が多すぎます: ")));
        form->AddXButton->click();
        // The button has to give the same message as the key. value(1) is empty if no second error
        // came, so the comparison then fails cleanly.
        QCOMPARE(platform->errors.value(1), platform->errors[0]);
        QCOMPARE(form->data().sheetX.RowCount(), SampleSheet::MaxRowCount);
        QCOMPARE(form->data().sheetX.Cells(1, SampleSheet::MaxRowCount - 1), QByteArray("1"));
    }

    void aColumnPastedIntoTheRowReturnAddedUndoesWithoutIt()
    {
        enterX(1);
        type(QStringLiteral("12.5"));
        key(Qt::Key_Return);
        // Two lines pasted into the provisional row: 1 fills it and 2 needs a further row.
        QGuiApplication::clipboard()->setText(QStringLiteral("1\n2\n"));
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "1", "2"}));
        QCOMPARE(form->data().sheetX.CurrentCell().row, 2);
        QCOMPARE(typingBox()->selectedText(), QStringLiteral("1"));
        // The first undo removes both pasted values together with the row Return had added; had
        // the paste kept that row, an empty one would be left below 12.5. The second undo takes
        // back the typed 12.5.
        undo();
        QCOMPARE(shownValues(form->data().sheetX), QStringList{"12.5"});
        undo();
        QCOMPARE(shownValues(form->data().sheetX), QStringList{""});
    }

    void downOnTheLastRowSelectsTheText()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"11.8"});
        enterX(1);
        // End drops the selection and puts the cursor behind the text. Down has no row to go to
        // but selects the text again, so 12.1 replaces 11.8; otherwise the cell would hold
        // 11.812.1.
        key(Qt::Key_End);
        key(Qt::Key_Down);
        type(QStringLiteral("12.1"));
        QCOMPARE(shownValues(form->data().sheetX), QStringList{"12.1"});
    }

    void escapeGivesBackTheOpeningText()
    {
        // Bytes that are not CP932 come back as they were, not as "?".
        loadFile("X\r\n2\r\nab\xFF\r\nc\r\nY\r\n1\r\n\r\n");
        enterX(1);
        type(QStringLiteral("99"));
        // What is typed reaches the sheet at once, before it is confirmed, so Escape has to write
        // the old bytes back.
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("99"));
        key(Qt::Key_Escape);
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("ab\xFF"));
        QVERIFY(typingBox());
        // An item view puts its editors on its viewport, so the grandparent tells which sheet the
        // box belongs to.
        QCOMPARE(typingBox()->parentWidget()->parentWidget(), form->StringGridX);
        // The text is selected whole, as on entering the cell, so the next key replaces it.
        QCOMPARE(typingBox()->selectedText(), typingBox()->text());
    }

    void ctrlCWithNothingSelectedCopiesTheCell()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"56.60"});
        enterX(1);
        // The text is selected when the cell is entered. Without this line the box's ordinary copy
        // would do, and the case of no selection would not be tested.
        typingBox()->deselect();
        QGuiApplication::clipboard()->clear();
        key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("56.60"));
    }

    void theContextMenuCopiesAndPastesTheColumn()
    {
        typeSheet(form->StringGridY, form->AddYButton, {"a", "", "1.5"});
        // Made without a typing box, as for a click on the grid itself.
        SheetContextMenu menu(*form->StringGridY, nullptr);
        QCOMPARE(menu.copyValuesAction()->text(), QStringLiteral("値をコピー"));
        QCOMPARE(menu.pasteAction()->text(), QStringLiteral("貼り付け"));
        menu.copyValuesAction()->trigger();
        // Each value is followed by a line end, the empty one and the last one included, so three
        // values make three lines.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("a\n\n1.5\n"));

        // What was copied pastes back as the same column.
        form->StringGridX->setCurrentIndex(form->StringGridX->IndexOf(1));
        // The temporary menu lives to the end of the statement, long enough for its action to run.
        SheetContextMenu(*form->StringGridX, nullptr).pasteAction()->trigger();
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"a", "", "1.5"}));

        // Over the typing box, its own paste fills the column too.
        enterX(3);
        // The box stands in row 3, so 7 replaces 1.5 and 8 gets a new row, while the first two
        // values stay.
        QGuiApplication::clipboard()->setText(QStringLiteral("7\n8\n"));
        SheetContextMenu boxMenu(*form->StringGridX, typingBox());
        // The box's own paste item is the one rerouted, not a second one.
        QVERIFY(boxMenu.pasteAction()->text().endsWith(QStringLiteral("\tCtrl+V")));
        QVERIFY(boxMenu.actions().contains(boxMenu.pasteAction()));
        QVERIFY(boxMenu.actions().indexOf(boxMenu.copyValuesAction()) >
                boxMenu.actions().indexOf(boxMenu.pasteAction()));
        // The sheet's own items end with CSV を読み込む…; the window's own follow.
        const QList<QAction *> items = boxMenu.actions();
        const qsizetype fileAt = items.indexOf(boxMenu.textFileAction());
        // The one added to the window's own items is the separator between the two groups.
        QCOMPARE(items.mid(fileAt + 1).size(), form->StringGridX->menuActions().size() + 1);
        QVERIFY(items.at(fileAt + 1)->isSeparator());
        boxMenu.pasteAction()->trigger();
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"a", "", "7", "8"}));
    }

    // The typing box's own menu, opened by the right button over the open
    // box, with "5" typed and selected: each item does its work, also when
    // the window loses the focus as the item is taken (a window manager that
    // keeps it elsewhere once the menu closes), which takes the box and the
    // items it owns away before the menu returns.
    void everyItemOfTheTypingBoxMenuWorks_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::addColumn<bool>("windowLeft");
        // Each item is tested twice, the second time with the window left while the menu is still
        // closing; the suffix keeps the row names apart.
        for (const bool left : {false, true}) {
            // newRow returns a reference, which a lambda without a declared return type would turn
            // into a copy. Returning the address lets << write into the row itself.
            const auto row = [left](const char *name) {
                return &QTest::newRow(
                    qPrintable(QString::fromUtf8(name) + (left ? ", window left" : "")));
            };
            *row("undo") << "Undo"
                         << "" << QStringList{""} << "" << left;
            *row("redo (nothing to redo)") << "Redo"
                                           << "" << QStringList{"5"} << "" << left;
            *row("cut") << "Cut"
                        << "" << QStringList{""} << "5" << left;
            *row("copy") << "Copy"
                         << "" << QStringList{"5"} << "5" << left;
            *row("paste") << "Paste"
                          << "7\n8\n"
                          << QStringList{"7", "8"} << "7\n8\n"
                          << left;
            *row("delete") << "Delete"
                           << "" << QStringList{""} << "" << left;
            *row("select all") << "Select All"
                               << "" << QStringList{"5"} << "" << left;
            *row("copy values") << "値をコピー"
                                << "" << QStringList{"5"} << "5\n"
                                << left;
        }
    }

    void everyItemOfTheTypingBoxMenuWorks()
    {
        QFETCH(QString, item);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, values);
        QFETCH(QString, clipboardAfter);
        QFETCH(bool, windowLeft);
        QGuiApplication::clipboard()->setText(clipboard);
        enterX(1);
        type(QStringLiteral("5"));
        typingBox()->selectAll();
        // Turns null by itself when the box is destroyed, which the timer below relies on to see
        // it go.
        const QPointer<QLineEdit> box = typingBox();

        bool taken = false;
        QWidget other;
        QTimer user;
        // The right click does not return until the menu has closed, so nothing after it could
        // choose an item. The timer runs inside the menu's own event loop and plays the user.
        connect(&user, &QTimer::timeout, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // The timer fires every 10 ms; until the menu is on the screen there is nothing to do.
            // Once it is, the timer stops, so the item is taken one time.
            if (menu == nullptr || !menu->isVisible())
                return;
            user.stop();
            for (QAction *action : menu->actions()) {
                // The mnemonic mark and the shortcut behind the tab are taken off before
                // comparing: "&Undo\tCtrl+Z" becomes "Undo".
                if (action->text().remove(u'&').section(u'\t', 0, 0) != item)
                    continue;
                taken = true;
                // Read before the click, since the click may end in the destruction of the action.
                const bool enabled = action->isEnabled();
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                // A click on a disabled item, such as Redo with nothing to redo, does not close
                // the menu. It is closed by hand, or the right click below would not return.
                if (!enabled)
                    menu->close();
                break;
            }
            if (!windowLeft)
                return;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            // A box given up with deleteLater would otherwise outlast the nested event loop. Sent
            // now, the deletion happens while the menu's call is still running, which is the
            // situation under test.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!box);
        });
        user.start(10);
        // The click is sent to the window and not to the box, so the point is given in the form's
        // coordinates and Qt finds the widget under it.
        const QPoint inBox = box->mapTo(form.get(), box->rect().center());
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, inBox);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        // Names the item when no menu entry matched, as the other comparisons could pass without
        // any click.
        QVERIFY2(taken, qPrintable(item));
        QVERIFY(activated(*form));
        QCOMPARE(shownValues(form->data().sheetX), values);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
        // The sheet goes on taking what is typed.
        enterX(1);
        type(QStringLiteral("9"));
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("9"));
    }

    void theLabelsAndHeaderStayWhileTheValuesScroll()
    {
        QByteArray file = "X\r\n40\r\n";
        // Forty values, 1.25 up to 50, are more than the sheet shows at once.
        for (int i = 1; i <= 40; ++i)
            file += QByteArray::number(i * 1.25) + "\r\n";
        loadFile(file + "Y\r\n1\r\n1\r\n");
        TStringGrid *grid = form->StringGridX;
        enterX(40);
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        // Both bars must really have moved, or the checks of the labels and header below would
        // prove nothing.
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        QVERIFY(grid->horizontalScrollBar()->value() > 0);
        // Labels at the left edge, whole, the header on top, neither moved.
        const int frame = grid->frameWidth();
        // The labels are 64 wide and begin below the 24 high header, both counted from inside the
        // frame. Their height is the viewport's, so labels and values cover the same rows.
        QCOMPARE(grid->verticalHeader()->geometry(),
                 QRect(frame, frame + 24, 64, grid->viewport()->height()));
        QCOMPARE(grid->horizontalHeader()->geometry().top(), frame);
        QVERIFY(grid->horizontalHeader()->isVisible());
        QCOMPARE(grid->horizontalHeader()->geometry().left(), frame + 64);
        QCOMPARE(grid->verticalHeader()->textElideMode(), Qt::ElideNone);
        // The fixed cells are written in the sheet's own font.
        for (TStringGrid *sheet : {form->StringGridX, form->StringGridY}) {
            QCOMPARE(sheet->horizontalHeader()->font(), sheet->font());
            QCOMPARE(sheet->verticalHeader()->font(), sheet->font());
        }
        QCOMPARE(grid->textElideMode(), Qt::ElideNone);
        // The last row is in view, and its label with it.
        const int lastRow = grid->model()->rowCount() - 1;
        // The position is counted from the top of the viewport. The whole row, 24 high, has to lie
        // inside it, and the point 12 further down, the row's middle, must belong to the same
        // label.
        const int y = grid->verticalHeader()->sectionViewportPosition(lastRow);
        QVERIFY(y >= 0 && y + 24 <= grid->viewport()->height());
        QCOMPARE(grid->verticalHeader()->logicalIndexAt(y + 12), lastRow);
        QCOMPARE(grid->model()->headerData(lastRow, Qt::Vertical).toString(),
                 QStringLiteral("40番目"));
    }

    void theCurrentCellIsFramedWithoutTheFocus()
    {
        typeSheet(form->StringGridY, form->AddYButton, {"a", "b", "c"});
        form->StringGridY->setCurrentIndex(form->StringGridY->IndexOf(2));
        form->AddYButton->setFocus();
        QVERIFY(!form->StringGridY->TypingBox());
        const QImage image = form->StringGridY->viewport()->grab().toImage();
        // The colour of the active group is expected although a button has the focus, because the
        // window itself is active.
        const QColor mark =
            form->StringGridY->palette().color(QPalette::Active, QPalette::Highlight);
        const QRect current = form->StringGridY->visualRect(form->StringGridY->IndexOf(2));
        const QRect other = form->StringGridY->visualRect(form->StringGridY->IndexOf(1));
        // One pixel in from the left edge at half height lies on the frame and clear of the text.
        const QPoint edge(current.left() + 1, current.center().y());
        // The image has the screen's own pixels: at a ratio of 2 the point 10, 20 is found at 20,
        // 40.
        QCOMPARE(image.pixelColor(edge * image.devicePixelRatio()), mark);
        QVERIFY(image.pixelColor(QPoint(other.left() + 1, other.center().y()) *
                                 image.devicePixelRatio()) != mark);
    }

    void onlyTheSheetWithTheFocusHasTheStrongFrame_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("strongX");
        QTest::addColumn<bool>("strongY");
        // At most one sheet is strong, and with the focus on a button or in a name box neither is.
        QTest::newRow("typing in X") << "X" << true << false;
        QTest::newRow("typing in Y") << "Y" << false << true;
        QTest::newRow("a row button") << "button" << false << false;
        QTest::newRow("a name box") << "name" << false << false;
    }

    // Where typing goes stands out, its frame showing around the typing box;
    // every other current cell keeps a quiet frame, so the row buttons still
    // show where they act. The sheet that had the focus last keeps no more.
    void onlyTheSheetWithTheFocusHasTheStrongFrame()
    {
        QFETCH(QString, focus);
        QFETCH(bool, strongX);
        QFETCH(bool, strongY);
        // Inactive Highlight apart from the active one, as many desktops have it.
        QPalette palette = form->palette();
        // With both groups of one colour, the comparison below could not tell a quiet frame from a
        // strong one.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::gray);
        form->setPalette(palette);
        const QColor strongColour = palette.color(QPalette::Active, QPalette::Highlight);
        // Y has the focus first in every case. Where it then moves on, the test shows that Y's
        // frame turns quiet again.
        form->StringGridY->setFocus();
        if (focus == "X")
            form->StringGridX->setFocus();
        else if (focus == "button")
            focusButton(form->DelYButton);
        else if (focus == "name")
            form->EditXLabel->setFocus();

        for (const auto &[grid, strong] :
             {std::pair{form->StringGridX, strongX}, std::pair{form->StringGridY, strongY}}) {
            const QPen pen = CellEditorDelegate::CurrentCellPen(*grid);
            // The strong frame is 2 wide and the typing box is drawn in by 2 on each side, so the
            // frame stays visible around it: a cell of 64 × 24 leaves a box of 60 × 20.
            QCOMPARE(pen.width(), strong ? 2 : 1);
            QCOMPARE(pen.color(), strong ? strongColour : QColor(Qt::gray));
            const QRect current = grid->visualRect(grid->currentIndex());
            if (strong)
                QCOMPARE(grid->TypingBox()->geometry(), current.adjusted(2, 2, -2, -2));
            const QImage image = grid->viewport()->grab().toImage();
            const QPoint edge(current.left() + 1, current.center().y());
            // The pen tells what should be drawn; the grabbed pixel shows that it was.
            QCOMPARE(image.pixelColor(edge * image.devicePixelRatio()), pen.color());
        }
    }

    void theTypingBoxIsNamedBySheetAndRow()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"56.60", "57"});
        enterX(2);
        // Asked through the accessibility interface, as a screen reader would. The name gives the
        // sheet and the row, and it has to follow each move to another row or sheet.
        QCOMPARE(QAccessible::queryAccessibleInterface(typingBox())->text(QAccessible::Name),
                 QStringLiteral("X 2番目"));
        key(Qt::Key_Up);
        QCOMPARE(typingBox()->accessibleName(), QStringLiteral("X 1番目"));
        form->StringGridY->setFocus();
        QCOMPARE(typingBox()->accessibleName(), QStringLiteral("Y 1番目"));
        // Value cells ask for Latin input; the name boxes keep theirs free.
        QVERIFY(typingBox()->inputMethodHints() & Qt::ImhPreferLatin);
        QCOMPARE(form->EditXLabel->inputMethodHints(), Qt::ImhNone);
    }

    void oneMoveIsOneFocusChange()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"1", "2", "3", "4"});
        enterX(1);
        key(Qt::Key_Down);
        // Each widget that takes the focus is announced to assistive clients:
        // on a move the new typing box takes it once, the grid never.
        FocusInRecorder recorder;
        // On the application the filter sees whichever widget takes the focus, so a detour over
        // the grid would appear in the list.
        qApp->installEventFilter(&recorder);
        for (const int move : {Qt::Key_Down, Qt::Key_Return}) {
            recorder.focused.clear();
            key(move);
            // The list must hold the new typing box and nothing else. A second entry would be a
            // second announcement for one move.
            QCOMPARE(recorder.focused, QList<QObject *>{typingBox()});
        }
        qApp->removeEventFilter(&recorder);
        // From row 1 the first Down leads to 2, and the recorded Down and Return lead to 3 and 4.
        QCOMPARE(form->data().sheetX.CurrentCell().row, 4);
        QCOMPARE(typingBox()->accessibleName(), QStringLiteral("X 4番目"));
    }

    void theMainWindowReadsAsAFrame()
    {

        // Role and name both come from the accessible interface, so this is what assistive clients
        // are told and not the widget's class.
        QCOMPARE(QAccessible::queryAccessibleInterface(form.get())->role(), QAccessible::Window);
        QCOMPARE(QAccessible::queryAccessibleInterface(form->StringGridX)->role(),
                 QAccessible::Table);
    }
};

WINDOW_TEST_MAIN(TstSheetEditing)
#include "tst_sheetediting.moc"
