#include "DesktopProgram.h"
#include "DesktopSession.h"
#include "DesktopTestCase.h"

#include "tests/common/FileBytes.h"
#include "tests/common/ProgramRun.h"
#include "tests/common/RandomRun.h"
#include "textio/Cp932.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <memory>

// A seeded run of the user's actions against the program on a real desktop:
// the buttons clicked and their keys pressed, values typed into the sheets,
// the sheet's menu taken by keys, every dialog answered by a typed name or
// Escape and every box by Return. After each action only the main window is
// on the screen (no dialog, box or popup left over) and it has the keyboard;
// an action that opens a dialog must open it at its first click or key, so
// an action whose input went nowhere is caught. The run is the same for the
// same seed:
//   TTEST_RANDOM_SEED=12345       another seed; "fresh" draws one, printed
//   TTEST_DESKTOP_ACTIONS=1000    another length (200 by default)
// A failure names the seed and the actions before it, and leaves the screen
// as desktop-random-failure.png in the working folder.

namespace {

constexpr quint32 FixedSeed = 27;
constexpr int FixedActions = 200;

} // namespace

class TstDesktopRandom : public DesktopTestCase
{
    Q_OBJECT

private slots:
    void aSeededRunLeavesNothingBehind()
    {
        const quint32 seed = RandomRunSeed(FixedSeed);
        const int count = RandomRunLength("TTEST_DESKTOP_ACTIONS", FixedActions);
        std::fprintf(stderr, "random desktop actions: seed %u, %d actions\n", seed, count);
        QRandomGenerator random(seed);
        QTemporaryDir folder;
        QVERIFY(WriteFileBytes(folder.filePath("sample.dat"), DataFileBytes("1 2 3", "2 4 6")));
        QVERIFY(WriteFileBytes(folder.filePath("report.txt"), "an old report\r\n"));
        QVERIFY(WriteFileBytes(folder.filePath("broken.dat"), "X\r\nmany\r\n"));
        QVERIFY(WriteFileBytes(folder.filePath("two.csv"), "1,2\r\n3,4\r\n5,6\r\n"));
        DesktopProgram program(*session, folder.path(), {"sample.dat"});
        QVERIFY2(program.started(), program.errors().constData());
        QVERIFY(program.waitFor(
            [](const AccessibleTree &tree) { return tree.cells("X").size() == 3; }));
        // The window stays where the window manager put it: its buttons and
        // first cells are read once.
        const AccessibleTree start = program.tree();
        const auto centre = [&](const char *role, const char *name) {
            const std::optional<AccessibleNode> node = start.find(role, name);
            return node ? node->centre() : QPoint();
        };
        const QPoint firstX = centre("table cell", "1");
        const QPoint firstY = centre("table cell", "2");

        // Names typed into the dialogs: existing files, new ones, a data
        // file that cannot be read, a folder that does not exist.
        const QStringList names = {"sample.dat", "report.txt",    "copy.dat", "new.txt",
                                   "broken.dat", "none/file.dat", "two.csv"};
        const QStringList texts = {"5", "-1.5", "abc", "１２", "", "1e3", "7"};
        struct Opening
        {
            const char *what;
            const char *button; // clicked, or nullptr: the keys
            const char *keys;
        };
        const QList<Opening> openings = {
            {"保存", "保  存", nullptr},   {"読出", "読  出", nullptr},
            {"計算", "計  算", nullptr},   {"Ctrl+S", nullptr, "ctrl+s"},
            {"Ctrl+O", nullptr, "ctrl+o"}, {"F9", nullptr, "F9"}};
        const QList<QPair<const char *, const char *>> plain = {{"追加 X", "追 加（X）"},
                                                                {"削除 X", "削 除（X）"},
                                                                {"追加 Y", "追 加（Y）"},
                                                                {"削除 Y", "削 除（Y）"}};

        QStringList done;
        const auto fail = [&](const QString &what) {
            // What the screen showed, beside the test's output.
            program.saveScreen(QDir::current().filePath("desktop-random-failure.png"));
            return QStringLiteral("seed %1, action %2 (%3): %4; the actions before: %5")
                .arg(seed)
                .arg(done.size())
                .arg(done.isEmpty() ? QString() : done.constLast(), what,
                     done.mid(std::max<qsizetype>(0, done.size() - 8)).join(" | "));
        };
        for (int action = 0; action < count; ++action) {
            const int kind = random.bounded(10);
            // A name typed into a dialog, after which a box may still come.
            bool answered = false;
            if (kind < 4) {
                // A button or key that asks for a file (or, for 計算 over an
                // invalid value, shows a box first).
                const Opening &opening = openings.at(random.bounded(openings.size()));
                const QString name = names.at(random.bounded(names.size()));
                const bool cancel = random.bounded(4) == 0;
                done << QStringLiteral("%1 → %2").arg(opening.what, cancel ? "Escape" : name);
                if (opening.button)
                    program.clickAt(centre("push button", opening.button));
                else
                    program.key(opening.keys);
                if (!waitForOtherWindow(program))
                    QFAIL(qPrintable(fail("its first click or key opened nothing")));
                if (cancel)
                    program.key("Escape");
                else
                    program.type(name + "\n");
                answered = !cancel;
            } else if (kind < 6) {
                const auto &button = plain.at(random.bounded(plain.size()));
                done << button.first;
                program.clickAt(centre("push button", button.second));
            } else if (kind < 8) {
                const bool inX = random.bounded(2) == 0;
                const QString text = texts.at(random.bounded(texts.size()));
                done
                    << QStringLiteral("type \"%1\" into %2's first row").arg(text, inX ? "X" : "Y");
                program.clickAt(inX ? firstX : firstY);
                program.key("ctrl+a");
                program.key("BackSpace");
                program.type(text + "\n");
            } else if (kind < 9) {
                const QString keys =
                    QStringList{"ctrl+z", "ctrl+y", "Insert", "ctrl+Delete", "Escape"}.at(
                        random.bounded(5));
                done << keys;
                program.key(keys);
            } else {
                // The sheet's menu by keys: an item, or Escape.
                const int downs = random.bounded(7);
                done << QStringLiteral("the menu, %1 × Down, %2")
                            .arg(downs)
                            .arg(downs == 0 ? "Escape" : "Return");
                program.clickAt(random.bounded(2) == 0 ? firstX : firstY);
                program.key("Escape");
                // Away from where the menu opens, which would pick the item
                // under it.
                program.moveTo(QPoint(0, 0));
                program.key("Menu");
                // The menu key now and then opens nothing: that is said, and
                // the run goes on to what it checks.
                const bool shown = waitForPopup(program);
                if (!shown)
                    std::fprintf(stderr, "%s\n", qPrintable(fail("the menu key opened no menu")));
                for (int i = 0; shown && i < downs; ++i)
                    program.key("Down");
                program.key(downs == 0 || !shown ? "Escape" : "Return");
                if (shown && downs > 0 && waitForPopup(program, 1000)) {
                    QThread::msleep(300);
                    if (program.popupsShown() > 0)
                        QFAIL(qPrintable(fail("Return left the sheet's menu open")));
                }
            }
            // Whatever the action left asking (a box, a dialog of the menu,
            // the box after a failed load) is answered, as a user would.
            const QString left = settle(program, answered ? 400 : 100);
            if (!left.isEmpty())
                QFAIL(qPrintable(fail(left)));
        }
        // Not QVERIFY2: its message, with the screen saved, is made even when
        // the program runs on.
        if (!program.running())
            QFAIL(qPrintable(fail("the program ended")));
    }

private:
    static bool waitForPopup(const DesktopProgram &program, int timeoutMs = 3000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (program.popupsShown() > 0)
                return true;
            QThread::msleep(30);
        }
        return false;
    }

    // Waits for a window other than the main one to have the keyboard.
    static bool waitForOtherWindow(const DesktopProgram &program)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000) {
            const QString active = program.activeWindowTitle();
            if (!active.isEmpty() && active != u"Form1")
                return true;
            QThread::msleep(30);
        }
        return false;
    }

    // Answers what is left open (Escape for dialogs and their completion
    // lists, Return for boxes) until the main window alone is on the screen
    // with the keyboard and no popup; what stays after that is the fault.
    static QString settle(DesktopProgram &program, int calmMs)
    {
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer calm;
        int answers = 0;
        while (clock.elapsed() < 8000) {
            if (!program.running())
                return QStringLiteral("the program ended");
            const QString active = program.activeWindowTitle();
            const int popups = program.popupsShown();
            // Settled once it stays so for calmMs: a box after a failed save
            // comes a little after its dialog has gone.
            if (active == u"Form1" && popups == 0 && program.framesShown() == 1) {
                if (calm.isValid() && calm.elapsed() > calmMs)
                    return {};
                if (!calm.isValid())
                    calm.start();
                QThread::msleep(50);
                continue;
            }
            calm.invalidate();
            QThread::msleep(150);
            // Still so after a moment: the action's own window, to answer.
            if (program.activeWindowTitle() != active || program.popupsShown() != popups)
                continue;
            // A popup over the main window alone is left over: nothing of the
            // user's asked for it any more.
            if (answers == 6 || (active == u"Form1" && popups > 0 && clock.elapsed() > 1000))
                break;
            if (active == u"Form1")
                continue;
            ++answers;
            if (active == u"ファイル名" || active == u"計算結果の出力用ファイル" ||
                active == u"CSV を読み込む" || popups > 0)
                program.key("Escape");
            else
                program.key("Return");
        }
        return QStringLiteral("left on the screen: the active window \"%1\", %2 windows, "
                              "popups: %3")
            .arg(program.activeWindowTitle())
            .arg(program.framesShown())
            .arg(program.popupTypes());
    }
};

QTEST_GUILESS_MAIN(TstDesktopRandom)
#include "tst_desktoprandom.moc"
