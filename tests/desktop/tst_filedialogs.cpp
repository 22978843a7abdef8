#include "DesktopProgram.h"
#include "DesktopSession.h"

#include "tests/common/ExampleReport.h"
#include "tests/common/FileBytes.h"
#include "tests/common/ProgramRun.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

// The file dialogs of 読出, 保存 and 計算 on a real desktop, in the orders
// users take them: each by a typed name and Return, each followed at once by
// one click on the next button, which must reach it.
class TstFileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        session = std::make_unique<DesktopSession>();
        QVERIFY2(session->ready(), qPrintable(session->failure()));
    }

    void cleanupTestCase() { session.reset(); }

    // Steps: "読出 NAME", "保存 NAME", "計算 NAME" click the button, type NAME
    // and Return in its dialog; "F9 NAME" takes 計算 by its key; "読出 -"
    // cancels the dialog with Escape.
    // Every data file read or written holds X = 1, 2, 3 and Y = 2, 4, 6.
    void sequencesByTypedNames_data()
    {
        QTest::addColumn<bool>("startLoaded");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("isReport");

        QTest::newRow("読出, then 計算 into an existing report")
            << false << QStringList{"読出 sample.dat", "計算 report.txt"} << "report.txt" << true;
        QTest::newRow("読出, then 計算 by its key into an existing report")
            << false << QStringList{"読出 sample.dat", "F9 report.txt"} << "report.txt" << true;
        QTest::newRow("計算 into a new report, then into the same again")
            << true << QStringList{"計算 new.txt", "計算 new.txt"} << "new.txt" << true;
        QTest::newRow("保存, 読出, 保存 into the same data file")
            << true << QStringList{"保存 copy.dat", "読出 copy.dat", "保存 copy.dat"} << "copy.dat"
            << false;
        QTest::newRow("a cancelled 読出, 読出, 計算 into an existing report")
            << false << QStringList{"読出 -", "読出 sample.dat", "計算 report.txt"} << "report.txt"
            << true;
        QTest::newRow("計算, 読出, 計算 into the same report")
            << true << QStringList{"計算 report.txt", "読出 sample.dat", "計算 report.txt"}
            << "report.txt" << true;
        QTest::newRow("保存 over an existing data file, then 読出 of it")
            << true << QStringList{"保存 old.dat", "読出 old.dat"} << "old.dat" << false;
    }

    void sequencesByTypedNames()
    {
        QFETCH(bool, startLoaded);
        QFETCH(QStringList, steps);
        QFETCH(QString, written);
        QFETCH(bool, isReport);
        QTemporaryDir folder;
        QVERIFY(WriteFileBytes(folder.filePath("sample.dat"), DataFileBytes("1 2 3", "2 4 6")));
        QVERIFY(WriteFileBytes(folder.filePath("report.txt"), "an old report\r\n"));
        QVERIFY(WriteFileBytes(folder.filePath("old.dat"), DataFileBytes("9", "8")));
        DesktopProgram program(*session, folder.path(),
                               startLoaded ? QStringList{"sample.dat"} : QStringList{});
        QVERIFY2(program.started(), program.errors().constData());
        if (startLoaded)
            QVERIFY(program.waitFor(loadedSample));

        // What went wrong but let the run go on, said at the end.
        QStringList strays;
        for (const QString &step : steps) {
            const QString how = step.section(u' ', 0, 0);
            const QString name = step.section(u' ', 1);
            const QString button = how == u"F9" ? QStringLiteral("計算") : how;
            const QString title = button == u"計算" ? QStringLiteral("計算結果の出力用ファイル")
                                                    : QStringLiteral("ファイル名");
            // One click (or the key), no more: the dialog must open on it.
            if (how == u"F9")
                program.key("F9");
            else
                QVERIFY2(program.click("push button", spaced(button)), qPrintable(step));
            QVERIFY2(program.waitForWindows({"Form1", title}, 5000),
                     qPrintable(step + ": no dialog opened; windows " +
                                program.last().windows().join(", ")));
            QVERIFY2(program.waitFor(nameFieldHasTheKeys),
                     qPrintable(step + ": the name field does not have the keyboard"));
            if (name == u"-")
                program.key("Escape");
            else
                program.type(name + "\n");
            QVERIFY2(program.waitForWindows({"Form1"}, 5000),
                     qPrintable(step + ": the dialog took no Return; windows " +
                                program.last().windows().join(", ")));
            if (!noPopupStays(program)) {
                // Taken away as a user would, by a click on a bare part of the
                // window, to see what the steps after it do.
                strays << step;
                program.clickAt(program.last().find("frame", "Form1")->box.topLeft() +
                                QPoint(8, 8));
            }
            if (button == u"読出" && name != u"-")
                QVERIFY2(program.waitFor(loadedSample), qPrintable(step + ": not loaded"));
            if (button == u"計算" && name != u"-")
                QVERIFY2(program.waitFor(calculated), qPrintable(step + ": not calculated"));
        }
        QVERIFY2(strays.isEmpty(),
                 qPrintable("a popup stayed on the screen after " + strays.join(", ")));
        QCOMPARE(ReadFileBytes(folder.filePath(written)),
                 isReport ? ExampleReportBytes() : DataFileBytes("1 2 3", "2 4 6"));
    }

private:
    // "計算" → "計  算", as the buttons are captioned.
    static QString spaced(const QString &button)
    {
        return QString(button.at(0)) + QStringLiteral("  ") + button.at(1);
    }

    static bool loadedSample(const AccessibleTree &tree)
    {
        return tree.cells("X") == QStringList{"1", "2", "3"} &&
               tree.cells("Y") == QStringList{"2", "4", "6"};
    }

    static bool calculated(const AccessibleTree &tree)
    {
        const std::optional<AccessibleNode> status = tree.find("notification", "状態");
        return status && (status->text.contains(u"計算を終了しました") ||
                          status->description.contains(u"計算を終了しました"));
    }

    static bool nameFieldHasTheKeys(const AccessibleTree &tree)
    {
        for (const AccessibleNode &node : tree.all("text", "ファイル名(N):"))
            if (node.showing && node.focused)
                return true;
        return false;
    }

    // A popup of the dialog's (its completion list, a tooltip) would take the
    // next click; one that is going is given a moment.
    static bool noPopupStays(const DesktopProgram &program)
    {
        for (int i = 0; i < 10; ++i) {
            if (program.popupsShown() == 0)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    std::unique_ptr<DesktopSession> session;
};

QTEST_GUILESS_MAIN(TstFileDialogs)
#include "tst_filedialogs.moc"
