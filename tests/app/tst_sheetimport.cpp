/*
 * Drives a real window through imports of one- and two-column blocks and compares sheets, names,
 * status line and recorded boxes with expected values. The import tests start from
 * fillBothSheets(), bring data by clipboard, menu, drop or start-up, and mostly end in
 * verifyOneStep(), which undoes and redoes the import. The scripted platform stands in for
 * dialogs: an answer is queued before the action that opens the dialog, and the lists it keeps are
 * read afterwards. Order matters, because undo checks count steps back from the last one made by
 * fillBothSheets().
 */
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/grid/SheetContextMenu.h"
#include "app/window/OpenAtStartUp.h"
#include "app/window/TForm1.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QAction>
#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include <memory>

// Data that comes into the sheets as a block: two columns pasted at once, a
// header line as the sheet's name, a sheet emptied or replaced, and
// two-column text files (CSV, TSV) from the menu, a drop or the command line.
class TstSheetImport : public WindowTestCase
{
    Q_OBJECT

    TStringGrid *grid(const QString &side) const
    {
        // Any text other than "X" gives the Y grid, so the data rows must spell the side exactly.
        return side == "X" ? form->StringGridX : form->StringGridY;
    }

    // The typing box open at `row` of the sheet.
    void enter(TStringGrid *sheet, int row)
    {
        // Focus goes to the sheet before its current cell changes, and the comparison stops here
        // if the row was not reached. A failed check in a helper returns from the helper alone;
        // the calling test still runs on.
        sheet->setFocus();
        sheet->setCurrentIndex(sheet->IndexOf(row));
        QCOMPARE(sheet->sheet().CurrentCell().row, row);
    }

    // Needs the typing box to be in place already, so callers run enter() first: the row it stands
    // in decides whether a one-column header becomes a name.
    void paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    }

    // X a, b, c named "前X" and Y 1, 2, 3, 4 named "前Y": data the imports
    // replace and undo gives back.
    void fillBothSheets()
    {
        // The order of the four entries matters to the undo checks: X values, Y values, X name, Y
        // name. The Y name is thus the newest step before each import.
        typeSheet(form->StringGridX, form->AddXButton, {"a", "b", "c"});
        typeSheet(form->StringGridY, form->AddYButton, {"1", "2", "3", "4"});
        // Each name a step of its own, as the user types it.
        form->EditXLabel->setFocus();
        typeName(form->EditXLabel, QStringLiteral("前X"));
        form->EditYLabel->setFocus();
        typeName(form->EditYLabel, QStringLiteral("前Y"));
        // Leaves the Y name field, so the tests begin with the focus outside both sheets and both
        // names.
        focusButton(form->CalcButton);
    }

    // Compares the stored values, the name fields and the grids' row counts. An emptied sheet
    // counts as one row holding an empty text, so its expected list is {""} and not {}.
    void verifyShown(const QStringList &x, const QStringList &y, const QString &nameX,
                     const QString &nameY)
    {
        QCOMPARE(shownValues(form->data().sheetX), x);
        QCOMPARE(shownValues(form->data().sheetY), y);
        QCOMPARE(form->EditXLabel->text(), nameX);
        QCOMPARE(form->EditYLabel->text(), nameY);
        // The window shows names as QString while the data holds CP932 bytes, so the expected name
        // is converted from UTF-8 before the comparison.
        QCOMPARE(form->data().nameX, Cp932(nameX.toUtf8().constData()));
        QCOMPARE(form->data().nameY, Cp932(nameY.toUtf8().constData()));
        // What the grids show is what the sheets hold.
        QCOMPARE(form->StringGridX->model()->rowCount(), int(x.size()));
        QCOMPARE(form->StringGridY->model()->rowCount(), int(y.size()));
    }

    // The state that a single undo must reach after an import, and that a cancelled or refused
    // import must leave untouched. Its literals have to match those in fillBothSheets().
    void verifyFilledBefore()
    {
        verifyShown({"a", "b", "c"}, {"1", "2", "3", "4"}, QStringLiteral("前X"),
                    QStringLiteral("前Y"));
    }

    // One step: undone, both sheets and names are back; redone, the import.
    void verifyOneStep(const QStringList &x, const QStringList &y, const QString &nameX,
                       const QString &nameY)
    {
        verifyShown(x, y, nameX, nameY);
        // Exactly one undo is made. If an import recorded values and names as two steps, part of
        // it would still be there and the next check would fail. The import must therefore be the
        // newest step when this is called. After the redo the imported state is back, and callers
        // may go on from it.
        undo();
        verifyFilledBefore();
        redo();
        verifyShown(x, y, nameX, nameY);
    }

    // The platform records messages as CP932 bytes but errors as QString, so expected messages
    // alone pass through here.
    static QList<QByteArray> cp932List(const QStringList &texts)
    {
        QList<QByteArray> list;
        for (const QString &text : texts)
            list << Cp932(text.toUtf8().constData());
        return list;
    }

    // Sends the enter event and then the drop straight to the form, both pointing at the same mime
    // data, which must outlive the two calls. The result is true only if the form accepted both
    // events.
    bool drop(const QString &file)
    {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at(300, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &dropped);
        return enter.isAccepted() && dropped.isAccepted();
    }

    // Finds the action by its Ctrl+Z shortcut among the form's own actions. Its text changes with
    // the newest step, which bringFile() uses as a signal, and its enabled state tells whether
    // there is a step to undo.
    QAction *undoAction() const
    {
        for (QAction *action : form->actions())
            if (action->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_Z)))
                return action;
        return nullptr;
    }

    // The data tables carry this as int, and the tests cast it back with Way(way).
    enum class Way { Menu, Drop, StartUp };

    // The file reaches the window as the user brings it; the test waits
    // until the window has taken it: a step made, or a box shown.
    void bringFile(Way way, const QString &file)
    {
        // Both marks are taken before the file is brought; taken later, they could already include
        // its effect and the wait below would run out.
        const int boxes = int(platform->messages.size() + platform->errors.size());
        const QString lastStep = undoAction()->text();
        switch (way) {
        // The answer is queued first because trigger() opens the dialog. This branch returns
        // without the wait, since the dialog has been recorded by the time trigger() comes back.
        // The size check of 1 allows one file dialog per test.
        case Way::Menu:
            platform->answerFileDialog(file);
            SheetContextMenu(*form->StringGridY, nullptr).textFileAction()->trigger();
            QCOMPARE(platform->fileDialogs.size(), 1);
            QCOMPARE(platform->fileDialogs[0].kind, Platform::FileDialogKind::Open);
            QCOMPARE(platform->fileDialogs[0].title, QStringLiteral("CSV を読み込む"));
            return;
        case Way::Drop:
            QVERIFY(drop(file));
            break;
        case Way::StartUp:
            OpenAtStartUp(*form, file);
            break;
        }
        // A drop or a start-up file may be taken later from the event loop, so this polls while
        // events run. A successful import shows as a new undo text, a refused file as one more
        // message or error. The import's undo text must differ from that of the step before it,
        // here the Y name.
        QTRY_VERIFY(undoAction()->text() != lastStep ||
                    platform->messages.size() + platform->errors.size() > boxes);
    }

private slots:
    void init()
    {
        // Qt Test calls this before each data row too, so every row gets its own window. Sheet
        // contents, undo steps and the recorded dialogs are counted from this start.
        openWindow();
        QVERIFY(activated(*form));
    }

    // Runs after a failed row as well, so the next row does not meet the old window.
    void cleanup() { closeWindow(); }

    void aBlockOfTwoColumnsFillsBothSheets_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        QTest::addColumn<QString>("nameX");
        QTest::addColumn<QString>("nameY");
        QTest::addColumn<bool>("asked"); // the chooser, answered with Return
        QTest::addColumn<QString>("status");
        QTest::newRow("header row")
            << "X" << 1 << "体重\t身長\r\n61.2\t170.5\r\n58\t165\r\n"
            << QStringList{"61.2", "58"} << QStringList{"170.5", "165"} << "体重"
            << "身長" << false << "1 行目を名前にしました。Ctrl+Z で元に戻せます";
        // Pasted at row 3 of Y, the block still replaces both sheets from row 1. The empty second
        // cell after 72 is left off, so X gets three values and Y two. With no header and no
        // column left out, the names stay and the status is empty.
        QTest::newRow("no header row, columns of their own lengths")
            << "Y" << 3 << "61.2\t170\n58\t165\n72\t\n"
            << QStringList{"61.2", "58", "72"} << QStringList{"170", "165"} << "前X"
            << "前Y" << false << "";
        // The third column puts the layout in doubt, so the chooser opens; the proposal takes the
        // first two columns and the status names them.
        QTest::newRow("subjects, weights and a note: the first two columns")
            << "X" << 2 << "被験者\t体重\tメモ\nA\t61.2\t朝\nB\t58\t\nC\t72.5\t\n"
            << QStringList{"A", "B", "C"} << QStringList{"61.2", "58", "72.5"} << "被験者"
            << "体重" << true
            << "1 行目を名前にしました。3 列のうち 被験者 と 体重 を読み込みました。Ctrl+Z "
               "で元に戻せます";
        // The first column holds groups, not values. The group met first goes to X: 男 has 61.2 and
        // 58, 女 has 51, and the group texts become the names instead of the header 群 and 体重.
        QTest::newRow("long layout, group and value")
            << "Y" << 1 << "群\t体重\n男\t61.2\n女\t51\n男\t58\n"
            << QStringList{"61.2", "58"} << QStringList{"51"} << "男"
            << "女" << false << "1 行目を名前にしました。Ctrl+Z で元に戻せます";
    }

    void aBlockOfTwoColumnsFillsBothSheets()
    {
        QFETCH(QString, side);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QFETCH(QString, nameX);
        QFETCH(QString, nameY);
        QFETCH(bool, asked);
        QFETCH(QString, status);
        fillBothSheets();
        enter(grid(side), row);
        if (asked)
            platform->acceptColumnProposal();
        paste(text);
        QCOMPARE(platform->columnProposals.size(), asked ? 1 : 0);
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(form->MsgLabel->text(), status);
        QVERIFY(platform->errors.isEmpty());
        // The typing box stays in its sheet, over the pasted text.
        QCOMPARE(typingBox()->parentWidget()->parentWidget(), grid(side));
        // The box must show the imported value of its current row, not the text that stood there
        // before the paste.
        QCOMPARE(typingBox()->text(),
                 FromCp932(grid(side)->sheet().Value(grid(side)->sheet().CurrentCell().row)));
        focusButton(form->CalcButton);
        verifyOneStep(x, y, nameX, nameY);
    }

    // The chooser's answers to a block in doubt: the proposal (Return), the
    // user's own choice, a cancel, which changes nothing.
    void theChooserDecidesTheLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        QTest::addColumn<QString>("nameX");
        QTest::addColumn<QString>("nameY");
        QTest::addColumn<QString>("status");
        // Here the first line is as numeric as the rest, so it may be names or data. In the next
        // block a third column, ID, stands before the group and value columns.
        const QString years = QStringLiteral("2023\t2024\n512\t498\n530\t470\n");
        const QString groups = QStringLiteral("ID\t群\t値\n1\tA\t5\n2\tB\t7\n3\tA\t6\n");
        QTest::newRow("a header of numbers, Return: the names")
            << years << "Return" << QStringList{"512", "530"} << QStringList{"498", "470"} << "2023"
            << "2024"
            << "1 行目を名前にしました。Ctrl+Z で元に戻せます";
        QTest::newRow("a header of numbers kept as data")
            << years << "no header" << QStringList{"2023", "512", "530"}
            << QStringList{"2024", "498", "470"} << "前X"
            << "前Y"
            << "1 行目 2023, 2024 はデータとして読みました。Ctrl+Z で元に戻せます";
        // The proposal would give X group A with 5 and 6, and Y group B with 7. Swapping the
        // levels turns both values and names round: X is B with 7, Y is A with 5 and 6.
        QTest::newRow("the groups the other way round")
            << groups << "swap" << QStringList{"7"} << QStringList{"5", "6"} << "B"
            << "A"
            << "1 行目を名前にしました。3 列のうち 群 と 値 を読み込みました。Ctrl+Z "
               "で元に戻せます";
        QTest::newRow("cancelled") << groups << "cancel" << QStringList{"a", "b", "c"}
                                   << QStringList{"1", "2", "3", "4"} << "前X"
                                   << "前Y"
                                   << "";
    }

    void theChooserDecidesTheLayout()
    {
        QFETCH(QString, text);
        QFETCH(QString, answer);
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QFETCH(QString, nameX);
        QFETCH(QString, nameY);
        QFETCH(QString, status);
        fillBothSheets();
        // The callback fills this while the chooser is answered, and the test reads it after the
        // second paste. Shared ownership keeps it alive for both, whichever lets go last.
        auto given = std::make_shared<ColumnChoice>();
        platform->answerColumnChooser(
            [answer, given](const ColumnChoice &proposal) -> std::optional<ColumnChoice> {
                ColumnChoice &choice = *given;
                choice = proposal;
                // An empty optional is the cancel. "Return" matches none of the branches, so the
                // proposal goes back unchanged.
                if (answer == "cancel")
                    return std::nullopt;
                if (answer == "no header")
                    choice.header = false;
                if (answer == "swap")
                    std::swap(choice.levelX, choice.levelY);
                return choice;
            });
        enter(form->StringGridX, 1);
        paste(text);
        QCOMPARE(platform->columnProposals.size(), 1);
        QCOMPARE(form->MsgLabel->text(), status);
        focusButton(form->CalcButton);
        // A cancel makes no step, so verifyOneStep() would not fit: its undo would take back the Y
        // name.
        if (answer == "cancel") {
            verifyFilledBefore();
            return;
        }
        verifyOneStep(x, y, nameX, nameY);
        // The same first row again: the chooser opens set to that choice.
        platform->acceptColumnProposal();
        enter(form->StringGridX, 1);
        paste(text);
        QCOMPARE(platform->columnProposals.size(), 2);
        // Index 1 is the second opening. For "no header" it must already come with header false,
        // and for "swap" with the levels exchanged, which shows that the answer was kept and not
        // just applied once.
        QVERIFY(platform->columnProposals[1] == *given);
        verifyShown(x, y, nameX, nameY);
    }

    void aHeaderLineNamesTheSheet_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("name");
        // One column overwrites cells from the current row and leaves the rest: 体重 becomes the
        // name, 61.2 and 58 replace a and b, and c stays. A header is taken as a name only at row
        // 1 with numbers below it; the last two rows break one condition each.
        QTest::newRow("X at row 1") << "X" << 1 << "体重\n61.2\n58\n"
                                    << QStringList{"61.2", "58", "c"} << "体重";
        QTest::newRow("Y at row 1, CR LF") << "Y" << 1 << "身長\r\n170\r\n"
                                           << QStringList{"170", "2", "3", "4"} << "身長";
        QTest::newRow("at row 2 the line is a value") << "X" << 2 << "体重\n61.2\n"
                                                      << QStringList{"a", "体重", "61.2"} << "前X";
        QTest::newRow("a text below: all values") << "X" << 1 << "体重\n61.2\nx\n"
                                                  << QStringList{"体重", "61.2", "x"} << "前X";
    }

    void aHeaderLineNamesTheSheet()
    {
        QFETCH(QString, side);
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QStringList, values);
        QFETCH(QString, name);
        fillBothSheets();
        enter(grid(side), row);
        paste(text);
        QVERIFY(platform->messages.isEmpty());
        focusButton(form->CalcButton);
        // The expectation starts as the filled state and only the pasted side is replaced, so the
        // test also proves that the other sheet and its name are untouched.
        QStringList x = {"a", "b", "c"};
        QStringList y = {"1", "2", "3", "4"};
        QString nameX = QStringLiteral("前X");
        QString nameY = QStringLiteral("前Y");
        (side == "X" ? x : y) = values;
        (side == "X" ? nameX : nameY) = name;
        verifyOneStep(x, y, nameX, nameY);
    }

    void clearAndReplace_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("name");
        // Clearing keeps the sheet's name and leaves one empty row. The clipboard column plays no
        // part in this row.
        QTest::newRow("シートを空にする")
            << "シートを空にする" << QString() << QStringList{""} << "前X";
        QTest::newRow("置き換えて貼り付け") << "置き換えて貼り付け"
                                            << "7\n8\n"
                                            << QStringList{"7", "8"} << "前X";
        // A single value without a line end must also replace the whole sheet, shrinking it from
        // three rows to one, not just fill the current cell.
        QTest::newRow("置き換えて貼り付け, one line") << "置き換えて貼り付け"
                                                      << "7" << QStringList{"7"} << "前X";
        QTest::newRow("置き換えて貼り付け with a header line") << "置き換えて貼り付け"
                                                               << "体重\n61.2\n"
                                                               << QStringList{"61.2"} << "体重";
    }

    // From the current row 3, whatever it is: the whole sheet goes.
    void clearAndReplace()
    {
        QFETCH(QString, item);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, values);
        QFETCH(QString, name);
        fillBothSheets();
        QGuiApplication::clipboard()->setText(clipboard);
        enter(form->StringGridX, 3);
        // The menu is built after enter(), so it is handed the typing box that is open at row 3.
        SheetContextMenu menu(*form->StringGridX, typingBox());
        QAction *action =
            item == "シートを空にする" ? menu.clearAction() : menu.replacingPasteAction();
        QCOMPARE(action->text(), item);
        QVERIFY(menu.actions().contains(action));
        action->trigger();
        // The current cell ends on the last value: row 2 for 7 and 8, row 1 for a cleared sheet.
        // The typing box has that value selected.
        QCOMPARE(form->data().sheetX.CurrentCell().row, int(values.size()));
        QCOMPARE(typingBox()->selectedText(), values.last());
        // The grid's heading cell must survive the clearing, and it stays the same even when the
        // header line renames the sheet.
        QCOMPARE(form->data().sheetX.Cells(1, 0), Cp932("   X  ="));
        focusButton(form->CalcButton);
        verifyOneStep(values, {"1", "2", "3", "4"}, name, QStringLiteral("前Y"));
    }

    // Works on the new window without filling it, since any earlier step would leave undo enabled
    // and hide whether clearing added one.
    void clearingAnEmptySheetIsNoStep()
    {
        SheetContextMenu(*form->StringGridX, nullptr).clearAction()->trigger();
        QVERIFY(!undoAction()->isEnabled());
        QCOMPARE(shownValues(form->data().sheetX), QStringList{""});
    }

    void aTextFileFillsBothSheets_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        QTest::addColumn<QString>("nameX");
        QTest::addColumn<QString>("nameY");
        QTest::addColumn<bool>("asked"); // the chooser, answered with Return
        QTest::addColumn<QString>("status");
        // The same bytes serve with a byte-order mark and without one, so the encoding has to be
        // recognised both ways.
        const QByteArray utf8 = QStringLiteral("体重,身長\r\n61.2,170\r\n58,165\r\n").toUtf8();
        QTest::newRow("UTF-8 CSV with a byte-order mark, from the menu")
            << int(Way::Menu) << "体重.csv"
            << "\xEF\xBB\xBF" + utf8 << QStringList{"61.2", "58"} << QStringList{"170", "165"}
            << "体重"
            << "身長" << false << "1 行目を名前にしました。Ctrl+Z で元に戻せます";
        // The upper-case extension and the CP932 bytes are both part of the case; tabs separate
        // the cells, and the group layout is split as in a paste.
        QTest::newRow("CP932 TSV, dropped")
            << int(Way::Drop) << "a.TSV" << Cp932("群\t体重\r\n男\t61.2\r\n女\t51\r\n男\t58\r\n")
            << QStringList{"61.2", "58"} << QStringList{"51"} << "男"
            << "女" << false << "1 行目を名前にしました。Ctrl+Z で元に戻せます";
        QTest::newRow("UTF-8 CSV without a mark, at start-up")
            << int(Way::StartUp) << "b.csv" << utf8 << QStringList{"61.2", "58"}
            << QStringList{"170", "165"} << "体重"
            << "身長" << false << "1 行目を名前にしました。Ctrl+Z で元に戻せます";
        // The empty middle cell of the second line is left off, giving X 1.5 and 3 but Y only 2.
        // Without a header the status calls the columns by number, and the old names stay.
        QTest::newRow("semicolons, a third column, no header")
            << int(Way::Menu) << "c.csv" << QByteArray("1.5;2;x\n3;;y\n") << QStringList{"1.5", "3"}
            << QStringList{"2"} << "前X"
            << "前Y" << true << "3 列のうち 列 1 と 列 2 を読み込みました";
    }

    void aTextFileFillsBothSheets()
    {
        QFETCH(int, way);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QFETCH(QString, nameX);
        QFETCH(QString, nameY);
        QFETCH(bool, asked);
        QFETCH(QString, status);
        fillBothSheets();
        const QString file = dir->filePath(name);
        QVERIFY(WriteFileBytes(file, bytes));
        // Queued before the file is brought, because the chooser opens while the window is taking
        // it.
        if (asked)
            platform->acceptColumnProposal();
        bringFile(Way(way), file);
        QCOMPARE(platform->columnProposals.size(), asked ? 1 : 0);
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(form->MsgLabel->text(), status);
        QVERIFY(platform->errors.isEmpty());
        focusButton(form->CalcButton);
        verifyOneStep(x, y, nameX, nameY);
        // The file is no data file: 保存 and 計算 still ask for theirs.
        QCOMPARE(ReadFileBytes(file), bytes);
    }

    void aTextFileThatCannotBeTakenChangesNothing_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<QByteArray>("bytes"); // null: no file
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("error");
        QTest::newRow("a character Shift_JIS cannot hold, from the menu")
            << int(Way::Menu) << QStringLiteral("体重,身長\n\U0001F600,1\n").toUtf8()
            << "貼り付けられません。Shift_JIS で表せない文字があります: U+1F600" << QString();
        // The file itself is valid UTF-8; it is refused because é has no place in the sheets'
        // encoding. The message gives the code point, U+00E9.
        QTest::newRow("a character Shift_JIS cannot hold, dropped")
            << int(Way::Drop) << QStringLiteral("é,1\n").toUtf8()
            << "貼り付けられません。Shift_JIS で表せない文字があります: U+00E9" << QString();
        QTest::newRow("a missing file at start-up")
            << int(Way::StartUp) << QByteArray() << QString() << "ファイルが見つかりません.";
    }

    void aTextFileThatCannotBeTakenChangesNothing()
    {
        QFETCH(int, way);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QString, error);
        fillBothSheets();
        const QString file = path("in.csv");
        // Null and empty differ here: only a null array leaves the file unwritten, which makes the
        // missing-file case.
        if (!bytes.isNull())
            QVERIFY(WriteFileBytes(file, bytes));
        bringFile(Way(way), file);
        // Both lists are compared whole, so a refusal must show its one box and nothing of the
        // other kind.
        QCOMPARE(platform->messages,
                 message.isEmpty() ? QList<QByteArray>{} : cp932List({message}));
        QCOMPARE(platform->errors, error.isEmpty() ? QStringList{} : QStringList{error});
        verifyFilledBefore();
        // One more undo must take back the Y name, the last step of fillBothSheets(), and bring
        // the field to its initial text. Had the refused file left a step behind, this undo would
        // remove that instead and 前Y would remain.
        undo();
        verifyShown({"a", "b", "c"}, {"1", "2", "3", "4"}, QStringLiteral("前X"),
                    QStringLiteral("Ｙ変数"));
    }

    void aCancelledTextFileDialogChangesNothing()
    {
        fillBothSheets();
        // An empty optional answers the dialog as cancelled; the dialog must still have been
        // opened once.
        platform->answerFileDialog(std::nullopt);
        SheetContextMenu(*form->StringGridX, nullptr).textFileAction()->trigger();
        QCOMPARE(platform->fileDialogs.size(), 1);
        verifyFilledBefore();
    }
};

// The moc include below has to follow the class, because a Q_OBJECT class declared in a .cpp file
// needs its meta-object code in the same file.
WINDOW_TEST_MAIN(TstSheetImport)
#include "tst_sheetimport.moc"
