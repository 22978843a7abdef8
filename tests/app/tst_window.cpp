/*
 * Drives a shown TForm1 through its own widgets with Qt Test and checks what comes out on the
 * other side. Input goes in as keys, clicks, drops and menu picks; results are read from
 * form->data(), where text is held as CP932 bytes, and from the lists that the scripted platform
 * records for messages, errors and cursors. Answers for file dialogs are handed to the platform
 * before the click that asks for them. A test function with a _data partner runs once per row, and
 * init() and cleanup() enclose each run, so no row sees another's window.
 */
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/window/TForm1.h"
#include "sheets/SampleSheet.h"
#include "textio/Cp932.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QTimer>

#include <memory>

namespace {

// What assistive technology is told of one object: the text it has each
// time it is announced as shown, read through its accessible interface.
QObject *watchedObject = nullptr;
// Filled by recordShown() in order of arrival, so a comparison with a list checks the order and
// the number of announcements as well as their wording.
QStringList shownTexts;

// Qt takes the update handler as a plain function pointer, which can't carry a test object along;
// that is why the watched object and the texts live at file level.
void recordShown(QAccessibleEvent *event)
{
    // Typing, clicks and focus changes raise accessibility events too; only a show event of the
    // watched object counts.
    if (event->type() != QAccessible::ObjectShow || event->object() != watchedObject)
        return;
    // An object without a text interface gives null here. The placeholder then makes the
    // comparison fail with a readable value.
    QAccessibleTextInterface *text = event->accessibleInterface()->textInterface();
    shownTexts << (text ? text->text(0, text->characterCount()) : QStringLiteral("<no text>"));
}

} // namespace

// The window right after start-up, its layout and keyboard order, typing,
// the row buttons and the error box.
class TstWindow : public WindowTestCase
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. A failed check here skips the
    // test body.
    void init()
    {
        openWindow();
        // The keyboard tests rely on QApplication::focusWidget(), which is null while no window of
        // the application is active.
        QVERIFY(activated(*form));
    }

    // Runs after failed tests too, and after the test that resets form itself, so closeWindow()
    // must also cope with a window that is already gone.
    void cleanup() { closeWindow(); }

    void startsWithEmptySheetsAndDefaultNames()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(form->size(), QSize(567, 433));
        QCOMPARE(form->MsgLabel->text(), QString());
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("Ｘ変数"));
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("Ｙ変数"));
        for (const SampleSheet *sheet : {&form->data().sheetX, &form->data().sheetY}) {
            // The count includes the heading row 0, so an empty sheet still has one value row, row
            // 1.
            QCOMPARE(sheet->RowCount(), 2);
            QCOMPARE(sheet->FixedRows(), 1);
            // Cells() takes the column first and then the row: (0, 1) is the heading of the first
            // value row, while (1, 0) further down is the heading of the value column.
            QCOMPARE(sheet->Cells(0, 0), QByteArray());
            QCOMPARE(sheet->Cells(0, 1), Cp932("1番目"));
            QCOMPARE(sheet->Cells(1, 1), QByteArray());
            QCOMPARE(sheet->CurrentCell(), (SampleSheet::Cell{1, 1}));
        }
        QCOMPARE(form->data().sheetX.Cells(1, 0), Cp932("   X  ="));
        QCOMPARE(form->data().sheetY.Cells(1, 0), Cp932("   Y  ="));
        for (TStringGrid *grid : {form->StringGridX, form->StringGridY}) {
            QCOMPARE(grid->ColWidth(0), 64);
            QCOMPARE(grid->ColWidth(1), 105);
            QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 24);
            QCOMPARE(grid->horizontalHeader()->height(), 24);
            // IndexOf() takes the sheet's row number, with the heading as row 0, so 1 is the first
            // value row.
            QCOMPARE(grid->currentIndex(), grid->IndexOf(1));
            QCOMPARE(grid->font().pixelSize(), 16);
        }
        // family() returns the family asked for, not the one the system found, so this holds on
        // machines without these fonts.
        QCOMPARE(form->StringGridX->font().family(), QStringLiteral("ＭＳ ゴシック"));
        QCOMPARE(form->StringGridY->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        // Focus may sit on the grid itself or on a child widget inside it; both count as being in
        // the X grid.
        QVERIFY(form->StringGridX->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == form->StringGridX);
    }

    void placesComponents_data()
    {
        // The name selects the widget in the table of placesComponents(), so a row added here
        // needs an entry there as well.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("StringGridX") << "StringGridX" << QRect(24, 104, 169, 225) << "";
        QTest::newRow("AddXButton") << "AddXButton" << QRect(32, 344, 75, 25) << "追 加（X）";
        QTest::newRow("ExitButton") << "ExitButton" << QRect(464, 304, 75, 25) << "終  了";
        QTest::newRow("DelXButton") << "DelXButton" << QRect(112, 344, 75, 25) << "削 除（X）";
        QTest::newRow("CalcButton") << "CalcButton" << QRect(464, 192, 75, 25) << "計  算";
        QTest::newRow("SaveButton") << "SaveButton" << QRect(464, 88, 75, 25) << "保  存";
        QTest::newRow("LoadButton") << "LoadButton" << QRect(464, 144, 75, 25) << "読  出";
        QTest::newRow("PButton") << "PButton" << QRect(464, 248, 75, 25) << "印  刷";
        QTest::newRow("EditXLabel") << "EditXLabel" << QRect(32, 48, 161, 24) << "Ｘ変数";
        QTest::newRow("EditYLabel") << "EditYLabel" << QRect(256, 48, 169, 24) << "Ｙ変数";
        QTest::newRow("StringGridY") << "StringGridY" << QRect(256, 104, 169, 225) << "";
        QTest::newRow("AddYButton") << "AddYButton" << QRect(256, 344, 75, 25) << "追 加（Y）";
        QTest::newRow("DelYButton") << "DelYButton" << QRect(344, 344, 75, 25) << "削 除（Y）";
    }

    void placesComponents()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        const std::pair<const char *, QWidget *> widgets[] = {
            {"StringGridX", form->StringGridX}, {"AddXButton", form->AddXButton},
            {"ExitButton", form->ExitButton},   {"DelXButton", form->DelXButton},
            {"CalcButton", form->CalcButton},   {"SaveButton", form->SaveButton},
            {"LoadButton", form->LoadButton},   {"PButton", form->PButton},
            {"EditXLabel", form->EditXLabel},   {"EditYLabel", form->EditYLabel},
            {"StringGridY", form->StringGridY}, {"AddYButton", form->AddYButton},
            {"DelYButton", form->DelYButton}};
        // Stays null when a row names no entry of the table; the check below then ends the test
        // before the pointer is used.
        QWidget *widget = nullptr;
        for (const auto &[n, w] : widgets)
            if (name == QLatin1String(n))
                widget = w;
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        // The caption is compared only for buttons and line edits. The grids match neither cast,
        // so their empty caption is not looked at.
        if (auto *button = qobject_cast<QPushButton *>(widget))
            QCOMPARE(button->text(), caption);
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            QCOMPARE(edit->text(), caption);
    }

    void labelsKeepTheirCornerAndFitTheirText()
    {
        // Only the corner is compared, not the size, because the width of the text depends on the
        // font the machine supplies.
        QCOMPARE(form->Label1->pos(), QPoint(32, 16));
        QCOMPARE(form->Label2->pos(), QPoint(264, 16));
        QCOMPARE(form->MsgLabel->pos(), QPoint(80, 392));
        QCOMPARE(form->Label1->text(), QStringLiteral("Ｘのラベル"));
        QCOMPARE(form->Label2->text(), QStringLiteral("Ｙのラベル"));
        QCOMPARE(form->Label1->font().pixelSize(), 16);
        QCOMPARE(form->MsgLabel->font().pixelSize(), 19);
    }

    void tabFollowsTheDesignedOrder()
    {
        // StringGridX is missing from the list because it holds the focus at the start; the first
        // Tab leaves it for AddXButton.
        const QList<QWidget *> order = {form->AddXButton,  form->ExitButton, form->DelXButton,
                                        form->CalcButton,  form->SaveButton, form->LoadButton,
                                        form->PButton,     form->EditXLabel, form->EditYLabel,
                                        form->StringGridY, form->AddYButton, form->DelYButton};
        for (QWidget *expected : order) {
            key(Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // When a grid is reached, the focus may be on a child of it, hence the ancestor test.
            QVERIFY2(focus == expected || expected->isAncestorOf(focus),
                     qPrintable(expected->objectName()));
        }
        // The loop ends on DelYButton, so one step back must land on AddYButton.
        key(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form->AddYButton);
    }

    void typingReachesTheSheetBeforeItIsConfirmed()
    {
        // No Enter or move to another cell follows, so the value must get into the sheet with the
        // typing itself.
        type(QStringLiteral("12.5"));
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("12.5"));
        // Goes to whichever widget now has the focus and must add to the text, not replace it. The
        // full-width zero takes two bytes in CP932, so the cell grows from 4 to 6 bytes.
        typeText(QApplication::focusWidget(), QStringLiteral("０"));
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("12.5") + Cp932("０"));
    }

    void typingReplacesTheBlankOfAnInsertedRow()
    {
        // The new row goes in after the selected row 1 and holds a single space. The selection
        // stays on row 1, so Down is needed to reach row 2.
        form->AddXButton->click();
        form->StringGridX->setFocus();
        key(Qt::Key_Down);
        type(QStringLiteral("165"));
        // A result of " 165" would mean that the blank was kept in front of the typed text.
        QCOMPARE(form->data().sheetX.Cells(1, 2), QByteArray("165"));
        // Typing back in row 1 must leave the value of row 2 alone, which the last comparison
        // checks.
        key(Qt::Key_Up);
        type(QStringLiteral("7"));
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("7"));
        QCOMPARE(form->data().sheetX.Cells(1, 2), QByteArray("165"));
    }

    void typingInTheNameBoxesReachesTheNames()
    {
        form->EditXLabel->setFocus();
        // With the whole default name selected, the typed text replaces it instead of joining it.
        form->EditXLabel->selectAll();
        typeText(form->EditXLabel, QStringLiteral("身長"));
        QCOMPARE(form->data().nameX, Cp932("身長"));
    }

    // A name box says why it refuses a paste, as a sheet does; the name stays.
    void aNameBoxRefusesAPasteOutsideCp932WithAMessage_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("nameAfter");
        QTest::addColumn<QByteArrayList>("messages");
        // The message ends with the code point that CP932 lacks, so the user can find the
        // character in the pasted text.
        const QByteArrayList refused{
            Cp932("貼り付けられません。Shift_JIS で表せない文字があります: ") + "U+1F600"};
        for (const char *route : {"Ctrl+V", "Shift+Insert", "menu"}) {
            QTest::addRow("%s, refused", route)
                << route << QStringLiteral("身長\U0001F600") << QStringLiteral("Ｘ変数") << refused;
            // The test selects only the first character, so pasting 身長 over the Ｘ of Ｘ変数 gives
            // 身長変数.
            QTest::addRow("%s, pasted", route) << route << QStringLiteral("身長")
                                               << QStringLiteral("身長変数") << QByteArrayList();
        }
        // Dropped, as on the sheet's typing box.
        for (const char *route : {"drop", "drop on the typing box"})
            QTest::addRow("%s, refused", route)
                << route << QStringLiteral("身長\U0001F600") << QStringLiteral("Ｘ変数") << refused;
    }

    void aNameBoxRefusesAPasteOutsideCp932WithAMessage()
    {
        QFETCH(QString, route);
        QFETCH(QString, pasted);
        QFETCH(QString, nameAfter);
        QFETCH(QByteArrayList, messages);
        QGuiApplication::clipboard()->setText(pasted);
        form->EditXLabel->setFocus();
        // A refused paste must leave this selected character in place too; losing it would show as
        // 変数.
        form->EditXLabel->setSelection(0, 1);
        if (route.startsWith("drop")) {
            QWidget *target = form->EditXLabel;
            if (route == "drop on the typing box") {
                // The typing box belongs to the grid, so the grid gets the focus first and the
                // pointer is checked before anything is sent to it.
                form->StringGridX->setFocus();
                target = form->StringGridX->TypingBox();
                QVERIFY(target);
            }
            // Both events hold only a pointer to this object, so it has to outlive them.
            QMimeData mime;
            mime.setText(pasted);
            const QPoint at(5, 5);
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
            // Keeps the event loop running while it waits, so a message shown after the drop
            // handler has returned is still seen.
            QTRY_COMPARE(platform->messages, messages);
            // Holds for both targets: the refused text must not end up in the sheet, whichever box
            // it was dropped on.
            QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray());
        } else if (route == "Ctrl+V") {
            QTest::keyClick(form->EditXLabel, Qt::Key_V, Qt::ControlModifier);
        } else if (route == "Shift+Insert") {
            QTest::keyClick(form->EditXLabel, Qt::Key_Insert, Qt::ShiftModifier);
        } else {
            // The user picks 貼り付け in the right button's menu.
            QTimer::singleShot(0, this, [] {
                // The timer is set before the menu is asked for, because a menu that runs its own
                // event loop would hold up sendEvent() until it is closed. With no popup open
                // there is nothing to pick.
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (menu == nullptr)
                    return;
                for (QAction *action : menu->actions()) {
                    // Comparing with Qt's own translation works in whatever language is loaded.
                    // Only the start is compared because Qt adds the shortcut to the action's
                    // text.
                    if (action->text().startsWith(QLineEdit::tr("&Paste")))
                        action->trigger();
                }
                // Closing the menu lets a blocked sendEvent() return, even if no action matched.
                menu->close();
            });
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                                    form->EditXLabel->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(form->EditXLabel, &click);
        }
        // In the rows where the paste succeeds the expected list is empty, so a needless message
        // fails as well.
        QCOMPARE(platform->messages, messages);
        QCOMPARE(form->EditXLabel->text(), nameAfter);
        // The box and the stored name are checked separately, since one could change without the
        // other. Cp932() is given UTF-8 and returns the bytes as the data holds them.
        QCOMPARE(form->data().nameX, Cp932(nameAfter.toUtf8().constData()));
    }

    void rowButtonsEditTheSelectedRow_data()
    {
        // Both row numbers are sheet rows, counted from 1 because row 0 is the heading.
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("currentAfter");
        const QStringList abcd = {"a", "b", "c", "d"};
        // An insert puts the blank below the selected row and leaves the selection where it was:
        // with row 2 selected, the blank becomes row 3 and c moves to row 4.
        QTest::newRow("insert after row 2")
            << 2 << true << QStringList{"a", "b", " ", "c", "d"} << 2;
        QTest::newRow("insert after last")
            << 4 << true << QStringList{"a", "b", "c", "d", " "} << 4;
        // The selection keeps its number, so row 2 is now c, the value that moved up.
        QTest::newRow("delete row 2") << 2 << false << QStringList{"a", "c", "d"} << 2;
        // Row 4 no longer exists once three values are left, so the selection falls back to row 3.
        QTest::newRow("delete last row") << 4 << false << QStringList{"a", "b", "c"} << 3;
    }

    void rowButtonsEditTheSelectedRow()
    {
        QFETCH(int, selected);
        QFETCH(bool, insert);
        QFETCH(QStringList, expected);
        QFETCH(int, currentAfter);
        typeSheet(form->StringGridY, form->AddYButton, {"a", "b", "c", "d"});
        form->StringGridY->setCurrentIndex(form->StringGridY->IndexOf(selected));
        (insert ? form->AddYButton : form->DelYButton)->click();
        QCOMPARE(shownValues(form->data().sheetY), expected);
        // The sheet and the grid each have a current row; a button must leave the two in
        // agreement.
        QCOMPARE(form->data().sheetY.CurrentCell().row, currentAfter);
        QCOMPARE(form->StringGridY->currentIndex(), form->StringGridY->IndexOf(currentAfter));
        // The X sheet still has its one empty value, which shows that the Y buttons touch only
        // their own sheet.
        QCOMPARE(shownValues(form->data().sheetX), QStringList{""});
    }

    // A sheet keeps at least one value row, and refusing the deletion must not clear the value in
    // it either.
    void deletingTheOnlyRowKeepsIt()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"a"});
        form->DelXButton->click();
        QCOMPARE(shownValues(form->data().sheetX), QStringList{"a"});
    }

    void aFailedActionShowsTheErrorBoxAndLeavesTheWindowUsable()
    {
        // The answer has to be in place first, because click() returns only after the load has
        // been tried.
        platform->answerFileDialog(dir->filePath(QStringLiteral("missing.dat")));
        form->LoadButton->click();
        QCOMPARE(platform->errors, QStringList{QStringLiteral("ファイルが見つかりません.")});
        // A message that ends in ")" gets no ".".
        platform->answerFileDialog(dir->path());
        form->SaveButton->click();
        // value(1) gives an empty string if there was no second error, so the comparison fails
        // instead of the index going out of range.
        QCOMPARE(platform->errors.value(1), QStringLiteral("I/O エラー (21)"));
        // After both failures a button must still work: the sheet goes from 2 rows to 3, and the
        // failed load has left the name as it was.
        form->AddXButton->click();
        QCOMPARE(form->data().sheetX.RowCount(), 3);
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("Ｘ変数"));
    }

    void theBusyCursorShowsWhileWorkRunsAndNeverOverABox()
    {
        // A listing works under the busy cursor; its dialog does not.
        platform->hasPrinter = true;
        typeSheet(form->StringGridX, form->AddXButton, {"1", "2"});
        form->PButton->click();
        QCOMPARE(platform->cursors, QList<QByteArray>{"ordinary"});
        // Without this check the next comparison would also pass when nothing was printed, since
        // an empty list equals a list of no "busy" entries.
        QVERIFY(!platform->printer.cursors.isEmpty());
        QCOMPARE(platform->printer.cursors,
                 QList<QByteArray>(platform->printer.cursors.size(), "busy"));
        // A null override cursor means that the busy cursor was taken off again after the work.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // A load or save that fails gives the cursor back before its error box.
        platform->answerFileDialog(dir->filePath(QStringLiteral("missing.dat")));
        form->LoadButton->click();
        platform->answerFileDialog(dir->filePath(QStringLiteral("no-such-folder/x.dat")));
        form->SaveButton->click();
        QCOMPARE(platform->errors.size(), 2);
        // One entry from the print dialog, then a file dialog and an error box for each of the two
        // failures: 1 + 2 + 2 = 5.
        QCOMPARE(platform->cursors, QList<QByteArray>(5, "ordinary"));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void assistiveClientsCanReadControlsAndCells()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"12.5", "abc"});
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(form->StringGridX);
        QVERIFY(grid && grid->tableInterface());
        // The accessible table counts value rows only, so it reports 2 where the sheet itself,
        // with its heading, has 3.
        QCOMPARE(grid->tableInterface()->rowCount(), 2);
        QCOMPARE(grid->tableInterface()->columnCount(), 1);
        // cellAt() takes the row first and counts from 0, unlike Cells(): (1, 0) is the second
        // value, which the sheet keeps at Cells(1, 2).
        QAccessibleTableCellInterface *cell =
            grid->tableInterface()->cellAt(1, 0)->tableCellInterface();
        // Qt hands its header cells to the caller.
        const auto names = [](const QList<QAccessibleInterface *> &cells) {
            QStringList texts;
            for (QAccessibleInterface *header : cells)
                texts << header->text(QAccessible::Name);
            // Qt deletes an interface by its id, and registering is what gives it one. This is a
            // second loop so that the names are read before their interfaces go.
            for (QAccessibleInterface *header : cells)
                QAccessible::deleteAccessibleInterface(
                    QAccessible::registerAccessibleInterface(header));
            return texts;
        };
        QCOMPARE(names(cell->rowHeaderCells()), QStringList{QStringLiteral("2番目")});
        QCOMPARE(names(cell->columnHeaderCells()), QStringList{QStringLiteral("   X  =")});
        QCOMPARE(grid->tableInterface()->cellAt(1, 0)->text(QAccessible::Name),
                 QStringLiteral("abc"));
        // Every child is the corner, a header carrying the sheet's own text,
        // or a value cell: no number of Qt's own among them.
        QStringList children;
        for (int i = 0; i < grid->childCount(); ++i)
            children << grid->child(i)->text(QAccessible::Name);
        // The children run row by row, heading column first: three rows of two, starting with the
        // empty corner.
        QCOMPARE(children, (QStringList{"", "   X  =", "1番目", "12.5", "2番目", "abc"}));
        QAccessibleInterface *button = QAccessible::queryAccessibleInterface(form->CalcButton);
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("計  算"));
        QAccessibleInterface *name = QAccessible::queryAccessibleInterface(form->EditXLabel);
        QCOMPARE(name->role(), QAccessible::EditableText);
        QCOMPARE(name->text(QAccessible::Value), QStringLiteral("Ｘ変数"));
        // The box's name is the text of Label1, while its value is what has been typed, so a
        // screen reader can tell the two apart.
        QCOMPARE(name->text(QAccessible::Name), QStringLiteral("Ｘのラベル"));
    }

    void aShownWindowGoesWithTextBeingTyped_data()
    {
        QTest::addColumn<bool>("inASheet");
        QTest::newRow("typing box") << true;
        QTest::newRow("name box") << false;
    }

    // Destroyed as it stands, shown, with a box open on typed text: nothing
    // of the window is used once it has gone (the sanitized build checks).
    void aShownWindowGoesWithTextBeingTyped()
    {
        QFETCH(bool, inASheet);
        if (!inASheet) {
            // The sheet case needs no such step, because the X grid has the focus from the start.
            form->EditXLabel->setFocus();
            form->EditXLabel->selectAll();
        }
        type(QStringLiteral("12.5"));
        QVERIFY(form->isVisible());
        // Makes sure the box really is open on the typed text; otherwise the destruction below
        // would not exercise the case.
        QCOMPARE(typingBox()->text(), QStringLiteral("12.5"));
        // Destroys the window without closing it first, so the open box goes down together with
        // its owners.
        form.reset();
    }

    // The status line reads as a notification named 状態 whose text is the
    // status, and each new status is announced as it showing anew (what
    // Qt's AT-SPI bridge passes on and screen readers speak), so the end of
    // 計算 is heard wherever the focus is.
    void theStatusLineIsAnnounced()
    {
        // Offscreen, Qt tells assistive technology nothing until told to.
        QPlatformAccessibility *accessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(accessibility);
        accessibility->setActive(true);
        // The object is set and the list emptied before the handler goes in, so nothing left from
        // earlier is counted.
        watchedObject = form->MsgLabel;
        shownTexts.clear();
        QAccessible::installUpdateHandler(recordShown);
        // A failed comparison returns from the function early, and the handler and the active
        // state are global to the process. The guard puts both back on that path too, so later
        // tests are not affected.
        const auto restore = qScopeGuard([accessibility] {
            QAccessible::installUpdateHandler(nullptr);
            accessibility->setActive(false);
        });

        typeSheet(form->StringGridX, form->AddXButton, {"1", "2", "3"});
        typeSheet(form->StringGridY, form->AddYButton, {"2", "4", "6"});
        // CalcButton asks for a file for its report, so the answer is supplied before the click.
        platform->answerFileDialog(dir->filePath(QStringLiteral("report.txt")));
        form->CalcButton->click();
        // Exactly two announcements: filling the sheets beforehand must not cause one, and the
        // closing status must come after the opening one.
        QCOMPARE(shownTexts, (QStringList{"計算を始めます", "計算を終了しました"}));

        QAccessibleInterface *status = QAccessible::queryAccessibleInterface(form->MsgLabel);
        QCOMPARE(status->role(), QAccessible::Notification);
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("状態"));
        // The name stays fixed while the status is read as text, so a client has to use the text
        // interface to get the current message.
        QCOMPARE(status->textInterface()->text(0, status->textInterface()->characterCount()),
                 QStringLiteral("計算を終了しました"));
    }

    void exitAndTheCloseBoxBothEndTheWindow()
    {
        form->ExitButton->click();
        QVERIFY(!form->isVisible());
        // Exit hides the window but the form object lives on, so it can be shown again to try the
        // second way out.
        form->show();
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
    }

    void enlargingLeavesComponentsInPlace()
    {
        // Grows the window from its initial 567 by 433; the two rectangles are the same as those
        // in placesComponents_data().
        form->resize(900, 700);
        QCOMPARE(form->ExitButton->geometry(), QRect(464, 304, 75, 25));
        QCOMPARE(form->StringGridY->geometry(), QRect(256, 104, 169, 225));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated meta-object code has to be
// included here, after the class.
WINDOW_TEST_MAIN(TstWindow)
#include "tst_window.moc"
