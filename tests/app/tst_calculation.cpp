/*
 * Drives the window's calculate button on the scripted platform and checks what a run leaves
 * behind: the report's bytes, messages, errors, status label, cursor and focus. A test fills the
 * sheets and queues the file dialog's answer before the click, because the dialog opens and is
 * answered while the click is still being handled; the results can be read as soon as it returns.
 * Each test function and data row gets a fresh window and scratch folder from init, and cleanup
 * also fails it for a dialog it did not script.
 */
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/platform/TFileDialog.h"
#include "app/window/TForm1.h"
#include "tests/common/ExampleReport.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

// A calculation run from the calculate button: collection, the report file's
// dialog, the report itself, and every way the run can end.
class TstCalculation : public WindowTestCase
{
    Q_OBJECT

    QString path(const char *name) const { return dir->filePath(QString::fromUtf8(name)); }

    // Rows are added but not removed, so a second call in the same test needs lists at least as
    // long as the first; a shorter one would leave earlier values below its own.
    void typeSamples(const QStringList &x, const QStringList &y)
    {
        typeSheet(form->StringGridX, form->AddXButton, x);
        typeSheet(form->StringGridY, form->AddYButton, y);
    }

private slots:
    void init()
    {
        openWindow();
        // Without an active window QApplication::focusWidget() is null, and the focus checks and
        // key clicks below depend on it.
        QVERIFY(activated(*form));
    }

    void cleanup() { closeWindow(); }

    void writesTheCompleteReport()
    {
        typeSamples({"1", "2", "3"}, {"2", "4", "6"});
        // A name left in the load dialog must not turn up as the report dialog's suggestion, which
        // is checked to be empty below.
        form->OpenDialog1->FileName = path("left-by-a-load.dat");
        platform->answerFileDialog(path("report.txt"));
        form->CalcButton->click();

        QCOMPARE(platform->fileDialogs.size(), 1);
        QCOMPARE(platform->fileDialogs[0].title, QStringLiteral("計算結果の出力用ファイル"));
        QCOMPARE(platform->fileDialogs[0].fileName, QString());
        QCOMPARE(ReadFileBytes(path("report.txt")), ExampleReportBytes());

        QCOMPARE(form->MsgLabel->text(), QStringLiteral("計算を終了しました"));
        QCOMPARE(QApplication::focusWidget(), form->ExitButton);
        // A completed run empties the collected values; a refused or failed one keeps them, as the
        // tests below check.
        QVERIFY(form->valuesX().empty());
        QVERIFY(form->valuesY().empty());
        QVERIFY(platform->errors.isEmpty());
        // Busy while collecting and writing, never over the dialog.
        QCOMPARE(platform->cursors, QList<QByteArray>{"ordinary"});
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    // The run leaves the focus on 終  了: a Return or Enter meant for the sheets
    // must not close the window, while Space still presses the button.
    void returnAfterTheRunKeepsTheWindowOpen_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void returnAfterTheRunKeepsTheWindowOpen()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        typeSamples({"1", "2", "3"}, {"2", "4", "6"});
        platform->answerFileDialog(path("report.txt"));
        form->CalcButton->click();
        QCOMPARE(QApplication::focusWidget(), form->ExitButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QVERIFY(form->isVisible());
        QCOMPARE(QApplication::focusWidget(), form->ExitButton);
        // Space closing the window shows that the focus was on a working button all along, so the
        // checks after Return did not pass merely because the key reached nothing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!form->isVisible());
    }

    void replacesAnExistingFileWhole()
    {
        // Far longer than the report, so writing over the start of the old file would leave a tail
        // of z behind.
        QVERIFY(WriteFileBytes(path("report.txt"), QByteArray(100000, 'z')));
        typeSamples({"1", "2"}, {"3", "5"});
        platform->answerFileDialog(path("report.txt"));
        form->CalcButton->click();
        const QByteArray report = ReadFileBytes(path("report.txt"));
        QVERIFY(report.startsWith("\r\n"));
        // Two values in each sheet: 2 + 2 − 2 = 2 degrees of freedom.
        QVERIFY(report.endsWith(Cp932("    自由度 = 2\r\n")));
        QVERIFY(!report.contains('z'));
    }

    void anInvalidValueStopsBeforeTheDialog_data()
    {
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        QTest::addColumn<QByteArray>("message");
        // Three cells are bad here, but the first one met ends the collection: row 2 of X is
        // reported, "zz" below it and "oops" in Y are not.
        QTest::newRow("empty row 2 of X") << QStringList{"1", "", "zz"} << QStringList{"oops"}
                                          << QByteArray("Error ===>  Cells[1,2] = ");
        QTest::newRow("row 3 of Y, no hint of the sheet")
            << QStringList{"1", "2"} << QStringList{"1", "2", "abc"}
            << QByteArray("Error ===>  Cells[1,3] = abc");
        // The cell's text is quoted unchanged, so its single blank follows the one after the
        // equals sign and the message ends in two.
        QTest::newRow("inserted blank") << QStringList{"1", " "} << QStringList{"1", "2"}
                                        << QByteArray("Error ===>  Cells[1,2] =  ");
    }

    // No dialog answer is queued, since the run has to stop during the collection. The label keeps
    // the text set at the start, which only a completed run replaces.
    void anInvalidValueStopsBeforeTheDialog()
    {
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QFETCH(QByteArray, message);
        typeSamples(x, y);
        form->CalcButton->click();
        QCOMPARE(platform->messages, QList<QByteArray>{message});
        QCOMPARE(platform->cursors, QList<QByteArray>{"ordinary"});
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(platform->fileDialogs.isEmpty());
        QCOMPARE(form->MsgLabel->text(), QStringLiteral("計算を始めます"));
        QVERIFY(platform->errors.isEmpty());
    }

    void cancellingTheDialogEndsQuietly()
    {
        typeSamples({"1", "2"}, {"3", "4"});
        // An empty optional stands for the user pressing Cancel.
        platform->answerFileDialog(std::nullopt);
        form->CalcButton->click();
        QCOMPARE(form->MsgLabel->text(), QStringLiteral("計算を始めます"));
        QVERIFY(QDir(dir->path()).isEmpty());
        QVERIFY(platform->errors.isEmpty());
    }

    // The data file last loaded or saved in this run, under any name, or the
    // text file the sheets came from, is refused as the report: a message,
    // and the run ends as a cancel ends it.
    void theDataFileIsNeverTheReport_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the file loaded") << "load";
        QTest::newRow("the file saved") << "save";
        QTest::newRow("a hard link of the file loaded") << "link";
        QTest::newRow("the CSV file loaded") << "csv";
    }

    void theDataFileIsNeverTheReport()
    {
        QFETCH(QString, how);
        QString data = path("data.dat");
        const QByteArray bytes = Cp932("Ｘ変数") + "\r\n3\r\n1\r\n2\r\n3\r\n" + Cp932("Ｙ変数") +
                                 "\r\n3\r\n2\r\n4\r\n6\r\n";
        // Each way leaves 1, 2, 3 in X and 2, 4, 6 in Y under the same names, so the last check
        // can expect the same example report for all of them. "link" has no branch of its own: it
        // loads the file like "load" and differs only in the name given for the report.
        if (how == "csv") {
            data = path("data.csv");
            QVERIFY(WriteFileBytes(data, "Ｘ変数,Ｙ変数\r\n1,2\r\n2,4\r\n3,6\r\n"));
            form->OpenFile(data);
        } else if (how == "save") {
            typeSamples({"1", "2", "3"}, {"2", "4", "6"});
            platform->answerFileDialog(data);
            form->SaveButton->click();
        } else {
            QVERIFY(WriteFileBytes(data, bytes));
            platform->answerFileDialog(data);
            form->LoadButton->click();
        }
        // Read only now, because in the "save" case the file does not exist until the button has
        // written it.
        const QByteArray before = ReadFileBytes(data);
        QString report = data;
        if (how == "link") {
            report = path("link.dat");
            // A hard link is a second name for the same file, so comparing paths could not tell
            // that the report would overwrite the data.
            QCOMPARE(
                ::link(QFile::encodeName(data).constData(), QFile::encodeName(report).constData()),
                0);
        }
        // click() does not move the focus, so it stays on this button unless the run moves it. A
        // completed run would put it on ExitButton.
        form->AddXButton->setFocus();
        platform->answerFileDialog(report);
        form->CalcButton->click();

        // The message names the file as it was chosen, so in the "link" case it shows link.dat and
        // not data.dat.
        QCOMPARE(platform->messages,
                 QList<QByteArray>{Cp932("計算結果をデータファイルに書くことはできません: ") +
                                   ToCp932(report)});
        QCOMPARE(ReadFileBytes(data), before);
        QCOMPARE(form->MsgLabel->text(), QStringLiteral("計算を始めます"));
        // The collection holds one element more than there are values, 3 + 1 = 4; the report
        // numbers them from x[1].
        QCOMPARE(form->valuesX().size(), size_t(4));
        QCOMPARE(QApplication::focusWidget(), form->AddXButton);
        QVERIFY(platform->errors.isEmpty());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // Any other name takes the report, as ever.
        platform->answerFileDialog(path("report.txt"));
        form->CalcButton->click();
        QCOMPARE(ReadFileBytes(path("report.txt")), ExampleReportBytes());
    }

    // The report dialog has a folder of its own: it opens where the last
    // report went, never among the data files.
    void theReportDialogOpensWhereTheLastReportWent()
    {
        // Four dialogs follow in this order: save into data, report into reports, then a cancelled
        // report and a cancelled save. The cancelled ones serve only to record the folder in which
        // each dialog opens.
        const QString data = path("data");
        const QString reports = path("reports");
        QVERIFY(QDir().mkpath(data));
        QVERIFY(QDir().mkpath(reports));
        typeSamples({"1", "2", "3"}, {"2", "4", "6"});
        platform->answerFileDialog(data + QStringLiteral("/a.dat"));
        form->SaveButton->click();
        platform->answerFileDialog(reports + QStringLiteral("/r.txt"));
        form->CalcButton->click();
        platform->answerFileDialog(std::nullopt);
        form->CalcButton->click();
        platform->answerFileDialog(std::nullopt);
        form->SaveButton->click();

        QCOMPARE(platform->fileDialogs.size(), 4);
        QCOMPARE(platform->fileDialogs[1].kind, Platform::FileDialogKind::Report);
        // No report has been written yet, so this one opens in the current directory, although the
        // save just before it went to data.
        QCOMPARE(platform->fileDialogs[1].folder, QDir::currentPath());
        QCOMPARE(platform->fileDialogs[2].folder, reports);
        QCOMPARE(platform->fileDialogs[3].folder, data);
    }

    void aFailingCalculationKeepsThePreviousFileAndTheWindowUsable()
    {
        QVERIFY(WriteFileBytes(path("report.txt"), "previous"));
        // With a single value in X the calculation fails, but only after the dialog has been
        // answered, so the chosen file is already at stake.
        typeSamples({"7"}, {"1", "2"});
        platform->answerFileDialog(path("report.txt"));
        form->CalcButton->click();
        QCOMPARE(platform->errors, QStringList{QStringLiteral("不正な浮動小数点数演算命令.")});
        // One entry for the file dialog and one for the error box: the busy cursor is gone before
        // either of them shows.
        QCOMPARE(platform->cursors, (QList<QByteArray>{"ordinary", "ordinary"}));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QCOMPARE(form->MsgLabel->text(), QStringLiteral("計算を始めます"));
        QCOMPARE(ReadFileBytes(path("report.txt")), QByteArray("previous"));
        // Hidden files count too, so a temporary file left under a dot name would be noticed; the
        // one entry is report.txt.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        QCOMPARE(form->valuesX().size(), size_t(2));

        // The same name takes the next, good run.
        typeSamples({"7", "8"}, {"1", "2"});
        platform->answerFileDialog(path("report.txt"));
        form->CalcButton->click();
        QCOMPARE(platform->errors.size(), 1);
        // The means 7.5 and 1.5 differ by 6, both variances are 0.5, and 6 / √(0.5/2 + 0.5/2) = 6
        // / 0.7071 = 8.485.
        QVERIFY(ReadFileBytes(path("report.txt")).endsWith(Cp932("t = 8.485    自由度 = 2\r\n")));
    }

    void aReportThatCannotBeCreatedShowsTheFileError()
    {
        typeSamples({"1", "2"}, {"3", "4"});
        platform->answerFileDialog(path("no-such-folder/report.txt"));
        form->CalcButton->click();
        QCOMPARE(platform->errors,
                 QStringList{QStringLiteral("ファイル名の指定が間違っています.")});
        QCOMPARE(form->MsgLabel->text(), QStringLiteral("計算を始めます"));
    }

    void theDecimalMarkChangesWhileTheUserIsWaitedFor()
    {
        QTemporaryDir locales;
        // The locale is built into a temporary folder, so the test does not need German installed.
        // The exit code is ignored; the file looked for next decides whether the test can run.
        QProcess::execute(QStringLiteral("localedef"),
                          {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
        if (!QFileInfo::exists(locales.filePath("de_DE.UTF-8/LC_NUMERIC")))
            QSKIP("localedef could not build de_DE.UTF-8");
        // LOCPATH makes the C library look for locales in that folder. Changing the environment
        // alone does not change the window's mark: "1.5" is still accepted below, until the event
        // arrives.
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        qputenv("LC_ALL", "de_DE.UTF-8");
        const auto announce = [this] {
            QEvent change(QEvent::LocaleChange);
            QApplication::sendEvent(form.get(), &change);
        };

        // Announced while the run's dialog is open: the values were collected
        // with ".", the report after the dialog writes them with ",".
        typeSamples({"1.5", "2.5"}, {"1", "2"});
        // The platform runs announce while this dialog is open, which puts the change between
        // collecting the values and writing them.
        platform->answerFileDialog(path("first.txt"), announce);
        form->CalcButton->click();
        QCOMPARE(platform->messages, QByteArrayList());
        QVERIFY(ReadFileBytes(path("first.txt")).contains("x[1] = 1,5\r\n"));
        QVERIFY(ReadFileBytes(path("first.txt")).contains("t = 0,707 "));
        QCOMPARE(form->decimalMark(), ',');

        // From here on the window's mark is the comma, so the values have to be typed with it.
        typeSamples({"1,5", "2,5"}, {"1", "2"});
        platform->answerFileDialog(path("second.txt"));
        form->CalcButton->click();
        QVERIFY(ReadFileBytes(path("second.txt")).contains("x[1] = 1,5\r\n"));
        QVERIFY(ReadFileBytes(path("second.txt")).contains("t = 0,707 "));

        // The environment belongs to the whole process, so the locale set by main() is put back
        // for the tests that follow, and the window is told as well.
        qputenv("LC_ALL", "C.UTF-8");
        qunsetenv("LOCPATH");
        announce();
        QCOMPARE(form->decimalMark(), '.');
    }

    // Three ways for the arithmetic to fail. Equal values within each sheet give variance 0: means
    // 1 and 2 then divide a nonzero difference by 0, while means 5 and 5 make it 0 / 0, an invalid
    // operation. 1e3000 fits an 80-bit extended number, which reaches about 1e4932, but its
    // square, 1e6000, does not.
    void theStatisticsFailuresReachTheErrorBox_data()
    {
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        QTest::addColumn<QString>("error");
        QTest::newRow("equal samples, different means")
            << QStringList{"1", "1"} << QStringList{"2", "2"} << "0 による浮動小数点数除算.";
        QTest::newRow("all equal")
            << QStringList{"5", "5"} << QStringList{"5", "5"} << "不正な浮動小数点数演算命令.";
        QTest::newRow("overflow") << QStringList{"1e3000", "2e3000"} << QStringList{"1", "2"}
                                  << "浮動小数点数のオーバーフロー.";
    }

    void theStatisticsFailuresReachTheErrorBox()
    {
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QFETCH(QString, error);
        typeSamples(x, y);
        platform->answerFileDialog(path("report.txt"));
        form->CalcButton->click();
        QCOMPARE(platform->errors, QStringList{error});
        // The file had been named in the dialog, yet a failed calculation must not create it.
        QVERIFY(!QFile::exists(path("report.txt")));
    }
};

// The C.UTF-8 locale set here gives the "." that the samples above are typed with.
WINDOW_TEST_MAIN(TstCalculation)
#include "tst_calculation.moc"
