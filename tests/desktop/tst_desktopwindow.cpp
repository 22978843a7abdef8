#include "DesktopProgram.h"
#include "DesktopSession.h"
#include "DesktopTestCase.h"

#include "tests/common/FileBytes.h"
#include "tests/common/ProgramRun.h"
#include "textio/Cp932.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

// The main window's flows on a real desktop beyond the file dialogs of
// 読出, 保存 and 計算: 計算 stopped by an invalid value, the sheet's menu
// taken by keys, the results window following an edit and saving its
// picture. After each, nothing is left on the screen and the next click
// reaches its button.
class TstDesktopWindow : public DesktopTestCase
{
    Q_OBJECT

private slots:
    void invalidValueStopsBeforeAnyDialog_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("a text in X's row 2")
            << DataFileBytes("1 abc 3", "2 4 6") << "Error ===>  Cells[1,2] = abc";
        QTest::newRow("an empty cell in Y's row 2")
            << DataFileBytes("1 2 3", "2  6") << "Error ===>  Cells[1,2] = ";
    }

    // The message box over the window, the status line at 計算を始めます, no
    // file dialog; Return closes the box and the next click opens it again.
    void invalidValueStopsBeforeAnyDialog()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        QTemporaryDir folder;
        QVERIFY(WriteFileBytes(folder.filePath("data.dat"), data));
        DesktopProgram program(*session, folder.path(), {"data.dat"});
        QVERIFY2(program.started(), program.errors().constData());
        QVERIFY(program.waitFor(
            [](const AccessibleTree &tree) { return tree.cells("X").size() == 3; }));
        for (int click = 0; click < 2; ++click) {
            QVERIFY(program.click("push button", "計  算"));
            QVERIFY2(program.waitFor([&](const AccessibleTree &tree) {
                return messageShown(tree) == QStringList{message};
            }),
                     qPrintable("shown: " + program.last().windows().join(", ") + " / " +
                                messageShown(program.last()).join(", ")));
            QCOMPARE(program.last().windows().size(), 2);
            QCOMPARE(status(program.last()), QStringLiteral("計算を始めます"));
            program.key("Return");
            QVERIFY(program.waitForWindows({"Form1"}));
            QVERIFY(noPopupStays(program));
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"data.dat"});
    }

    void sheetMenuByKeys_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        // The menu of a cell not being typed in: 値をコピー, 貼り付け,
        // 置き換えて貼り付け, 数字を半角に直す, シートを空にする, CSV を読み込む…
        QTest::newRow("数字を半角に直す")
            << 4 << QString() << QStringList{"12", "3"} << QStringList{"2", "4"};
        QTest::newRow("シートを空にする")
            << 5 << QString() << QStringList{""} << QStringList{"2", "4"};
        QTest::newRow("CSV を読み込む…, a file chosen by a typed name")
            << 6 << "CSV を読み込む" << QStringList{"61.2", "58"} << QStringList{"170", "165"};
    }

    // The menu opened by the menu key on X's first cell, its item chosen by
    // arrows and Return.
    void sheetMenuByKeys()
    {
        QFETCH(int, downs);
        QFETCH(QString, dialog);
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QTemporaryDir folder;
        QVERIFY(WriteFileBytes(folder.filePath("data.dat"),
                               DataFileBytes(Cp932("１２ 3").constData(), "2 4")));
        QVERIFY(WriteFileBytes(folder.filePath("body.csv"),
                               Cp932("体重,身長\r\n61.2,170\r\n58,165\r\n")));
        DesktopProgram program(*session, folder.path(), {"data.dat"});
        QVERIFY2(program.started(), program.errors().constData());
        QVERIFY(program.waitFor(
            [](const AccessibleTree &tree) { return tree.cells("X").size() == 2; }));
        QVERIFY(program.click("table cell", "１２"));
        program.key("Menu");
        QVERIFY2(waitForPopup(program), "no menu");
        for (int i = 0; i < downs; ++i)
            program.key("Down");
        program.key("Return");
        if (!dialog.isEmpty()) {
            QVERIFY2(program.waitForWindows({"Form1", dialog}),
                     qPrintable(program.last().windows().join(", ")));
            program.type("body.csv\n");
            QVERIFY(program.waitForWindows({"Form1"}));
        }
        QVERIFY2(program.waitFor([&](const AccessibleTree &tree) {
            return tree.cells("X") == x && tree.cells("Y") == y;
        }),
                 qPrintable(program.last().cells("X").join(" ") + " / " +
                            program.last().cells("Y").join(" ")));
        QVERIFY(noPopupStays(program));
        // The next click reaches its button.
        QVERIFY(program.click("push button", "保  存"));
        QVERIFY(program.waitForWindows({"Form1", "ファイル名"}));
        program.key("Escape");
        QVERIFY(program.waitForWindows({"Form1"}));
    }

    // The typing box's own menu keeps its editing items while it is open:
    // on a cell the click moved to, its text selected, one Down is 切り取り,
    // and Return takes it.
    void typingBoxMenuByKeys()
    {
        QTemporaryDir folder;
        QVERIFY(WriteFileBytes(folder.filePath("sample.dat"), DataFileBytes("1 2 3", "2 4 6")));
        DesktopProgram program(*session, folder.path(), {"sample.dat"});
        QVERIFY2(program.started(), program.errors().constData());
        QVERIFY(program.waitFor(
            [](const AccessibleTree &tree) { return tree.cells("X").size() == 3; }));
        QVERIFY(program.click("table cell", "2"));
        program.key("Menu");
        QVERIFY2(waitForPopup(program), "no menu");
        program.key("Down");
        program.key("Return");
        QVERIFY2(program.waitFor([](const AccessibleTree &tree) {
            return tree.cells("X") == QStringList{"1", "", "3"};
        }),
                 qPrintable(program.last().cells("X").join(" ")));
        QVERIFY(noPopupStays(program));
    }

    // Ctrl+R opens the results window beside the main window; a value typed
    // into a sheet shows in its table; its 画像を保存… writes the picture by
    // a typed name, at the size 図の大きさ proposes.
    void resultsWindowFollowsAnEditAndSavesItsPicture()
    {
        QTemporaryDir folder;
        QVERIFY(WriteFileBytes(folder.filePath("sample.dat"), DataFileBytes("1 2 3", "2 4 6")));
        DesktopProgram program(*session, folder.path(), {"sample.dat"});
        QVERIFY2(program.started(), program.errors().constData());
        QVERIFY(program.waitFor(
            [](const AccessibleTree &tree) { return tree.cells("X").size() == 3; }));
        program.key("ctrl+r");
        // X = 1, 2, 3: mean 2.
        QVERIFY2(program.waitFor([](const AccessibleTree &tree) {
            return estimate(tree, "Ｘ変数 の平均") == u"2.000";
        }),
                 qPrintable(program.last().windows().join(", ")));
        // X = 4, 2, 3: mean 3. The click opens the cell's typing box with
        // the cursor after its text.
        QVERIFY(program.click("table cell", "1"));
        program.key("BackSpace");
        program.type("4\n");
        QVERIFY2(program.waitFor([](const AccessibleTree &tree) {
            return estimate(tree, "Ｘ変数 の平均") == u"3.000";
        }),
                 qPrintable(program.last().cells("X").join(" ") + " → " +
                            estimate(program.last(), "Ｘ変数 の平均")));

        QVERIFY(program.click("push button", "画像を保存…"));
        QVERIFY2(program.waitFor([](const AccessibleTree &tree) {
            return tree.windows().contains(u"画像を保存");
        }),
                 qPrintable(program.last().windows().join(", ")));
        program.type("picture.png\n");
        // Then the figure's size and font, as proposed: Return takes them.
        QVERIFY2(program.waitFor([](const AccessibleTree &tree) {
            return tree.windows().contains(u"図の大きさ");
        }),
                 qPrintable(program.last().windows().join(", ")));
        program.key("Return");
        QVERIFY(program.waitFor([](const AccessibleTree &tree) {
            return !tree.windows().contains(u"画像を保存") &&
                   !tree.windows().contains(u"図の大きさ");
        }));
        QVERIFY(noPopupStays(program));
        QVERIFY(program.waitFor([&](const AccessibleTree &) {
            return ReadFileBytes(folder.filePath("picture.png")).startsWith("\x89PNG\r\n\x1a\n");
        }));
        // The next click reaches its button: the same dialog again (on a
        // screen this small the results window lies over the main window's
        // buttons).
        QVERIFY(program.click("push button", "画像を保存…"));
        QVERIFY2(program.waitFor([](const AccessibleTree &tree) {
            return tree.windows().contains(u"画像を保存");
        }),
                 qPrintable(program.last().windows().join(", ")));
        program.key("Escape");
    }

private:
    static QString status(const AccessibleTree &tree)
    {
        const std::optional<AccessibleNode> line = tree.find("notification", "状態");
        return line ? (line->text.isEmpty() ? line->description : line->text) : QString();
    }

    // The labels of the showing window other than the main one: a message box's text.
    static QStringList messageShown(const AccessibleTree &tree)
    {
        for (const QString &title : tree.windows())
            if (title != u"Form1")
                return tree.dialogLabels(title);
        return {};
    }

    // The figure beside the item in the results window's table.
    static QString estimate(const AccessibleTree &tree, const QString &item)
    {
        const QStringList cells = tree.cells("推定値の表");
        const qsizetype at = cells.indexOf(item);
        return at >= 0 && at + 1 < cells.size() ? cells.at(at + 1) : QString();
    }

    static bool waitForPopup(const DesktopProgram &program)
    {
        for (int i = 0; i < 30; ++i) {
            if (program.popupsShown() > 0)
                return true;
            QThread::msleep(100);
        }
        return false;
    }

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

QTEST_GUILESS_MAIN(TstDesktopWindow)
#include "tst_desktopwindow.moc"
