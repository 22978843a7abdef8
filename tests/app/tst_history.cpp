/*
 * Drives the window through key presses, button clicks, clipboard pastes, drops and scripted file
 * dialogs, then compares the sheets, the names and the focus after undo and redo. init opens a
 * window and cleanup closes it, so a test starts with an empty history. What is typed into a cell
 * or a name box becomes a step of the window when the box is left, which is why many tests move
 * the focus to a button before they count steps. makeStep and the data tables let one test body
 * run over several kinds of change.
 */
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/window/TForm1.h"
#include "sheets/SampleSheet.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

// Undo and redo of the user's changes and where they leave the focus, Enter
// on a focused button, and the folder the file dialogs open in.
class TstHistory : public WindowTestCase
{
    Q_OBJECT

    void selectRow(TStringGrid *grid, int row)
    {
        // IndexOf takes a sheet row, where the header is row 0 and the first value row 1; the
        // model behind the grid counts the same values from 0.
        grid->setCurrentIndex(grid->IndexOf(row));
        QCOMPARE(grid->sheet().CurrentCell().row, row);
    }

    // The window's action for the keys.
    QAction *windowAction(QKeyCombination keys) const
    {
        // The test finds an action by a key the user would press. An action may carry several
        // shortcuts, as redo does with Ctrl+Y and Ctrl+Shift+Z, so the whole list is searched.
        for (QAction *action : form->actions())
            if (action->shortcuts().contains(QKeySequence(keys)))
                return action;
        // No action has the keys. theUndoActionsNameTheStep checks for this null before it reads
        // the actions.
        return nullptr;
    }

    // The kinds of change makeStep can make. The data tables carry a kind as an int, and the tests
    // cast it back with Step(step).
    enum class Step { Typing, Name, Insertion, Deletion, Paste, Load };

    // Makes a change of the given kind and leaves the focus on CalcButton, with that change as the
    // newest step of the history. Older steps may lie beneath it: a deletion needs rows to delete,
    // so the sheet is filled first.
    void makeStep(Step step)
    {
        switch (step) {
        case Step::Typing:
            form->StringGridX->setFocus();
            type(QStringLiteral("1"));
            break;
        case Step::Name:
            form->EditXLabel->setFocus();
            typeText(form->EditXLabel, QStringLiteral("身長"));
            break;
        case Step::Insertion:
            form->AddXButton->click();
            break;
        case Step::Deletion:
            typeSheet(form->StringGridX, form->AddXButton, {"a", "b"});
            form->DelXButton->click();
            break;
        case Step::Paste:
            form->StringGridX->setFocus();
            // Two lines, so the paste fills two rows and still counts as one step.
            QGuiApplication::clipboard()->setText(QStringLiteral("1\n2\n"));
            key(Qt::Key_V, Qt::ControlModifier);
            break;
        case Step::Load:
            // The file holds a name, a count and that many values, first for X and then for Y.
            // Here X gets the single value 1 and Y the single value 2, under the names X and Y.
            QVERIFY(WriteFileBytes(path("in.dat"), "X\r\n1\r\n1\r\nY\r\n1\r\n2\r\n"));
            // The answer has to be in place before the click, because click() runs the button's
            // handler, file dialog included, before it returns.
            platform->answerFileDialog(path("in.dat"));
            form->LoadButton->click();
            break;
        }
        // Leaving the box ends the visit and turns the typing or the new name into a step. Without
        // this the last change would still be open when the test goes on.
        focusButton(form->CalcButton);
    }

private slots:
    void init()
    {
        openWindow();
        // Focus and key checks mean something in an active window, so a window that does not
        // become active fails here and not later in a puzzling way.
        QVERIFY(activated(*form));
    }

    void cleanup() { closeWindow(); }

    // Qt has two key codes for what users call Enter: Key_Return on the main block and Key_Enter
    // on the number pad, the latter sent with the keypad modifier. Both have to work.
    void enterPressesAFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    // An added row comes in holding one blank, so the sheet goes from "" to "", " ". Row 1 stays
    // the current one, so the deletion takes the empty first row and leaves the blank one.
    void enterPressesAFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        focusButton(form->AddXButton);
        QTest::keyClick(form->AddXButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"", " "}));
        focusButton(form->DelXButton);
        QTest::keyClick(form->DelXButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(shownValues(form->data().sheetX), QStringList{" "});
        // 終  了 alone takes neither key.
        focusButton(form->ExitButton);
        // Had the key pressed the button, the window would have closed; a window that is still
        // visible shows that it did not.
        QTest::keyClick(form->ExitButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(form->isVisible());
    }

    // Redo has two shortcuts, and the test body runs once with either of them.
    void aTypingVisitIsOneStep_data()
    {
        QTest::addColumn<QKeyCombination>("redoKeys");
        QTest::newRow("Ctrl+Y") << (Qt::CTRL | Qt::Key_Y);
        QTest::newRow("Ctrl+Shift+Z") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    }

    // Three steps are made: the insertion, the visit to row 1 and the visit to row 2. Key_Down
    // ends the first visit and starts the second, which ends when the button gets the focus. Undo
    // therefore goes from 12.5, 13 to 12.5, blank, then to empty, blank, and last to a single
    // empty row.
    void aTypingVisitIsOneStep()
    {
        QFETCH(QKeyCombination, redoKeys);
        form->AddXButton->click();
        form->StringGridX->setFocus();
        type(QStringLiteral("12.5"));
        key(Qt::Key_Down);
        type(QStringLiteral("13"));
        focusButton(form->AddXButton);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "13"}));

        // Each visit comes back whole, and makes its cell the current one.
        undo();
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", " "}));
        QCOMPARE(form->StringGridX->currentIndex(), form->StringGridX->IndexOf(2));
        undo();
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"", " "}));
        QCOMPARE(form->data().sheetX.CurrentCell().row, 1);
        undo();
        QCOMPARE(shownValues(form->data().sheetX), QStringList{""});
        // The first redo brings back the inserted row and the second the 12.5; the 13 needs a
        // third.
        press(redoKeys);
        press(redoKeys);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", " "}));
        press(redoKeys);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "13"}));
        // Undo and redo move the current cell in the grid but leave the focus where the user had
        // it, on the button.
        QCOMPARE(QApplication::focusWidget(), form->AddXButton);
    }

    // The two flags vary what happens after the second text: whether Return adds one more, empty
    // row, and whether the grid is left before the undo or the undo is pressed with a typing box
    // still open.
    void aRowAddedByReturnIsOneStepWithItsText_data()
    {
        QTest::addColumn<bool>("returnAgain");
        QTest::addColumn<bool>("tabAway");
        QTest::newRow("left after its text") << false << true;
        QTest::newRow("left from the empty row after") << true << true;
        QTest::newRow("undone in its box") << false << false;
        QTest::newRow("undone in the empty row after") << true << false;
    }

    // The first visit is a step, the added row with its first text another;
    // a row added and left empty is none.
    void aRowAddedByReturnIsOneStepWithItsText()
    {
        QFETCH(bool, returnAgain);
        QFETCH(bool, tabAway);
        form->StringGridX->setFocus();
        type(QStringLiteral("12.5"));
        key(Qt::Key_Return);
        type(QStringLiteral("13"));
        if (returnAgain)
            key(Qt::Key_Return);
        if (tabAway) {
            // Tab moves the focus from the grid to AddXButton. An empty row that a second Return
            // added goes away with it, so two values are expected in both cases.
            key(Qt::Key_Tab);
            QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "13"}));
            // The step bears the name for typing, not the one for an inserted row, although a row
            // came in with it.
            QCOMPARE(windowAction(Qt::CTRL | Qt::Key_Z)->text(), QStringLiteral("元に戻す 入力"));
        }

        // The first undo takes the added row away together with its 13, and the second empties row
        // 1. When the undo is pressed in the empty third row, that row makes no step of its own,
        // so the count of undos is the same in the four cases.
        undo();
        QCOMPARE(shownValues(form->data().sheetX), QStringList{"12.5"});
        QCOMPARE(form->StringGridX->model()->rowCount(), 1);
        // With the grid still in use, the undo opens the box on row 1 with its text selected,
        // ready to be typed over.
        if (!tabAway)
            QCOMPARE(typingBox()->selectedText(), QStringLiteral("12.5"));
        undo();
        QCOMPARE(shownValues(form->data().sheetX), QStringList{""});
        QVERIFY(!windowAction(Qt::CTRL | Qt::Key_Z)->isEnabled());
        redo();
        redo();
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "13"}));
        QCOMPARE(form->data().sheetX.CurrentCell().row, 2);
        // Header sections count from 0, so section 1 heads the second value row. The check shows
        // that the view's headers came back along with the row.
        QCOMPARE(form->StringGridX->model()->headerData(1, Qt::Vertical).toString(),
                 QStringLiteral("2番目"));
        // The focus ends up where it was when the undoing began: on the button after a Tab,
        // otherwise in a typing box of the same grid.
        if (tabAway)
            QCOMPARE(QApplication::focusWidget(), form->AddXButton);
        else
            QVERIFY(form->StringGridX->isAncestorOf(typingBox()));
    }

    // The columns x and y are what the sheets hold at the very end, after Q has been typed. For
    // the redo of a load, the loaded 1 in X has become Q and the loaded 2 in Y is untouched.
    void theTypingBoxKeepsTheFocusThroughUndoAndRedo_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("redoToo");
        QTest::addColumn<bool>("inY");
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        // The inserted row holds the typing box, which the undo takes away.
        QTest::newRow("undo of an insertion")
            << int(Step::Insertion) << false << false << QStringList{"Q"} << QStringList{""};
        QTest::newRow("undo of a load")
            << int(Step::Load) << false << false << QStringList{"Q"} << QStringList{""};
        QTest::newRow("redo of a load")
            << int(Step::Load) << true << false << QStringList{"Q"} << QStringList{"2"};
        QTest::newRow("undo of a load, in the Y sheet")
            << int(Step::Load) << false << true << QStringList{"a"} << QStringList{"Q"};
    }

    // The current cell's box of the sheet that had the focus has it again,
    // the text the step left selected: the next key types over it.
    void theTypingBoxKeepsTheFocusThroughUndoAndRedo()
    {
        QFETCH(int, step);
        QFETCH(bool, redoToo);
        QFETCH(bool, inY);
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        typeSheet(form->StringGridX, form->AddXButton, {"a"});
        makeStep(Step(step));
        TStringGrid *grid = inY ? form->StringGridY : form->StringGridX;
        // RowCount() includes the header, so RowCount() - 1 is the last value row. After the
        // insertion that is row 2, the very row the undo removes, and the box has to reopen on row
        // 1.
        selectRow(grid, grid->sheet().RowCount() - 1);
        grid->setFocus();
        undo();
        if (redoToo)
            redo();
        QVERIFY(typingBox());
        QVERIFY(grid->isAncestorOf(typingBox()));
        QCOMPARE(typingBox()->selectedText(), typingBox()->text());
        // Since the box's whole text is selected, Q replaces it: "a" becomes "Q", not "aQ". Both
        // sheets are compared, so a key that landed in the wrong one would show.
        type(QStringLiteral("Q"));
        QCOMPARE(shownValues(form->data().sheetX), x);
        QCOMPARE(shownValues(form->data().sheetY), y);
    }

    // A load replaces both sheets and both names, so it touches the name box that holds the focus
    // as well as the grid behind the button.
    void aControlKeepsTheFocusThroughUndoAndRedo_data()
    {
        QTest::addColumn<bool>("nameBox");
        QTest::newRow("button") << false;
        QTest::newRow("name box") << true;
    }

    void aControlKeepsTheFocusThroughUndoAndRedo()
    {
        QFETCH(bool, nameBox);
        makeStep(Step::Load);
        // The two controls have different pointer types, so one is cast to their common base for
        // the conditional expression to compile.
        QWidget *control = nameBox ? static_cast<QWidget *>(form->EditYLabel) : form->AddXButton;
        control->setFocus();
        undo();
        redo();
        QCOMPARE(QApplication::focusWidget(), control);
        // A real key proves more than focusWidget() does. In the name box the blank lands after
        // the loaded name, giving "Y ", and on the button it presses AddXButton, which adds a
        // blank row after the loaded 1.
        key(Qt::Key_Space);
        if (nameBox)
            QCOMPARE(form->EditYLabel->text(), QStringLiteral("Y "));
        else
            QCOMPARE(shownValues(form->data().sheetX), (QStringList{"1", " "}));
    }

    // Undo and redo are both pressed with the typing box open. The redo leaves b selected, so Q
    // replaces it and the cell holds "Q", not "bQ"; the typing of Q is then a visit that Escape
    // can drop.
    void typingAfterARedoReplacesTheText()
    {
        form->StringGridX->setFocus();
        type(QStringLiteral("b"));
        undo();
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray());
        redo();
        QCOMPARE(typingBox()->selectedText(), QStringLiteral("b"));
        type(QStringLiteral("Q"));
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("Q"));
        // Escape gives back what the redo left.
        key(Qt::Key_Escape);
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("b"));
    }

    void undoInTheTypingBoxEndsTheVisitFirst()
    {
        form->StringGridX->setFocus();
        type(QStringLiteral("7"));
        // The 7 is not a step yet, because its visit is still open. The undo first makes it one
        // and then takes it back, which is what lets the redo find it.
        undo();
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray());
        // The focus widget is still a line edit after the undo, and it shows the cell's restored
        // empty text rather than the 7.
        QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), QString());
        redo();
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("7"));
        // The box goes on from the text the redo gave it: more typing is a
        // step of its own.
        type(QStringLiteral("5"));
        // Tab ends the visit, which makes a step from 7 to 5. Were it joined to the earlier step,
        // the undo would give an empty cell instead of 7.
        key(Qt::Key_Tab);
        undo();
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("7"));
    }

    // The column "selected" is the row that is current when the step is made, and "before" is what
    // the sheet holds once rows have gone and before the last typing, which is also what the final
    // undo has to give back.
    void typingAfterAStepThatTookRowsAwayIsAStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("before");
        QTest::newRow("undo of an insertion") << "insertion" << 1 << QStringList{"a", "b", "c"};
        QTest::newRow("redo of a deletion") << "deletion" << 3 << QStringList{"a", "b"};
        QTest::newRow("undo of a paste") << "paste" << 3 << QStringList{"a", "b", "c"};
    }

    // Rows taken away below an open typing box leave it open, and what is
    // typed into it next undoes on its own.
    void typingAfterAStepThatTookRowsAwayIsAStep()
    {
        QFETCH(QString, step);
        QFETCH(int, selected);
        QFETCH(QStringList, before);
        focusButton(form->CalcButton);
        typeSheet(form->StringGridX, form->AddXButton, {"a", "b", "c"});
        selectRow(form->StringGridX, selected);
        if (step == "paste") {
            form->StringGridX->setFocus();
            QGuiApplication::clipboard()->setText(QStringLiteral("p\nq\nr\n"));
            key(Qt::Key_V, Qt::ControlModifier);
        } else {
            QPushButton *button = step == "insertion" ? form->AddXButton : form->DelXButton;
            focusButton(button);
            // Space presses the button that has the focus, so the change comes in by the keyboard,
            // with the focus outside the grid.
            key(Qt::Key_Space);
        }
        // To test a redo, the deletion is undone here. The sheet is a, b, c again, and the redo
        // further down takes row 3 away.
        if (step == "deletion")
            undo();
        form->StringGridX->setFocus();
        // Row 1 lies above the rows that will go, so its typing box is open while they are
        // removed. The step under test has to run after this line, or there would be no open box
        // to keep.
        selectRow(form->StringGridX, 1);
        QVERIFY(typingBox());
        if (step == "deletion")
            redo();
        else
            undo();
        QCOMPARE(shownValues(form->data().sheetX), before);

        // The step made its row the current one.
        const int row = form->data().sheetX.CurrentCell().row;
        type(QStringLiteral("5"));
        key(Qt::Key_Tab);
        QCOMPARE(form->data().sheetX.Cells(1, row), QByteArray("5"));
        // One undo removes the 5 and nothing else. Had the typing been lost from the history, this
        // would undo an older step and the values would differ.
        undo();
        QCOMPARE(shownValues(form->data().sheetX), before);
    }

    void aTextDroppedOnANameBoxIsAStep_data()
    {
        QTest::addColumn<bool>("typing");
        QTest::newRow("the focus on a button") << false;
        QTest::newRow("the focus in a typing box") << true;
    }

    // Text dragged from another program onto a name box without the focus
    // changes the name, which undoes on its own, after any typing before it.
    void aTextDroppedOnANameBoxIsAStep()
    {
        QFETCH(bool, typing);
        if (typing) {
            form->StringGridX->setFocus();
            type(QStringLiteral("5"));
        } else {
            focusButton(form->AddXButton);
        }
        QMimeData mime;
        mime.setText(QStringLiteral("身長"));
        // Two pixels inside the right edge is past the end of the short name, so the dropped text
        // is put after it: Ｙ変数 becomes Ｙ変数身長.
        const QPoint end(form->EditYLabel->width() - 2, 5);
        // The events are built by hand and no drag of this program is running, so they have no
        // source widget, just like a drag from elsewhere. The drag has to enter the box before it
        // can be dropped there.
        QDragEnterEvent enter(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->EditYLabel, &enter);
        QDropEvent drop(end, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->EditYLabel, &drop);
        // The data follows the drop at once, without the box having had the focus or being left.
        QCOMPARE(form->data().nameY, Cp932("Ｙ変数身長"));

        undo();
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("Ｙ変数"));
        QCOMPARE(form->data().nameY, Cp932("Ｙ変数"));
        // With typing before the drop, the 5 outlives the first undo. The open visit became a step
        // of its own ahead of the drop's, so the newest step is the name alone.
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray(typing ? "5" : ""));
        redo();
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("Ｙ変数身長"));
        QCOMPARE(form->data().nameY, Cp932("Ｙ変数身長"));
        undo();
        if (typing) {
            // The second undo reaches the typing and leaves the name as it was. After it, or after
            // the single undo of the button case, the history is empty.
            undo();
            QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray());
            QCOMPARE(form->data().nameY, Cp932("Ｙ変数"));
        }
        QVERIFY(!windowAction(Qt::CTRL | Qt::Key_Z)->isEnabled());
    }

    // The column "after" is the sheet once the button has been pressed on a, b, c, d. The last row
    // is a case of its own, since no row below can take its place, and an insertion goes beneath
    // the current row.
    void rowButtonsUndoWithTheFocusOnAButton_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("delete row 2") << false << 2 << QStringList{"a", "c", "d"};
        QTest::newRow("delete last row") << false << 4 << QStringList{"a", "b", "c"};
        QTest::newRow("insert after row 1") << true << 1 << QStringList{"a", " ", "b", "c", "d"};
    }

    void rowButtonsUndoWithTheFocusOnAButton()
    {
        QFETCH(bool, insert);
        QFETCH(int, selected);
        QFETCH(QStringList, after);
        const QStringList abcd{"a", "b", "c", "d"};
        typeSheet(form->StringGridY, form->AddYButton, abcd);
        selectRow(form->StringGridY, selected);
        QPushButton *button = insert ? form->AddYButton : form->DelYButton;
        focusButton(button);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(shownValues(form->data().sheetY), after);

        undo();
        QCOMPARE(shownValues(form->data().sheetY), abcd);
        // Undo restores the current row along with the values, in the sheet's data and in the view
        // alike.
        QCOMPARE(form->data().sheetY.CurrentCell().row, selected);
        QCOMPARE(form->StringGridY->currentIndex(), form->StringGridY->IndexOf(selected));
        // The model's row count and the label of its last row are checked as well as the data,
        // since a view that missed the row change would still show the old number of rows.
        QCOMPARE(form->StringGridY->model()->rowCount(), 4);
        QCOMPARE(form->StringGridY->model()->headerData(3, Qt::Vertical).toString(),
                 QStringLiteral("4番目"));
        redo();
        QCOMPARE(shownValues(form->data().sheetY), after);
        QCOMPARE(form->StringGridY->model()->rowCount(), int(after.size()));
        QCOMPARE(QApplication::focusWidget(), button);
        // The buttons of Y and their undo leave X with its single empty row.
        QCOMPARE(shownValues(form->data().sheetX), QStringList{""});
    }

    void undoingALoadGivesBackSheetsNamesAndTheFixedHeader()
    {
        const QString file = dir->filePath(QStringLiteral("zero.dat"));
        // X: a count of 0 takes the fixed header away; Y: two values.
        QVERIFY(WriteFileBytes(file, Cp932("身長") + "\r\n0\r\n" + Cp932("体重") +
                                         "\r\n2\r\n60\r\n61\r\n"));
        // The button has the focus before the sheet is filled, and Return then presses it, so the
        // load starts from the keyboard.
        focusButton(form->LoadButton);
        typeSheet(form->StringGridX, form->AddXButton, {"12.5", "13"});
        selectRow(form->StringGridX, 2);
        platform->answerFileDialog(file);
        QTest::keyClick(form->LoadButton, Qt::Key_Return);
        // A count of 0 still leaves one row in the sheet, 0 + 1 = 1, but no fixed header. The undo
        // has to bring back the fixed row as well as the values.
        QCOMPARE(form->data().sheetX.RowCount(), 1);
        QCOMPARE(form->data().sheetX.FixedRows(), 0);
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("身長"));

        undo();
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "13"}));
        QCOMPARE(form->data().sheetX.FixedRows(), 1);
        // A cell is given as column, then row, so this is row 2 in the value column, the row
        // selected before the load.
        QCOMPARE(form->data().sheetX.CurrentCell(), (SampleSheet::Cell{1, 2}));
        QCOMPARE(form->StringGridX->currentIndex(), form->StringGridX->IndexOf(2));
        QCOMPARE(form->StringGridX->model()->rowCount(), 2);
        QCOMPARE(shownValues(form->data().sheetY), QStringList{""});
        QCOMPARE(form->data().nameX, Cp932("Ｘ変数"));
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("Ｘ変数"));
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("Ｙ変数"));

        // One dialog answer was scripted for the whole test, so the redo has to put the loaded
        // data back without asking for the file again.
        redo();
        QCOMPARE(form->data().sheetX.RowCount(), 1);
        QCOMPARE(form->data().sheetX.FixedRows(), 0);
        QCOMPARE(shownValues(form->data().sheetY), (QStringList{"60", "61"}));
        QCOMPARE(form->data().nameY, Cp932("体重"));
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("体重"));
        QCOMPARE(QApplication::focusWidget(), form->LoadButton);
    }

    void aNameBoxUndoesItsOwnTextFirst()
    {
        focusButton(form->CalcButton);
        typeSheet(form->StringGridX, form->AddXButton, {"a", "b"});
        // The header and two values make 3 rows. The same count after the first undo shows that
        // the sheet was left alone.
        QCOMPARE(form->data().sheetX.RowCount(), 3);
        form->EditXLabel->setFocus();
        form->EditXLabel->selectAll();
        typeText(form->EditXLabel, QStringLiteral("身長"));
        QCOMPARE(form->data().nameX, Cp932("身長"));

        // The box still has the focus and its visit is open, so Ctrl+Z takes back the typed text
        // inside the box. The name in the data follows the box.
        undo();
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("Ｘ変数"));
        QCOMPARE(form->data().nameX, Cp932("Ｘ変数"));
        QCOMPARE(form->data().sheetX.RowCount(), 3);
        // Nothing left of its own: the window's last step, the insertion.
        undo();
        QCOMPARE(shownValues(form->data().sheetX), QStringList{"a"});
        QCOMPARE(QApplication::focusWidget(), form->EditXLabel);
    }

    void aNameBoxVisitIsOneStepOnceLeft()
    {
        form->EditYLabel->setFocus();
        form->EditYLabel->selectAll();
        typeText(form->EditYLabel, QStringLiteral("体重"));
        // Leaving the box closes the visit, so the whole name is one step and a single undo
        // restores Ｙ変数, however many keys were typed.
        focusButton(form->CalcButton);
        undo();
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("Ｙ変数"));
        QCOMPARE(form->data().nameY, Cp932("Ｙ変数"));
        redo();
        QCOMPARE(form->data().nameY, Cp932("体重"));
        // Back in the box, Ctrl+Z is the window's: the step, not the typing.
        form->EditYLabel->setFocus();
        undo();
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("Ｙ変数"));
        QCOMPARE(form->data().nameY, Cp932("Ｙ変数"));
    }

    void undoWithNothingToUndoLeavesTheTypingBoxAlone()
    {
        form->StringGridX->setFocus();
        type(QStringLiteral("1"));
        // Backspace takes the cell back to the text it had when the visit began. Such a visit
        // makes no step, so the undo finds nothing, and the box stays open and empty.
        key(Qt::Key_Backspace);
        undo();
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray());
        QCOMPARE(typingBox()->text(), QString());
    }

    void theUndoActionsNameTheStep_data()
    {
        QTest::addColumn<int>("step");
        // The part of the action's text that follows 元に戻す or やり直し.
        QTest::addColumn<QString>("name");
        QTest::newRow("typing") << int(Step::Typing) << QStringLiteral("入力");
        QTest::newRow("name") << int(Step::Name) << QStringLiteral("ラベルの変更");
        QTest::newRow("insertion") << int(Step::Insertion) << QStringLiteral("行の追加");
        QTest::newRow("deletion") << int(Step::Deletion) << QStringLiteral("行の削除");
        QTest::newRow("paste") << int(Step::Paste) << QStringLiteral("貼り付け");
        QTest::newRow("load") << int(Step::Load) << QStringLiteral("読出");
    }

    // The actions are enabled while there is a step to undo (redo), and say
    // which.
    void theUndoActionsNameTheStep()
    {
        QFETCH(int, step);
        QFETCH(QString, name);
        // The pointers are fetched once, before there is any step. The same action objects are
        // then read again as their text and enabled state change.
        QAction *undoAction = windowAction(Qt::CTRL | Qt::Key_Z);
        QAction *redoAction = windowAction(Qt::CTRL | Qt::Key_Y);
        QVERIFY(undoAction && redoAction);
        QVERIFY(!undoAction->isEnabled());
        QVERIFY(!redoAction->isEnabled());
        makeStep(Step(step));
        QVERIFY(undoAction->isEnabled());
        QCOMPARE(undoAction->text(), QStringLiteral("元に戻す ") + name);
        // A new step leaves nothing to redo; the undo below is what fills the redo side, under the
        // same name.
        QVERIFY(!redoAction->isEnabled());
        undo();
        QVERIFY(redoAction->isEnabled());
        QCOMPARE(redoAction->text(), QStringLiteral("やり直し ") + name);
    }

    // The sheet starts with 2 rows, header and one value, and 150 insertions make 152. Of the 150
    // undos 100 find a step, giving 152 - 100 = 52, and as many redos lead back to 152. The
    // surplus key presses have to do nothing.
    void theHistoryKeepsTheLast100Steps()
    {
        focusButton(form->AddXButton);
        for (int i = 0; i < 150; ++i)
            form->AddXButton->click();
        QCOMPARE(form->data().sheetX.RowCount(), 152);
        for (int i = 0; i < 150; ++i)
            undo();
        QCOMPARE(form->data().sheetX.RowCount(), 52);
        for (int i = 0; i < 150; ++i)
            redo();
        QCOMPARE(form->data().sheetX.RowCount(), 152);
    }

    void fileDialogsOpenInTheFolderLastChosen()
    {
        const QString sub = dir->filePath(QStringLiteral("sub"));
        QVERIFY(QDir().mkpath(sub));
        platform->answerFileDialog(sub + QStringLiteral("/data.dat"));
        form->SaveButton->click();
        // Nothing has been chosen yet, so the first dialog opens in the current folder. value()
        // gives a default entry when no dialog was opened, so the comparison fails instead of
        // reading past the list.
        QCOMPARE(platform->fileDialogs.value(0).folder, QDir::currentPath());
        // The file starts with the X name: three characters of two bytes each in code page 932,
        // hence 6 bytes.
        QCOMPARE(ReadFileBytes(sub + QStringLiteral("/data.dat")).left(6), Cp932("Ｘ変数"));

        // A cancel chooses nothing.
        platform->answerFileDialog(std::nullopt);
        // Loading opens in the folder chosen while saving, so the two buttons share one remembered
        // folder.
        form->LoadButton->click();
        QCOMPARE(platform->fileDialogs.value(1).folder, sub);
        // The choice counts from the next dialog on: this one still opens in sub, and the load
        // after it opens in the parent folder.
        platform->answerFileDialog(dir->filePath(QStringLiteral("other.dat")));
        form->SaveButton->click();
        QCOMPARE(platform->fileDialogs.value(2).folder, sub);
        platform->answerFileDialog(std::nullopt);
        form->LoadButton->click();
        QCOMPARE(platform->fileDialogs.value(3).folder, dir->path());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc code has to be included
// here, after the class.
WINDOW_TEST_MAIN(TstHistory)
#include "tst_history.moc"
