#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/grid/SheetContextMenu.h"
#include "app/results/ConfidenceBox.h"
#include "app/results/FigureDialog.h"
#include "app/results/PictureView.h"
#include "app/results/ResultsGuide.h"
#include "app/results/ResultsSettings.h"
#include "app/results/ResultsWindow.h"
#include "app/results/WindowPlacement.h"
#include "app/window/TForm1.h"
#include "tests/common/ExampleReport.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTimer>
#include <QXmlStreamReader>

#include <cmath>

// The results window as the user meets it: opened from the main window,
// following every change of the data, its invalid-value state, its files
// and copies, and what a screen reader reads of it.
class TstResults : public WindowTestCase
{
    Q_OBJECT

    ResultsWindow *results() const { return form->findChild<ResultsWindow *>(); }

    // Ctrl+R in the main window; the window then shows the figures of the
    // data as they are.
    ResultsWindow *openResults()
    {
        // The key press has to reach the main window, and after an earlier opening the results
        // window may be the active one.
        form->activateWindow();
        press(Qt::CTRL | Qt::Key_R);
        ResultsWindow *window = results();
        // Before the first opening there is no such child, so a null is passed on for the caller's
        // QVERIFY to report.
        if (window)
            waitForUpdate(*window);
        return window;
    }

    // QTRY_VERIFY keeps events running while it polls. It is put in a function returning nothing
    // because the macro leaves its function with a plain return when it fails.
    static void waitForUpdate(ResultsWindow &window) { QTRY_VERIFY(!window.live().IsUpdating()); }

    // The state the window shows once it has caught up with the data.
    static const ResultsState &shown(ResultsWindow &window)
    {
        // Without the wait the state could still be that of the data before the change. The tests
        // call this again for every check instead of keeping the reference across a change.
        waitForUpdate(window);
        return *window.live().state();
    }

    // A mean that is absent becomes NaN, which matches none of the expected numbers, so the
    // comparison fails instead of reading an empty figure.
    static double meanX(ResultsWindow &window)
    {
        const Figure &mean = shown(window).estimates.x.mean;
        return mean ? static_cast<double>(*mean) : std::nan("");
    }

    // Rows are counted as in the sheet, where row 0 is the header: row 3 is the third value. The
    // focus goes to the grid first so that the typing that follows lands in its cell.
    void enter(TStringGrid *grid, int row)
    {
        grid->setFocus();
        grid->setCurrentIndex(grid->IndexOf(row));
    }

    // Loads through the button and a file dialog, as the user does. The answer must be waiting
    // before the click, since the click is what asks for it.
    void loadFile(const QByteArray &bytes)
    {
        QVERIFY(WriteFileBytes(path("in.dat"), bytes));
        platform->answerFileDialog(path("in.dat"));
        form->LoadButton->click();
        QVERIFY(platform->errors.isEmpty());
    }

    // A row of the table's copy, split at its tabs.
    static QStringList copiedRow(const QStringList &lines, const QString &label)
    {
        // The whole first column must match, so a label that merely begins another one is not
        // mistaken for it. For an unknown label the list is empty; value() then gives empty
        // strings, which near() refuses.
        for (const QString &line : lines)
            if (line.section(u'\t', 0, 0) == label)
                return line.split(u'\t');
        return {};
    }

    // Answers the next 「図の大きさ」 dialog once it shows, after change.
    static void answerFigureDialog(std::function<void(FigureDialog &)> change = {})
    {
        QTimer::singleShot(0, [change] {
            auto *dialog = qobject_cast<FigureDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                answerFigureDialog(change);
                return;
            }
            if (change)
                change(*dialog);
            dialog->accept();
        });
    }

    // The table's row with that label, as shown.
    static QStringList shownRow(const QAbstractItemModel &model, const QString &label)
    {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data().toString() == label) {
                QStringList cells;
                for (int column = 0; column < model.columnCount(); ++column)
                    cells << model.index(row, column).data().toString();
                return cells;
            }
        return {};
    }

    // The tolerance is relative above 1 and absolute below it: 4.48 may be off by about 4.5e-12,
    // 0.196 by 1e-12. Text that is no number is never near, so an empty cell cannot pass for 0.
    static bool near(const QString &text, double expected)
    {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok && std::fabs(value - expected) <= 1e-12 * std::max(1.0, std::fabs(expected));
    }

private slots:
    void init()
    {
        // Each test starts as the first run does.
        QSettings(QStringLiteral("ttest"), QStringLiteral("ttest")).clear();
        openWindow();
        QVERIFY(activated(*form));
        typeSheet(form->StringGridX, form->AddXButton, {"1", "2", "3"});
        typeSheet(form->StringGridY, form->AddYButton, {"2", "4", "6"});
    }

    void cleanup()
    {
        // The clipboard belongs to the whole application, not to the window, so one test's copy
        // would otherwise still be there in the next.
        QApplication::clipboard()->clear();
        closeWindow();
    }

    void ctrlROpensItBesideTheMainWindowAndRaisesIt()
    {
        QCOMPARE(results(), nullptr);
        ResultsWindow *window = openResults();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowTitle(), QStringLiteral("結果 — 独立な 2 標本"));
        QCOMPARE(window->windowModality(), Qt::NonModal);
        QCOMPARE(meanX(*window), 2.0);

        // Closing it changes nothing else; opening it again is the same window.
        window->close();
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
        QVERIFY(openResults() == window);
        QVERIFY(window->isVisible());
        QVERIFY(platform->messages.isEmpty());
    }

    // Frames, the window manager's borders counted (worked by hand).
    void theWindowGoesBesideTheMainWindow_data()
    {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<QPoint>("mainMovedTo");
        const QRect wide(0, 0, 1600, 900);
        QTest::newRow("room on the right")
            << QRect(10, 40, 575, 430) << wide << QRect(593, 40, 1000, 560) << QPoint(10, 40);
        QTest::newRow("a 1280 screen: the main window moves left")
            << QRect(10, 40, 575, 430) << QRect(0, 0, 1280, 800) << QRect(583, 40, 697, 560)
            << QPoint(0, 40);
        QTest::newRow("more room on the left")
            << QRect(900, 40, 567, 430) << wide << QRect(0, 40, 1000, 560) << QPoint(1008, 40);
        QTest::newRow("too narrow: below, the main window up")
            << QRect(10, 40, 575, 430) << QRect(0, 0, 1024, 768) << QRect(10, 468, 1000, 300)
            << QPoint(10, 30);
        QTest::newRow("kept on the screen below")
            << QRect(10, 500, 575, 430) << wide << QRect(593, 340, 1000, 560) << QPoint(10, 500);
        QTest::newRow("a second screen") << QRect(1700, 40, 575, 430) << QRect(1600, 0, 1920, 1080)
                                         << QRect(2283, 40, 1000, 560) << QPoint(1700, 40);
    }

    void theWindowGoesBesideTheMainWindow()
    {
        QFETCH(QRect, main);
        QFETCH(QRect, screen);
        QFETCH(QRect, placed);
        QFETCH(QPoint, mainMovedTo);
        const Placement place = PlaceBeside(main, QSize(1000, 560), QSize(600, 300), screen);
        QCOMPARE(place.frame, placed);
        QCOMPARE(place.mainTopLeft, mainMovedTo);
        // Never over the main window where it has moved, never off the screen.
        QVERIFY(!place.frame.intersects(QRect(place.mainTopLeft, main.size())));
        QVERIFY(screen.contains(place.frame));
    }

    void eachSheetsMenuOpensIt_data()
    {
        QTest::addColumn<bool>("inX");
        QTest::addColumn<bool>("overTheTypingBox");
        QTest::newRow("X") << true << false;
        QTest::newRow("Y, over its typing box") << false << true;
    }

    void eachSheetsMenuOpensIt()
    {
        QFETCH(bool, inX);
        QFETCH(bool, overTheTypingBox);
        TStringGrid *grid = inX ? form->StringGridX : form->StringGridY;
        enter(grid, 1);
        // The menu is built directly and never shown, so no event loop of a popup has to be ended.
        // The typing box is asked for after enter(), once the cell of this grid is current.
        SheetContextMenu menu(*grid, overTheTypingBox ? typingBox() : nullptr);
        // The item is taken by its place, so the text check also holds it to the end of the menu.
        QAction *item = menu.actions().last();
        QCOMPARE(item->text(), QStringLiteral("結果とグラフ…"));
        item->trigger();
        QVERIFY(results() && results()->isVisible());
    }

    // Every change of the data reaches the window, which catches up by
    // itself: typing, a paste, undo and redo, a row button, 読出, a name.
    void itFollowsEveryChangeOfTheData()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        QCOMPARE(meanX(*window), 2.0);
        // Opening the results can take the activation away, and the typing below needs it back in
        // the main window.
        QVERIFY(activated(*form));

        enter(form->StringGridX, 3);
        type(QStringLiteral("6"));
        QTRY_COMPARE(meanX(*window), 3.0); // 1 2 6

        enter(form->StringGridX, 1);
        // The paste starts at the current cell and goes down: rows 1 and 2 are replaced, row 3
        // keeps its 6, and the last line end adds no row. The mean is 36 / 3 = 12.
        form->StringGridX->PasteText(QStringLiteral("10\n20\n"));
        QTRY_COMPARE(meanX(*window), 12.0); // 10 20 6

        // One undo takes back both pasted values together, which returns the sheet to 1 2 6.
        undo();
        QTRY_COMPARE(meanX(*window), 3.0);
        redo();
        QTRY_COMPARE(meanX(*window), 12.0);

        // click() by itself does not move the focus as a mouse click would, so it is moved first.
        focusButton(form->DelXButton);
        form->DelXButton->click(); // row 1 goes: 20 6
        // The count is waited for because it tells the new state from the old one; the mean, 26 /
        // 2 = 13, then comes with it.
        QTRY_COMPARE(shown(*window).estimates.x.n, 2);
        QCOMPARE(meanX(*window), 13.0);

        typeName(form->EditYLabel, QStringLiteral("処置群"));
        QTRY_COMPARE(shown(*window).picture.y.name, QStringLiteral("処置群"));

        // A data file holds a name, a count and that many values, first for X and then for Y. The
        // mean of 5 and 7 is 6.
        loadFile(Cp932("A\r\n2\r\n5\r\n7\r\nB\r\n2\r\n1\r\n2\r\n"));
        QTRY_COMPARE(meanX(*window), 6.0);
        QCOMPARE(shown(*window).picture.x.name, QStringLiteral("A"));
        QCOMPARE(window->picture()->accessibleDescription().left(2), QStringLiteral("A:"));
        QVERIFY(platform->messages.isEmpty());
    }

    // A change of both sheets that leaves X with a value that is not a
    // number: Y is not read then, and is read once X is put right.
    // X {5, 1} or {1, 5}, Y {10, 20}: t = (3 − 15) / √29 = −2.228.
    void bothSheetsChangedWhileXIsInvalid_data()
    {
        QTest::addColumn<bool>("paste");
        QTest::addColumn<int>("wrongRow");
        QTest::newRow("a block pasted") << true << 2;
        QTest::newRow("a file loaded") << false << 1;
    }

    void bothSheetsChangedWhileXIsInvalid()
    {
        QFETCH(bool, paste);
        QFETCH(int, wrongRow);
        ResultsWindow *window = openResults();
        QVERIFY(window);
        QVERIFY(activated(*form));
        if (paste) {
            enter(form->StringGridX, 1);
            form->StringGridX->PasteText(QStringLiteral("5\t10\nabc\t20\n"));
        } else {
            loadFile(Cp932("Ｘ変数\r\n2\r\nabc\r\n5\r\nＹ変数\r\n2\r\n10\r\n20\r\n"));
        }
        QTRY_VERIFY(shown(*window).invalid);
        QCOMPARE(shown(*window).invalid->row, wrongRow);

        QVERIFY(activated(*form));
        enter(form->StringGridX, wrongRow);
        type(QStringLiteral("1"));
        key(Qt::Key_Return);
        QTRY_VERIFY(!shown(*window).invalid);
        const ResultsState &state = shown(*window);
        QCOMPARE(state.estimates.y.n, 2);
        QCOMPARE(static_cast<double>(*state.estimates.y.mean), 15.0);
        QCOMPARE(QString::number(static_cast<double>(*state.estimates.student.t), 'f', 3),
                 QStringLiteral("-2.228"));
        QCOMPARE(state.picture.y.n, 2);
    }

    // Value, Return, value: the row Return opens is no row until it holds a
    // value, so the window shows figures at every step.
    void theRowReturnOpensIsLeftOutWhileEmpty()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        QVERIFY(activated(*form));
        enter(form->StringGridX, 3);
        key(Qt::Key_Return);
        // The header and four value rows make 5, so the new row is in the sheet although the
        // figures still count three values.
        QCOMPARE(form->data().sheetX.RowCount(), 5);
        QTRY_COMPARE(shown(*window).estimates.x.n, 3);
        QVERIFY(!shown(*window).invalid);
        type(QStringLiteral("10"));
        QTRY_COMPARE(shown(*window).estimates.x.n, 4);
        // (1 + 2 + 3 + 10) / 4 = 4.
        QCOMPARE(meanX(*window), 4.0);
        key(Qt::Key_Return);
        QTRY_COMPARE(shown(*window).estimates.x.n, 4);
        QVERIFY(!shown(*window).invalid);

        // An empty row of another kind is a value that is not a number.
        form->AddYButton->click();
        // This row was asked for with the button, not opened by Return, so its blank counts as a
        // value.
        QTRY_VERIFY(shown(*window).invalid);
    }

    void aValueThatIsNotANumberShowsWhereItIs()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        // setData puts the text in without the typing box. The decimal comma keeps it from being
        // read as a number, and Cells[1,2] in the message is column 1, row 2.
        form->StringGridY->model()->setData(form->StringGridY->IndexOf(2), QStringLiteral("4,5"));
        QTRY_VERIFY(shown(*window).invalid);
        const QString message = window->messageLabel()->text();
        QVERIFY2(message.contains(QStringLiteral("Error ===>  Cells[1,2] = 4,5")),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Y（Ｙ変数）の 2番目")), qPrintable(message));
        QVERIFY(window->messageLabel()->isVisible());
        QVERIFY(window->goToValueButton()->isVisible());
        QVERIFY(!window->picture()->isVisible());
        QVERIFY(!window->savePictureButton()->isEnabled());
        QVERIFY(!window->copyTableButton()->isEnabled());
        // Only 計算 opens a message box for it.
        QVERIFY(platform->messages.isEmpty());

        // X goes first, as in 計算.
        form->StringGridX->model()->setData(form->StringGridX->IndexOf(3), QStringLiteral("x"));
        // Y row 2 is still wrong here, so waiting for invalid alone would be met by the old state;
        // inX shows that the new one has arrived.
        QTRY_VERIFY(shown(*window).invalid && shown(*window).invalid->inX);

        // The button takes the user to that cell of the main window.
        QVERIFY(activated(*window));
        window->goToValueButton()->click();
        QTRY_VERIFY(form->isActiveWindow());
        QCOMPARE(form->data().sheetX.CurrentCell().row, 3);
        // The button must also open the cell for typing, with the wrong text still in it, ready to
        // be changed.
        QTRY_VERIFY(typingBox() && form->StringGridX->isAncestorOf(typingBox()));
        QCOMPARE(typingBox()->text(), QStringLiteral("x"));

        // Put right, the figures come back.
        type(QStringLiteral("3"));
        // Both cells have to be put right, since one wrong value in either sheet is enough to keep
        // the figures away.
        form->StringGridY->model()->setData(form->StringGridY->IndexOf(2), QStringLiteral("4.5"));
        QTRY_VERIFY(!shown(*window).invalid);
        QVERIFY(window->picture()->isVisible());
        QVERIFY(window->savePictureButton()->isEnabled());
        QVERIFY(platform->messages.isEmpty());
    }

    void thePictureIsSavedInTheFormatOfItsName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("format"); // "" for no file
        QTest::newRow("PNG") << "結果.png"
                             << "結果.png" << QByteArray("png");
        // The suffix is matched without regard to case, and the name is written just as it was
        // chosen.
        QTest::newRow("SVG") << "結果.SVG"
                             << "結果.SVG" << QByteArray("svg");
        QTest::newRow("PDF") << "結果.pdf"
                             << "結果.pdf" << QByteArray("pdf");
        // Here the written name differs from the chosen one, because the suffix is added.
        QTest::newRow("no suffix: PNG") << "結果"
                                        << "結果.png" << QByteArray("png");
        QTest::newRow("another suffix: refused") << "結果.jpg"
                                                 << "" << QByteArray();
    }

    void thePictureIsSavedInTheFormatOfItsName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QFETCH(QByteArray, format);
        ResultsWindow *window = openResults();
        QVERIFY(window);
        platform->answerFileDialog(dir->filePath(chosen));
        if (!format.isEmpty())
            answerFigureDialog();
        window->savePictureButton()->click();
        QCOMPARE(platform->fileDialogs.last().kind, Platform::FileDialogKind::Picture);
        const QStringList files = QDir(dir->path()).entryList(QDir::Files | QDir::Hidden);
        if (format.isEmpty()) {
            QCOMPARE(files, QStringList());
            QCOMPARE(platform->messages.size(), 1);
            return;
        }
        QCOMPARE(files, QStringList{written});
        QVERIFY(platform->messages.isEmpty() && platform->errors.isEmpty());
        const QByteArray bytes = ReadFileBytes(dir->filePath(written));
        if (format == "png") {
            QByteArray copy = bytes;
            QBuffer buffer(&copy);
            QImageReader reader(&buffer);
            QCOMPARE(reader.format(), QByteArray("png"));
            // The picture as it is on the screen, twice as fine.
            QCOMPARE(reader.size(), window->picture()->size() * 2);
        } else if (format == "svg") {
            QXmlStreamReader xml(bytes);
            while (!xml.atEnd() && !xml.isStartElement())
                xml.readNext();
            QCOMPARE(xml.name(), QStringLiteral("svg"));
        } else {
            QVERIFY(bytes.startsWith("%PDF-"));
        }
    }

    void aPictureThatCannotBeWrittenIsAnErrorBox()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        platform->answerFileDialog(dir->filePath(QStringLiteral("no-such-folder/a.png")));
        answerFigureDialog();
        window->savePictureButton()->click();
        QCOMPARE(platform->errors,
                 QStringList{QStringLiteral("ファイル名の指定が間違っています.")});
        QVERIFY(window->isVisible());
    }

    // The copy pastes into a spreadsheet or a document as the table, with
    // the figures as shown (R's t.test and var.test of the example, rounded).
    void theTableIsCopiedAsShown()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        QTRY_VERIFY(!window->live().AlternativesPending());
        window->copyTableButton()->click();
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied->hasHtml() && copied->html().contains(QStringLiteral("<table>")));
        QVERIFY(copied->html().contains(QStringLiteral("<td>-1.549</td>")));
        QVERIFY(!copied->html().contains(QStringLiteral("-1.54919")));
        const QStringList lines = copied->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 29);
        QCOMPARE(lines.first(), QStringLiteral("項目\t推定値\t95% 下限\t95% 上限\t自由度\tp 値"));
        for (const QString &line : lines)
            QCOMPARE(line.count(u'\t'), 5);
        QCOMPARE(copiedRow(lines, QStringLiteral("Ｘ変数 の n")),
                 (QStringList{"Ｘ変数 の n", "3", "", "", "", ""}));
        // R: t.test(x) -0.48413771175033 4.48413771175033.
        QCOMPARE(copiedRow(lines, QStringLiteral("Ｘ変数 の平均")),
                 (QStringList{"Ｘ変数 の平均", "2.000", "-0.484", "4.484", "", ""}));
        QCOMPARE(copiedRow(lines, QStringLiteral("Ｙ変数 の標準偏差")).value(1),
                 QStringLiteral("2.000"));
        // -5.58437521803005 1.58437521803005; Welch's -6.1553995031825 2.1553995031825.
        QCOMPARE(copiedRow(lines, QStringLiteral("平均の差 Ｘ変数 − Ｙ変数")),
                 (QStringList{"平均の差 Ｘ変数 − Ｙ変数", "-2.000", "-5.584", "1.584", "", ""}));
        QCOMPARE(copiedRow(lines, QStringLiteral("平均の差（Welch の区間）")).mid(1, 3),
                 (QStringList{"-2.000", "-6.155", "2.155"}));
        // t -1.549193338483, p 0.19626117814926947; one-sided 0.0981 and 0.9019.
        QCOMPARE(copiedRow(lines, QStringLiteral("Student の t")),
                 (QStringList{"Student の t", "-1.549", "", "", "4", "0.196"}));
        QCOMPARE(copiedRow(lines, QStringLiteral("  片側 p（Student）: Ｘ変数 < Ｙ変数")).value(5),
                 QStringLiteral("0.098"));
        QCOMPARE(copiedRow(lines, QStringLiteral("  片側 p（Student）: Ｘ変数 > Ｙ変数")).value(5),
                 QStringLiteral("0.902"));
        // Welch: df 2.94117647058824, p 0.22088084049409576.
        QCOMPARE(copiedRow(lines, QStringLiteral("Welch の t")).mid(4),
                 (QStringList{"2.941", "0.221"}));
        QCOMPARE(copiedRow(lines, QStringLiteral("F（分散の比 Ｘ変数 / Ｙ変数）")).mid(1),
                 (QStringList{"0.250", "", "", "2, 2", "0.400"}));
        QCOMPARE(copiedRow(lines, QStringLiteral("Shapiro–Wilk の W（Ｙ変数）")).mid(1),
                 (QStringList{"1.000", "", "", "", "1.000"}));
        // R's wilcox.test(conf.int = TRUE): W 1.5, p 0.26828588367711736, the
        // shift -2 in -5 … 1; the JZS integral's BF10 0.9797709029638092.
        QCOMPARE(copiedRow(lines, QStringLiteral("Mann–Whitney の W（正規近似）")).mid(1),
                 (QStringList{"1.5", "", "", "", "0.268"}));
        QCOMPARE(copiedRow(lines, QStringLiteral("Hodges–Lehmann の差 Ｘ変数 − Ｙ変数")).mid(1, 3),
                 (QStringList{"-2.000", "-5.000", "1.000"}));
        QCOMPARE(copiedRow(lines, QStringLiteral("ベイズ因子 BF10（r = 0.707）")).value(1),
                 QStringLiteral("0.9798"));

        // The bootstrap distribution beside the interval, until switched off.
        QVERIFY(!window->picture()->data().bootstrap.density.empty());
        QVERIFY(window->picture()->data().drawBootstrap);
        window->bootstrapSwitch()->setChecked(false);
        QVERIFY(!window->picture()->data().drawBootstrap);
    }

    // 差の向きを入れ替える turns the picture, the table and the copies at
    // once, and is remembered.
    void theSwapTurnsEverythingTogether()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        QVERIFY(!window->swapBox()->isChecked());
        QCOMPARE(window->picture()->data().DifferenceName(), QStringLiteral("Ｘ変数 − Ｙ変数"));
        window->swapBox()->click();
        QCOMPARE(window->picture()->data().DifferenceName(), QStringLiteral("Ｙ変数 − Ｘ変数"));
        QCOMPARE(static_cast<double>(*window->picture()->data().Difference().value), 2.0);
        const QAbstractItemModel &model = *window->table()->model();
        QCOMPARE(shownRow(model, QStringLiteral("平均の差 Ｙ変数 − Ｘ変数")),
                 (QStringList{"平均の差 Ｙ変数 − Ｘ変数", "2.000", "-1.584", "5.584", "", ""}));
        QCOMPARE(shownRow(model, QStringLiteral("Student の t")).value(1), QStringLiteral("1.549"));
        QCOMPARE(shownRow(model, QStringLiteral("  片側 p（Student）: Ｙ変数 > Ｘ変数")).value(5),
                 QStringLiteral("0.098"));
        // R's d and its interval (tests/app/apa-sentence.txt), turned.
        QCOMPARE(shownRow(model, QStringLiteral("Cohen の d")).mid(1, 3),
                 (QStringList{"1.265", "-0.603", "3.017"}));
        QVERIFY(window->picture()->accessibleDescription().contains(
            QStringLiteral("平均の差 Ｙ変数 − Ｘ変数: 2.000")));
        window->copyTableButton()->click();
        QVERIFY(QApplication::clipboard()->text().contains(
            QStringLiteral("平均の差 Ｙ変数 − Ｘ変数\t2.000\t-1.584\t5.584")));
        window->copySentenceButton()->click();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("t(4) = 1.55, p = .196, d = 1.26, 95% 信頼区間 [-0.60, 3.02]"));
        QVERIFY(ResultsSettings::Choices().swapped);
    }

    // 信頼水準 changes every interval of the table, the picture's whisker,
    // the copies and the sentence at once, and is remembered; 計算's report
    // is the same (R: t.test(conf.level = 0.9), tests/app/apa-sentence.txt).
    void theConfidenceTurnsEveryIntervalTogether()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        ConfidenceBox *box = window->confidenceChoice();
        QCOMPARE(box->currentText(), QStringLiteral("95%"));
        const QAbstractItemModel &model = *window->table()->model();
        auto typeLevel = [window, box](const QString &text) {
            box->lineEdit()->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), text);
            QTest::keyClick(box->lineEdit(), Qt::Key_Return);
            waitForUpdate(*window);
        };
        typeLevel(QStringLiteral("90"));
        QCOMPARE(box->currentText(), QStringLiteral("90%"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("90% 下限"));
        // −2 ± qt(0.95, 4) · √(2.5 · 2/3) = −2 ± 2.752202
        QCOMPARE(shownRow(model, QStringLiteral("平均の差 Ｘ変数 − Ｙ変数")),
                 (QStringList{"平均の差 Ｘ変数 − Ｙ変数", "-2.000", "-4.752", "0.752", "", ""}));
        QCOMPARE(shownRow(model, QStringLiteral("Cohen の d")).mid(1, 3),
                 (QStringList{"-1.265", "-2.719", "0.319"}));
        const ShownDifference whisker = window->picture()->data().Difference();
        QVERIFY(near(QString::number(double(*whisker.low), 'g', 17), -4.752202366702971));
        QVERIFY(near(QString::number(double(*whisker.high), 'g', 17), 0.7522023667029711));
        window->copyTableButton()->click();
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(copied.contains(QStringLiteral("90% 下限")));
        QVERIFY(copied.contains(QStringLiteral("平均の差 Ｘ変数 − Ｙ変数\t-2.000\t-4.752\t0.752")));
        window->copySentenceButton()->click();
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("t(4) = -1.55, p = .196, d = -1.26, 90% 信頼区間 [-2.72, 0.32]"));
        QCOMPARE(ResultsSettings::Confidence(), 0.9L);

        // No level: the one held stays. A level between the offered ones is named as typed.
        typeLevel(QStringLiteral("100"));
        QCOMPARE(box->currentText(), QStringLiteral("90%"));
        QCOMPARE(window->live().state()->estimates.confidence, 0.9L);
        typeLevel(QStringLiteral("99.5"));
        QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("99.5% 上限"));
        // Chosen from the list.
        box->showPopup();
        QAbstractItemView *list = box->view();
        QTRY_VERIFY(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(2, 0)).center());
        QTRY_VERIFY(!list->isVisible());
        waitForUpdate(*window);
        QCOMPARE(box->currentText(), QStringLiteral("99%"));
        QCOMPARE(window->live().state()->estimates.confidence, 0.99L);

        QVERIFY(activated(*form));
        platform->answerFileDialog(path("report.txt"));
        form->CalcButton->click();
        QCOMPARE(ReadFileBytes(path("report.txt")), ExampleReportBytes());
    }

    // 文をコピー: the APA line of the figures on screen, in the words and
    // with the test chosen (R: tests/app/apa-sentence.txt).
    void theSentenceIsTheApaLine_data()
    {
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("Japanese, Student")
            << 0 << 0 << "t(4) = -1.55, p = .196, d = -1.26, 95% 信頼区間 [-3.02, 0.60]";
        QTest::newRow("English, Student")
            << 1 << 0 << "t(4) = -1.55, p = .196, d = -1.26, 95% CI [-3.02, 0.60]";
        QTest::newRow("English, Welch")
            << 1 << 1 << "Welch's t(2.94) = -1.55, p = .221, d = -1.26, 95% CI [-3.02, 0.60]";
    }

    void theSentenceIsTheApaLine()
    {
        QFETCH(int, words);
        QFETCH(int, interval);
        QFETCH(QString, sentence);
        ResultsWindow *window = openResults();
        QVERIFY(window);
        window->wordsChoice()->setCurrentIndex(words);
        window->intervalChoice()->setCurrentIndex(interval);
        window->copySentenceButton()->click();
        QCOMPARE(QApplication::clipboard()->text(), sentence);
        // The picture speaks the same words and draws the same interval.
        QCOMPARE(window->picture()->data().choices.words == PictureChoices::Words::English,
                 words == 1);
        QCOMPARE(window->picture()->data().choices.interval == PictureChoices::Interval::Welch,
                 interval == 1);
    }

    // 画像を保存… asks the size in the format's units and the font size;
    // the axis's title goes to the picture on the screen too.
    void aFigureForAPaper()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        platform->answerFileDialog(path("figure.pdf"));
        answerFigureDialog([](FigureDialog &dialog) {
            QVERIFY(dialog.widthChoice());
            dialog.widthChoice()->setCurrentIndex(1);
            dialog.fontBox()->setValue(8);
            dialog.titleBox()->setText(QStringLiteral("反応時間 (ms)"));
        });
        window->savePictureButton()->click();
        QVERIFY(platform->errors.isEmpty());
        // Two columns, 175 mm, and two thirds of that high, 117 mm: whole points of the page.
        QVERIFY(
            ReadFileBytes(path("figure.pdf")).contains("/MediaBox [0 0 496.000000 332.000000]"));
        QCOMPARE(window->picture()->data().choices.axisTitle, QStringLiteral("反応時間 (ms)"));
        QCOMPARE(ResultsSettings::FileSize(false), QSizeF(175, 117));
        QCOMPARE(ResultsSettings::FontPoints(), 8.0);

        // A PNG asks pixels.
        platform->answerFileDialog(path("figure.png"));
        answerFigureDialog([](FigureDialog &dialog) {
            QVERIFY(!dialog.widthChoice());
            dialog.widthBox()->setValue(1600);
            dialog.heightBox()->setValue(1000);
        });
        window->savePictureButton()->click();
        QImageReader reader(path("figure.png"));
        QCOMPARE(reader.size(), QSize(1600, 1000));
    }

    // The value column's header of a CSV of groups and values titles the
    // value axis; it is the data's, so it goes and comes back with the
    // import (Ctrl+Z), is kept by edits of one sheet, goes with a load and
    // a block of value columns, and an edit in 図の大きさ changes it.
    void theValueColumnsHeaderTitlesTheAxis()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        auto title = [window] {
            waitForUpdate(*window);
            return window->picture()->data().choices.axisTitle;
        };
        QCOMPARE(title(), QString());
        auto mainKeys = [this] {
            QVERIFY(activated(*form));
            focusButton(form->CalcButton);
        };
        QVERIFY(WriteFileBytes(
            path("rt.csv"),
            QStringLiteral("群,反応時間(ms)\nA,512\nB,472\nA,530\nB,498\n").toUtf8()));
        form->OpenFile(path("rt.csv"));
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("A"));
        QCOMPARE(title(), QStringLiteral("反応時間(ms)"));

        // 図の大きさ proposes it; the title asked there is the data's from then on.
        platform->answerFileDialog(path("figure.svg"));
        QString proposed;
        answerFigureDialog([&proposed](FigureDialog &dialog) {
            proposed = dialog.titleBox()->text();
            dialog.titleBox()->setText(QStringLiteral("RT (ms)"));
        });
        window->savePictureButton()->click();
        QCOMPARE(proposed, QStringLiteral("反応時間(ms)"));
        QCOMPARE(title(), QStringLiteral("RT (ms)"));
        QVERIFY(ReadFileBytes(path("figure.svg")).contains("RT (ms)"));

        // One sheet emptied: the same measure.
        SheetContextMenu(*form->StringGridX, nullptr).clearAction()->trigger();
        QCOMPARE(title(), QStringLiteral("RT (ms)"));
        // A data file has no title; undone, the title is back.
        loadFile(Cp932("体重\r\n1\r\n61\r\n身長\r\n1\r\n170\r\n"));
        QCOMPARE(title(), QString());
        mainKeys();
        undo();
        QCOMPARE(title(), QStringLiteral("RT (ms)"));
        // Two value columns under their headers: the headers are the names, no title.
        QVERIFY(WriteFileBytes(path("wide.csv"), QByteArray("before,after\n1,2\n3,4\n")));
        form->OpenFile(path("wide.csv"));
        QCOMPARE(title(), QString());
        mainKeys();
        undo();
        QCOMPARE(title(), QStringLiteral("RT (ms)"));
        // Before the import, none; redone, the title asked.
        undo();
        undo();
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("Ｘ変数"));
        QCOMPARE(title(), QString());
        redo();
        QCOMPARE(title(), QStringLiteral("RT (ms)"));
    }

    // F1 in 結果 opens the guide to the picture, which names the difference shown.
    void f1OpensTheGuideToThePicture()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        QApplication::setActiveWindow(window);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        window->picture()->setFocus();
        press(QKeyCombination(Qt::Key_F1));
        auto *guide = qobject_cast<ResultsGuide *>(window->guide());
        QVERIFY(guide && guide->isVisible());
        QCOMPARE(guide->windowModality(), Qt::NonModal);
        QVERIFY(guide->text().contains(QStringLiteral("平均の差 Ｘ変数 − Ｙ変数")));
        QVERIFY(guide->text().contains(QStringLiteral("0 は Ｙ変数 の平均の高さ")));
        QVERIFY(guide->text().contains(QStringLiteral("ブートストラップ分布")));
        window->swapBox()->click();
        QVERIFY(guide->text().contains(QStringLiteral("平均の差 Ｙ変数 − Ｘ変数")));
    }

    // On the screen the figures are rounded, the exact one in the tooltip.
    void theTableShowsRoundedFiguresCellByCell()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        // The row is looked up by its label, so rows may be added or moved without changing this
        // test. The index stays invalid if the label is not found.
        const QAbstractItemModel *model = window->table()->model();
        QModelIndex t;
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == QStringLiteral("Student の t"))
                t = model->index(row, 0);
        QVERIFY(t.isValid());
        QCOMPARE(t.siblingAtColumn(1).data().toString(), QStringLiteral("-1.549"));
        QCOMPARE(t.siblingAtColumn(4).data().toString(), QStringLiteral("4"));
        QCOMPARE(t.siblingAtColumn(5).data().toString(), QStringLiteral("0.196"));
        QVERIFY(near(t.siblingAtColumn(5).data(Qt::ToolTipRole).toString(), 0.19626117814926947));

        // A screen reader reaches each figure as a cell of its own.
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(window->table());
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->tableInterface()->columnCount(), 6);
        QCOMPARE(table->tableInterface()->rowCount(), model->rowCount());
        QCOMPARE(table->tableInterface()->cellAt(t.row(), 1)->text(QAccessible::Name),
                 QStringLiteral("-1.549"));
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("推定値の表"));
    }

    void thePictureHasANameAndSaysWhatItShows()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(window->picture());
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("結果の図"));
        // R: t.test(x), t.test(y), t.test(y, x, var.equal = TRUE).
        QCOMPARE(
            picture->text(QAccessible::Description),
            QStringLiteral("Ｘ変数: n = 3、平均 2.000、95% 信頼区間 -0.484 〜 4.484、値は点で。"
                           "Ｙ変数: n = 3、平均 4.000、95% 信頼区間 -0.968 〜 8.968、値は点で。"
                           "平均の差 Ｘ変数 − Ｙ変数: -2.000、95% 信頼区間 -5.584 〜 1.584。"));
    }

    void ctrlCOnThePictureCopiesItAsAnImage()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        QVERIFY(activated(*window));
        // The picture can take the focus only in an active window, and the key goes to the widget
        // that has it.
        window->picture()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window->picture());
        key(Qt::Key_C, Qt::ControlModifier);
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied->hasImage());
        // The copied image has the same double size as the saved PNG, and the SVG is offered
        // beside it for programs that take it.
        QCOMPARE(qvariant_cast<QImage>(copied->imageData()).size(), window->picture()->size() * 2);
        QVERIFY(copied->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    }

    // Closed, the window leaves the main window alone; opened again it
    // shows the data as they are by then.
    void reopenedItShowsTheDataAsTheyAreNow()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        window->close();
        QVERIFY(activated(*form));
        form->StringGridX->model()->setData(form->StringGridX->IndexOf(1), QStringLiteral("4"));
        // A closed window does not start an update for a change; the next opening does that work.
        QVERIFY(!window->live().IsUpdating());
        QCOMPARE(openResults(), window);
        // X is now 4 2 3, so the mean is 9 / 3 = 3; the mean before closing was 2.
        QCOMPARE(meanX(*window), 3.0);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
WINDOW_TEST_MAIN(TstResults)
#include "tst_results.moc"
