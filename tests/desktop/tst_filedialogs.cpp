#include "DesktopProgram.h"
#include "DesktopSession.h"
#include "DesktopTestCase.h"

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
class TstFileDialogs : public DesktopTestCase
{
    Q_OBJECT

private slots:
    // Steps: "読出 NAME", "保存 NAME", "計算 NAME" click the button, type NAME
    // and Return in its dialog; "F9 NAME" takes 計算 by its key; "読出 @NAME"
    // clicks NAME in the dialog's list, then its 開く or 保存 button; "読出 -"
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
        QTest::newRow("読出 and 計算 by clicks in their lists, into an existing report")
            << false << QStringList{"読出 @sample.dat", "計算 @report.txt"} << "report.txt" << true;
        QTest::newRow("保存 by a click in its list over an existing file, then 読出 of it")
            << true << QStringList{"保存 @old.dat", "読出 old.dat"} << "old.dat" << false;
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
        QStringList problems;
        for (const QString &step : steps) {
            const QString how = step.section(u' ', 0, 0);
            const QString name = step.section(u' ', 1);
            const QString button = how == u"F9" ? QStringLiteral("計算") : how;
            const QString title = button == u"計算" ? QStringLiteral("計算結果の出力用ファイル")
                                                    : QStringLiteral("ファイル名");
            // One click (or the key), no more: the dialog must open on it. If
            // it does not, a second is tried, as a user would, to go on.
            const auto ask = [&] {
                if (how == u"F9")
                    program.key("F9");
                else
                    program.click("push button", spaced(button));
                return program.waitForWindows({"Form1", title}, 3000);
            };
            if (!ask()) {
                problems << step + ": the first click opened no dialog";
                QVERIFY2(ask(), qPrintable(step + ": no dialog opened; windows " +
                                           program.last().windows().join(", ")));
            }
            QVERIFY2(program.waitFor(nameFieldHasTheKeys),
                     qPrintable(step + ": the name field does not have the keyboard"));
            if (name == u"-") {
                program.key("Escape");
            } else if (name.startsWith(u'@')) {
                QVERIFY2(program.click("table cell", name.mid(1)),
                         qPrintable(step + ": not in the dialog's list"));
                QVERIFY2(program.waitFor(acceptEnabled),
                         qPrintable(step + ": the dialog's button does not take the file"));
                program.clickAt(acceptButton(program.last())->centre());
            } else {
                program.type(name + "\n");
            }
            QVERIFY2(program.waitForWindows({"Form1"}, 5000),
                     qPrintable(step + ": the dialog took no Return; windows " +
                                program.last().windows().join(", ")));
            // Nor is it left on the accessibility bus, hidden, for a screen
            // reader to find.
            for (const AccessibleNode &node : program.last().nodes())
                if (node.depth == 1 && node.role == u"dialog" && !node.showing)
                    problems << step + ": the hidden dialog " + node.name +
                                    " stays on the accessibility bus";
            if (!noPopupStays(program))
                problems << step + ": a popup stays on the screen";
            if (button == u"読出" && name != u"-")
                QVERIFY2(program.waitFor(loadedSample), qPrintable(step + ": not loaded"));
            if (button == u"計算" && name != u"-")
                QVERIFY2(program.waitFor(calculated), qPrintable(step + ": not calculated"));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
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

    // The dialog's 開く(O) or 保存(S), whichever it shows.
    static std::optional<AccessibleNode> acceptButton(const AccessibleTree &tree)
    {
        for (const AccessibleNode &node : tree.nodes())
            if (node.showing && node.role == u"push button" &&
                (node.name.startsWith(u"開く") || node.name.startsWith(u"保存")))
                return node;
        return std::nullopt;
    }

    static bool acceptEnabled(const AccessibleTree &tree)
    {
        const std::optional<AccessibleNode> button = acceptButton(tree);
        return button && button->enabled;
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
};

QTEST_GUILESS_MAIN(TstFileDialogs)
#include "tst_filedialogs.moc"
