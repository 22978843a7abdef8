/*
 * Drives the save and load buttons of the main window against files in a test folder, while a
 * scripted platform answers the file dialogs and records dialogs and errors. A test sets the
 * answer first, then clicks, then compares the file's bytes, the sheets or the records. In these
 * files X comes first and Y second, each as a name, a count and that many values, one to a CR LF
 * line. Besides the round trip, the cases cover the names and folders the dialogs propose, short
 * and refused files, a save that fails and a million rows.
 */
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/grid/SheetScrollBar.h"
#include "app/platform/TFileDialog.h"
#include "app/window/TForm1.h"
#include "sheets/SampleSheet.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

// Saving both sheets to a data file and loading them back through the window.
class TstSaveLoad : public WindowTestCase
{
    Q_OBJECT

private slots:
    void init() { openWindow(); }

    void cleanup() { closeWindow(); }

    void savesTheNamesCountsAndValues()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"12.5", "13", "11.8"});
        typeSheet(form->StringGridY, form->AddYButton, {"9.8", "10.1"});
        // Left over in the dialog on purpose: the name proposed to the user is expected to be
        // empty all the same.
        form->SaveDialog1->FileName = path("stale-name.dat");
        platform->answerFileDialog(path("data.txt"));
        form->SaveButton->click();
        // value(0) gives an empty record when no dialog was opened, so the comparison fails
        // instead of reading past the end of the list.
        QCOMPARE(platform->fileDialogs.value(0).title, QStringLiteral("ファイル名"));
        QCOMPARE(platform->fileDialogs.value(0).fileName, QString());
        QCOMPARE(platform->fileDialogs.value(0).kind, Platform::FileDialogKind::Save);
        // The counts 3 and 2 are the numbers of values; the header row is not counted and not
        // written.
        QCOMPARE(ReadFileBytes(path("data.txt")), Cp932("Ｘ変数") +
                                                      "\r\n3\r\n12.5\r\n13\r\n11.8\r\n" +
                                                      Cp932("Ｙ変数") + "\r\n2\r\n9.8\r\n10.1\r\n");
    }

    void loadGivesBackWhatWasSaved()
    {
        // Texts that reading as numbers would change or refuse: empty and blank ones, padding,
        // full-width digits, letters, a negative zero and an exponent. They must come back
        // character for character, as the sheets hold text.
        const QStringList x = {"", " ", "  1.5  ", "１２", "abc", "7"};
        const QStringList y = {"-0", "1e3"};
        typeSheet(form->StringGridX, form->AddXButton, x);
        typeSheet(form->StringGridY, form->AddYButton, y);
        typeName(form->EditXLabel, QStringLiteral(" 身長 (cm) "));
        typeName(form->EditYLabel, QString());
        platform->answerFileDialog(path("data.txt"));
        form->SaveButton->click();

        // A second window does the loading, so values still standing in the first one cannot make
        // the comparisons pass.
        DocumentWindow other(*platform);
        platform->answerFileDialog(path("data.txt"));
        other.LoadButton->click();
        QVERIFY(platform->errors.isEmpty());
        QCOMPARE(shownValues(other.data().sheetX), x);
        QCOMPARE(shownValues(other.data().sheetY), y);
        QCOMPARE(other.EditXLabel->text(), QStringLiteral(" 身長 (cm) "));
        QCOMPARE(other.EditYLabel->text(), QString());
        // The file holds no row labels; loading has to make them again, here the one for the sixth
        // row in column 0.
        QCOMPARE(other.data().sheetX.Cells(0, 6), Cp932("6番目"));
        QCOMPARE(other.StringGridX->model()->rowCount(), 6);
        QCOMPARE(platform->fileDialogs.last().title, QStringLiteral("ファイル名"));
        QCOMPARE(platform->fileDialogs.last().kind, Platform::FileDialogKind::Open);
    }

    void theLoadDialogKeepsTheNameOfItsLastUse()
    {
        QVERIFY(WriteFileBytes(path("a.dat"), "A\r\n1\r\n5\r\nB\r\n1\r\n6\r\n"));
        platform->answerFileDialog(path("a.dat"));
        form->LoadButton->click();
        // No name stands for a dialog that was cancelled. The second click therefore loads
        // nothing, and what it shows is the name the dialog proposed.
        platform->answerFileDialog(std::nullopt);
        form->LoadButton->click();
        QCOMPARE(platform->fileDialogs.value(1).fileName, path("a.dat"));
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("A"));
    }

    // The name is proposed with its folder: a save elsewhere in between does
    // not move the load dialog away from the file it proposes.
    void theLoadDialogProposesTheLastFileInItsFolder()
    {
        QVERIFY(QDir().mkpath(path("a")));
        QVERIFY(QDir().mkpath(path("b")));
        QVERIFY(WriteFileBytes(path("a/data.dat"), "A\r\n1\r\n5\r\nB\r\n1\r\n6\r\n"));
        platform->answerFileDialog(path("a/data.dat"));
        form->LoadButton->click();
        platform->answerFileDialog(path("b/other.dat"));
        form->SaveButton->click();
        platform->answerFileDialog(std::nullopt);
        form->LoadButton->click();

        QCOMPARE(platform->fileDialogs.size(), 3);
        // The save dialog starts in the folder of the file just loaded. The next load dialog still
        // proposes that file and its folder, although the save went to b.
        QCOMPARE(platform->fileDialogs[1].folder, path("a"));
        QCOMPARE(platform->fileDialogs[2].fileName, path("a/data.dat"));
        QCOMPARE(platform->fileDialogs[2].folder, path("a"));
    }

    void aFailingLoadLeavesTheWindowAsItWas_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        // The digits at the front are not enough: a count with anything glued to it is refused as
        // a whole.
        QTest::newRow("letters glued to the X count")
            << QByteArray("new X\r\n2abc\r\n1\r\n2\r\n") << "入力値が数値ではありません.";
        // X is complete and valid here and the fault comes with Y, so an X side already read must
        // not reach the window either.
        QTest::newRow("letters glued to the Y count")
            << QByteArray("new X\r\n1\r\n9\r\nnew Y\r\n1x\r\n") << "入力値が数値ではありません.";
        // No values follow the count, so the refusal rests on the number alone, and the message
        // names both the count and the limit.
        QTest::newRow("a count beyond the largest sheet")
            << QByteArray("new X\r\n2147483647\r\n")
            << "行数が多すぎます: 2147483647 行は扱えません (上限 10000000 行)";
    }

    void aFailingLoadLeavesTheWindowAsItWas()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        typeSheet(form->StringGridX, form->AddXButton, {"1", "2", "3"});
        // Row 3 is made current so that the end of the test can show that the position, and not
        // just the values, survives the refused file.
        form->StringGridX->setCurrentIndex(form->StringGridX->IndexOf(3));
        QVERIFY(WriteFileBytes(path("bad.dat"), file));
        platform->answerFileDialog(path("bad.dat"));
        form->LoadButton->click();
        QCOMPARE(platform->errors, QStringList{error});
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"1", "2", "3"}));
        // Y was not typed into and shows the one empty value of a fresh sheet.
        QCOMPARE(shownValues(form->data().sheetY), QStringList{""});
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("Ｘ変数"));
        QCOMPARE(form->data().nameX, Cp932("Ｘ変数"));
        // The position is kept both in the grid and in the sheet's data, and both have to stay.
        QCOMPARE(form->StringGridX->currentIndex(), form->StringGridX->IndexOf(3));
        QCOMPARE(form->data().sheetX.CurrentCell().row, 3);
    }

    void aShortFileEmptiesTheSheetsToTheirHeaders()
    {
        // A file without any line is no error: missing names and counts read as empty.
        QVERIFY(WriteFileBytes(path("empty.dat"), QByteArray()));
        platform->answerFileDialog(path("empty.dat"));
        form->LoadButton->click();
        QVERIFY(platform->errors.isEmpty());
        for (TStringGrid *grid : {form->StringGridX, form->StringGridY}) {
            // The header text is now the value of row 0, labelled with nothing.
            QCOMPARE(grid->model()->rowCount(), 1);
            // With no fixed row left, the header row is the grid's one row, so it is current and
            // can be edited.
            QCOMPARE(grid->currentIndex(), grid->IndexOf(0));
            QVERIFY(grid->model()->flags(grid->IndexOf(0)) & Qt::ItemIsEditable);
            QVERIFY(grid->horizontalHeader()->isHidden());
            QCOMPARE(grid->model()->headerData(0, Qt::Vertical).toString(), QString());
        }
        QCOMPARE(form->EditXLabel->text(), QString());
        // Insertion then appends "1番目" with one blank; the header stays editable.
        form->AddXButton->click();
        QCOMPARE(shownValues(form->data().sheetX), QStringList{" "});
        QCOMPARE(form->data().sheetX.FixedRows(), 0);
    }

    void aMillionRowsLoadScrollAndCalculate()
    {
        constexpr int rows = 1'000'000;
        QByteArray file = "big X\r\n" + QByteArray::number(rows) + "\r\n";
        // X alternates 0 and 1 and Y alternates 1 and 2, which gives means and variances that can
        // be worked out by hand.
        for (int i = 0; i < rows; ++i)
            file += QByteArray::number(i % 2) + "\r\n";
        file += "big Y\r\n" + QByteArray::number(rows) + "\r\n";
        for (int i = 0; i < rows; ++i)
            file += QByteArray::number(i % 2 + 1) + "\r\n";
        QVERIFY(WriteFileBytes(path("big.dat"), file));

        platform->answerFileDialog(path("big.dat"));
        form->LoadButton->click();
        // The sheet's own count has the header row in it, hence one more than the values.
        QCOMPARE(form->data().sheetX.RowCount(), rows + 1);
        // The sheet's scroll bar to its end shows the last row.
        QScrollBar &bar = *form->StringGridY->findChild<SheetScrollBar *>();
        // The bar's range may settle only after pending events, so it is polled. The largest
        // position plus one page must come to the number of values, or the end of the sheet could
        // not be reached.
        QTRY_COMPARE(bar.maximum() + bar.pageStep(), rows);
        bar.setValue(bar.maximum());
        QAbstractItemModel &shown = *form->StringGridY->model();
        // The model may hold just a window of a long sheet, so its last row is found by the
        // model's own count; the label then shows that this row is the sheet's last.
        QCOMPARE(shown.headerData(shown.rowCount() - 1, Qt::Vertical).toString(),
                 QStringLiteral("1000000番目"));

        // Means 0.5 and 1.5, both variances 0.25: se = √((2 · 0.25 · 10^6) · (2 / 10^6) / (2 · 10^6
        // − 2)), so t = −√1999998.
        platform->answerFileDialog(path("report.txt"));
        form->CalcButton->click();
        QVERIFY(platform->errors.isEmpty());
        // √1999998 is 1414.2129 to four places, printed with three decimals. The degrees of
        // freedom are 10^6 + 10^6 − 2.
        QVERIFY(ReadFileBytes(path("report.txt"))
                    .endsWith(Cp932("t = -1414.213    自由度 = 1999998\r\n")));
    }

    void aFailingSaveLeavesThePreviousFile()
    {
        QVERIFY(WriteFileBytes(path("data.txt"), "previous"));
        // A name the file system cannot take fails at the open.
        platform->answerFileDialog(path("missing-folder/data.txt"));
        form->SaveButton->click();
        QCOMPARE(platform->errors,
                 QStringList{QStringLiteral("ファイル名の指定が間違っています.")});
        QCOMPARE(ReadFileBytes(path("data.txt")), QByteArray("previous"));
    }
};

WINDOW_TEST_MAIN(TstSaveLoad)
#include "tst_saveload.moc"
