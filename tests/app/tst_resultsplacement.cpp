/*
 * Checks window geometry: the results window and the F1 guides must open clear of the main window
 * and inside the available screen, and a results window that was moved must come back to the same
 * place. main prepares the surroundings before QApplication exists: a temporary settings folder, a
 * one-screen configuration for the offscreen platform and the locale. Each test then starts from
 * init, which clears the stored settings, opens and centres the main window and types three values
 * into each sheet. openResults is the common way from there to the results window.
 */
#include "WindowTestMain.h"

#include "app/results/PictureView.h"
#include "app/results/ResultsWindow.h"
#include "app/window/FontSubstitutes.h"

#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

// Where 結果 and its F1 guide open on the screens readers have: a projector's
// 1280 × 800 and a desktop's 1920 × 1080 (TTEST_SCREEN, one screen of that
// size on the offscreen platform), the main window where a window manager
// puts a new one, in the middle.
class TstResultsPlacement : public WindowTestCase
{
    Q_OBJECT

    static void waitForUpdate(ResultsWindow &window) { QTRY_VERIFY(!window.live().IsUpdating()); }

    // Gives null when Ctrl+R made no results window under the form, so callers verify the pointer
    // before using it. The wait lets the live results finish updating before a test reads geometry
    // from the window.
    ResultsWindow *openResults()
    {
        form->activateWindow();
        press(Qt::CTRL | Qt::Key_R);
        auto *window = form->findChild<ResultsWindow *>();
        if (window)
            waitForUpdate(*window);
        return window;
    }

private slots:
    void init()
    {
        // Cleared before the window opens, so that a place stored by an earlier test does not
        // decide where this one's windows appear.
        QSettings(QStringLiteral("ttest"), QStringLiteral("ttest")).clear();
        openWindow();
        const QRect screen = form->screen()->availableGeometry();
        // move sets the top left corner, so half the form's size is taken off the centre. On an
        // area 1280 wide from 0 the centre is x = 639, and a form 600 wide would start at x = 339.
        form->move(screen.center() - QPoint(form->width() / 2, form->height() / 2));
        QVERIFY(activated(*form));
        typeSheet(form->StringGridX, form->AddXButton, {"1", "2", "3"});
        typeSheet(form->StringGridY, form->AddYButton, {"2", "4", "6"});
    }

    void cleanup() { closeWindow(); }

    void itOpensBesideTheMainWindowWithEveryColumnInSight()
    {
        const QRect screen = form->screen()->availableGeometry();
        // Shows that the screen configuration took effect: for 1280x800 the part before the x,
        // 1280, must be the width Qt reports. The variable has to be set for this test, because an
        // unset one reads as 0 here.
        QCOMPARE(screen.width(), qEnvironmentVariable("TTEST_SCREEN").section(u'x', 0, 0).toInt());
        ResultsWindow *window = openResults();
        QVERIFY(window && window->isVisible());
        // frameGeometry takes in the title bar and borders, so an overlap of the decoration alone
        // counts too. On failure the message gives the window's position and size.
        QVERIFY2(!window->frameGeometry().intersects(form->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())));
        QVERIFY(screen.contains(window->frameGeometry()));
        QVERIFY(screen.contains(form->frameGeometry()));
        // Every column of the table in its viewport, nothing to scroll sideways to.
        QTableView *table = window->table();
        // The header's length is the sum of its column widths, which is what has to fit.
        const int columns = table->horizontalHeader()->length();
        QVERIFY2(
            columns <= table->viewport()->width(),
            qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(table->viewport()->width())));

        // F1's guide stays off the main window too.
        QApplication::setActiveWindow(window);
        // Activation may arrive only with later events, so it is polled for before the focus is
        // set and F1 is pressed.
        QTRY_COMPARE(QApplication::activeWindow(), window);
        window->picture()->setFocus();
        press(QKeyCombination(Qt::Key_F1));
        QVERIFY(window->guide() && window->guide()->isVisible());
        QVERIFY(!window->guide()->frameGeometry().intersects(form->frameGeometry()));
        QVERIFY(screen.contains(window->guide()->frameGeometry()));
    }

    // The main window's F1 guide opens beside it too, not over its sheets.
    void theMainWindowsGuideStandsBesideIt()
    {
        focusButton(form->CalcButton);
        press(QKeyCombination(Qt::Key_F1));
        QDialog *guide = nullptr;
        // The guide is recognised as a visible top-level dialog; the form is left out so that it
        // cannot be taken for its own guide.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget != form.get() && qobject_cast<QDialog *>(widget))
                guide = qobject_cast<QDialog *>(widget);
        QVERIFY(guide);
        const QRect screen = form->screen()->availableGeometry();
        QVERIFY(!guide->frameGeometry().intersects(form->frameGeometry()));
        QVERIFY(screen.contains(guide->frameGeometry()));
        QVERIFY(screen.contains(form->frameGeometry()));
        guide->close();
    }

    // Closed and opened in another run, it comes back where the reader left it.
    void itsPlaceIsRemembered()
    {
        ResultsWindow *window = openResults();
        QVERIFY(window);
        const QRect screen = form->screen()->availableGeometry();
        // Fits the smaller screen too: from an origin of 0 it reaches 720 across and 530 down,
        // within 1280 × 800, so nothing has to push it back in.
        const QRect moved(screen.left() + 20, screen.top() + 30, 700, 500);
        window->setGeometry(moved);
        window->close();
        // Closing and opening the main window plays the part of a new run. init is not called in
        // between, so the settings survive, and the place has to come from something that outlives
        // the form.
        closeWindow();
        openWindow();
        QVERIFY(activated(*form));
        ResultsWindow *again = openResults();
        QVERIFY(again);
        QCOMPARE(again->geometry(), moved);
    }
};

// The offscreen platform with one screen of TTEST_SCREEN's size.
int main(int argc, char *argv[])
{
    // Holds both the settings and screens.json, and removes them when main returns, so it has to
    // outlive the application.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    const QStringList size =
        qEnvironmentVariable("TTEST_SCREEN", QStringLiteral("1280x800")).split(u'x');
    QFile config(settings.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1,)"
                                R"( "height": %2, "logicalDpi": 96, "dpr": 1}]})")
                     .arg(size.value(0), size.value(1))
                     .toUtf8());
    config.close();
    // The platform is chosen while QApplication is constructed, so this and the other variables
    // must be set before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    qputenv("LC_ALL", "C.UTF-8");
    QApplication application(argc, argv);
    InstallFontSubstitutes();
    TstResultsPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_resultsplacement.moc"
