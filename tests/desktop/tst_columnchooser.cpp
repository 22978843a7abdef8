/*
 * Drives the program through its CSV import once for each data row and compares both sheets with
 * the cells expected. A row gives the file, the key that answers the chooser, and the X and Y
 * columns that should result. Each step waits for the window or focus that the next key needs,
 * because a key sent too early would go to the wrong place.
 */
#include "DesktopProgram.h"
#include "DesktopSession.h"
#include "DesktopTestCase.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The column chooser 「列の選択」 on a real desktop, by keys alone: a file
// whose layout is in doubt, chosen with the sheet's 「CSV を読み込む…」,
// opens the chooser over the window with the keyboard in it; Return takes
// the proposal, Escape leaves the sheets as they were.
class TstColumnChooser : public DesktopTestCase
{
    Q_OBJECT

private slots:
    // The two groups may differ in length, as in the group codes row with five X and six Y values.
    // After Escape each sheet is expected to show a single empty cell.
    void byKeys_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        QTest::newRow("ID, group, value: Return takes the groups")
            << "reaction-times.csv"
            << "Return" << QStringList{"512", "498", "530", "505", "521", "489"}
            << QStringList{"472", "480", "465", "490", "476", "468"};
        QTest::newRow("group codes: Return takes the codes as groups")
            << "group-codes.csv"
            << "Return" << QStringList{"530", "545", "512", "560", "538"}
            << QStringList{"501", "488", "515", "495", "472", "490"};
        QTest::newRow("Escape: nothing read") << "reaction-times.csv"
                                              << "Escape" << QStringList{""} << QStringList{""};
    }

    void byKeys()
    {
        QFETCH(QString, file);
        QFETCH(QString, keys);
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QTemporaryDir folder;
        QVERIFY(QFile::copy(QStringLiteral(TTEST_EXPORTS "/") + file, folder.filePath(file)));
        DesktopProgram program(*session, folder.path(), {});
        QVERIFY2(program.started(), program.errors().constData());
        // The sheet X has the keyboard; its menu's third item from the end.
        program.key("Menu");
        // A fixed pause for the menu to open, as no condition is checked here before the keys go
        // out.
        QTest::qWait(300);
        program.key("Up");
        program.key("Up");
        program.key("Up");
        program.key("Return");
        QVERIFY2(program.waitForWindows({"Form1", "CSV を読み込む"}),
                 qPrintable(program.last().windows().join(", ")));
        // The dialog's window can be there before its name field has the keyboard, and the name
        // typed next would then be lost.
        QVERIFY(program.waitFor([](const AccessibleTree &tree) {
            for (const AccessibleNode &node : tree.all("text", "ファイル名(N):"))
                if (node.showing && node.focused)
                    return true;
            return false;
        }));
        program.type(file + "\n");
        QVERIFY2(program.waitForWindows({"Form1", "列の選択"}),
                 qPrintable(program.last().windows().join(", ")));
        // Return acts on the focused button, so the focus is checked first; the Escape row waits
        // for it too.
        QVERIFY2(program.waitFor([](const AccessibleTree &tree) {
            const std::optional<AccessibleNode> ok = tree.find("push button", "OK");
            return ok && ok->focused;
        }),
                 "the chooser's OK does not have the keyboard");
        program.key(keys);
        QVERIFY(program.waitForWindows({"Form1"}, 5000));
        // Polled, since the sheets may fill only after the chooser has closed.
        QVERIFY2(program.waitFor([&](const AccessibleTree &tree) {
            return tree.cells("X") == x && tree.cells("Y") == y;
        }),
                 qPrintable(program.last().cells("X").join(" ") + " / " +
                            program.last().cells("Y").join(" ")));
        // Escape reads nothing, so only the Return rows have a message about the first line
        // serving as names.
        if (keys == u"Return") {
            const std::optional<AccessibleNode> status =
                program.last().find("notification", "状態");
            QVERIFY(status);
            QVERIFY2((status->text + status->description).contains(u"1 行目を名前にしました"),
                     qPrintable(status->text));
        }
    }

private:
};

// The test process itself runs without a GUI application, so it needs no display before the
// session has made one.
QTEST_GUILESS_MAIN(TstColumnChooser)
#include "tst_columnchooser.moc"
