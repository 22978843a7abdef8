#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/grid/SheetContextMenu.h"
#include "app/window/HelpWindow.h"
#include "app/window/TForm1.h"
#include "sheets/SampleSheet.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// What an action left behind, to hold a key's doing against its button's.
struct Outcome
{
    QStringList x, y;
    QByteArray nameX, nameY;
    QStringList dialogs; // the file dialogs' titles, in order
    QByteArrayList messages;
    QStringList errors;
    QByteArrayList printed;
    QByteArray file; // the file the action wrote, if any
    QString status;
    int xCurrentRow = 0;
    int yCurrentRow = 0;
    QString undoText; // the newest step, as 元に戻す names it

    friend bool operator==(const Outcome &, const Outcome &) = default;
};

} // namespace

// The keys of the buttons, each doing exactly what its button does; the
// context menu's key; the F1 guide.
class TstButtonKeys : public WindowTestCase
{
    Q_OBJECT

    // A user at the keyboard: Y typed, then X typed value, Return, value, …,
    // which leaves an empty row open below the last X value.
    void typeColumns(bool endInY)
    {
        typeSheet(form->StringGridY, form->AddYButton, {"2", "4", "6"});
        form->StringGridX->setFocus();
        for (const char *value : {"1", "2", "3"}) {
            type(QString::fromUtf8(value));
            key(Qt::Key_Return);
        }
        QCOMPARE(form->data().sheetX.RowCount(), 5);
        if (endInY) {
            form->StringGridY->setFocus();
            form->StringGridY->setCurrentIndex(form->StringGridY->IndexOf(2));
        }
    }

    QAction *undoAction() const
    {
        for (QAction *action : form->actions())
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)))
                return action;
        return nullptr;
    }

    // One run in a fresh window: the columns typed, the focus where `focus`
    // says, then the key pressed or the button clicked as a user clicks.
    QPushButton *buttonNamed(const QString &name) const
    {
        for (QPushButton *button : form->findChildren<QPushButton *>())
            if (button->text() == name)
                return button;
        return nullptr;
    }

    Outcome run(QKeyCombination keys, const QString &button, const QString &focus, bool byKey)
    {
        closeWindow();
        openWindow();
        if (!activated(*form))
            return {};
        platform->hasPrinter = true;
        WriteFileBytes(path("in.dat"), "A\r\n2\r\n7\r\n8\r\nB\r\n1\r\n9\r\n");
        platform->answerFileDialog(path(button == QStringLiteral("読  出") ? "in.dat" : "out.txt"));
        typeColumns(focus == "Y" || focus == "Y, then a name box");
        if (focus == "Y, then a name box")
            form->EditYLabel->setFocus();
        if (byKey)
            press(keys);
        else
            QTest::mouseClick(buttonNamed(button), Qt::LeftButton);

        Outcome outcome{shownValues(form->data().sheetX),
                        shownValues(form->data().sheetY),
                        form->data().nameX,
                        form->data().nameY,
                        {},
                        platform->messages,
                        platform->errors,
                        platform->printer.lines,
                        ReadFileBytes(path("out.txt")),
                        form->MsgLabel->text(),
                        form->data().sheetX.CurrentCell().row,
                        form->data().sheetY.CurrentCell().row,
                        undoAction()->text()};
        for (const ScriptedPlatform::FileDialogCall &dialog : platform->fileDialogs)
            outcome.dialogs << dialog.title;
        return outcome;
    }

private slots:
    void init()
    {
        openWindow();
        QVERIFY(activated(*form));
    }

    void cleanup() { closeWindow(); }

    void eachKeyDoesWhatItsButtonDoes_data()
    {
        QTest::addColumn<int>("keys");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("focus");
        const auto add = [](const char *name, QKeyCombination keys, const char *button,
                            const char *focus) {
            QTest::newRow(name) << keys.toCombined() << QString::fromUtf8(button)
                                << QString::fromUtf8(focus);
        };
        add("Ctrl+S 保存", Qt::CTRL | Qt::Key_S, "保  存", "X");
        add("Ctrl+O 読出", Qt::CTRL | Qt::Key_O, "読  出", "X");
        add("Ctrl+P 印刷", Qt::CTRL | Qt::Key_P, "印  刷", "X");
        add("F9 計算", QKeyCombination(Qt::Key_F9), "計  算", "X");
        add("Insert 追加（X）", QKeyCombination(Qt::Key_Insert), "追 加（X）", "X");
        add("Ctrl+Delete 削除（X）", Qt::CTRL | Qt::Key_Delete, "削 除（X）", "X");
        add("Insert 追加（Y）", QKeyCombination(Qt::Key_Insert), "追 加（Y）", "Y");
        add("Ctrl+Delete 削除（Y）", Qt::CTRL | Qt::Key_Delete, "削 除（Y）", "Y");
        add("Insert, Y had the focus last", QKeyCombination(Qt::Key_Insert), "追 加（Y）",
            "Y, then a name box");
    }

    // Pressed in the typing box of the empty row Return opened, each key
    // takes that row away first, as the click does, and then acts as it.
    void eachKeyDoesWhatItsButtonDoes()
    {
        QFETCH(int, keys);
        QFETCH(QString, button);
        QFETCH(QString, focus);
        QVERIFY(buttonNamed(button));
        const QKeyCombination combination = QKeyCombination::fromCombined(keys);
        const Outcome clicked = run(combination, button, focus, false);
        const Outcome pressed = run(combination, button, focus, true);
        QCOMPARE(pressed.x, clicked.x);
        QCOMPARE(pressed.y, clicked.y);
        QCOMPARE(pressed.nameX, clicked.nameX);
        QCOMPARE(pressed.dialogs, clicked.dialogs);
        QCOMPARE(pressed.messages, clicked.messages);
        QCOMPARE(pressed.errors, clicked.errors);
        QCOMPARE(pressed.printed, clicked.printed);
        QCOMPARE(pressed.file, clicked.file);
        QCOMPARE(pressed.status, clicked.status);
        QCOMPARE(pressed.xCurrentRow, clicked.xCurrentRow);
        QCOMPARE(pressed.yCurrentRow, clicked.yCurrentRow);
        QCOMPARE(pressed.undoText, clicked.undoText);
        QVERIFY(pressed == clicked);
        QVERIFY(pressed.errors.isEmpty());
        QVERIFY(!pressed.x.isEmpty());
    }

    // What the keys then did, by hand: the empty row went first.
    void theKeysActOnTheColumnsAsTyped()
    {
        typeColumns(false);
        platform->answerFileDialog(path("out.dat"));
        press(Qt::CTRL | Qt::Key_S);
        QCOMPARE(ReadFileBytes(path("out.dat")), Cp932("Ｘ変数\r\n3\r\n1\r\n2\r\n3\r\n"
                                                       "Ｙ変数\r\n3\r\n2\r\n4\r\n6\r\n"));
        // The focus stays in the sheet, on the row above the one taken away.
        QVERIFY(typingBox());
        QVERIFY(form->StringGridX->isAncestorOf(typingBox()));
        QCOMPARE(form->data().sheetX.CurrentCell().row, 3);

        press(Qt::Key_Insert);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"1", "2", "3", " "}));
        press(Qt::CTRL | Qt::Key_Delete);
        press(Qt::CTRL | Qt::Key_Delete);
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"1", "2"}));
        QVERIFY(form->StringGridX->isAncestorOf(typingBox()));

        platform->answerFileDialog(path("report.txt"));
        press(QKeyCombination(Qt::Key_F9));
        QVERIFY(ReadFileBytes(path("report.txt")).endsWith(Cp932("自由度 = 3\r\n")));
        QCOMPARE(QApplication::focusWidget(), form->ExitButton);
    }

    // In a name box Ctrl+Delete deletes the word after the cursor; no row goes.
    void aNameBoxKeepsCtrlDelete()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"1", "2"});
        form->EditXLabel->setFocus();
        typeName(form->EditXLabel, QStringLiteral("身長 cm"));
        form->EditXLabel->setCursorPosition(2);
        press(Qt::CTRL | Qt::Key_Delete);
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("身長cm"));
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"1", "2"}));
    }

    void theMenuShowsItsKeys()
    {
        const SheetContextMenu menu(*form->StringGridX, nullptr);
        QCOMPARE(menu.pasteAction()->shortcut(), QKeySequence(QKeySequence::Paste));
        QVERIFY(menu.copyValuesAction()->shortcut().isEmpty());
        QCOMPARE(menu.halfWidthAction()->text(), QStringLiteral("数字を半角に直す"));
    }

    // F1 opens the guide beside the window; the window goes on taking keys.
    void helpOpensAGuideThatBlocksNothing()
    {
        form->StringGridX->setFocus();
        press(QKeyCombination(Qt::Key_F1));
        const QList<HelpWindow *> guides = form->findChildren<HelpWindow *>();
        QCOMPARE(guides.size(), 1);
        HelpWindow *guide = guides[0];
        QVERIFY(guide->isVisible());
        QVERIFY(!guide->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(guide->windowTitle(), QStringLiteral("キーとメニュー"));
        for (const char *item : {"Ctrl+S", "保存", "Ctrl+O", "読出", "Ctrl+P", "印刷", "F9", "計算",
                                 "Insert", "追加", "Ctrl+Delete", "削除", "F1", "Ctrl+Z",
                                 "値をコピー", "貼り付け（Ctrl+V）", "数字を半角に直す"})
            QVERIFY2(guide->text().contains(QString::fromUtf8(item)), item);

        // The window's keys still work; F1 again brings back the same guide.
        QVERIFY(activated(*form));
        form->StringGridX->setFocus();
        type(QStringLiteral("5"));
        QCOMPARE(form->data().sheetX.Cells(1, 1), QByteArray("5"));
        guide->hide();
        press(QKeyCombination(Qt::Key_F1));
        QVERIFY(guide->isVisible());
        QCOMPARE(form->findChildren<HelpWindow *>().size(), 1);
        guide->close();
    }
};

WINDOW_TEST_MAIN(TstButtonKeys)
#include "tst_buttonkeys.moc"
