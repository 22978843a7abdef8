// The results window following the user's typing, through the main window
// as the program makes it (offscreen), on the sheets of a data file:
//
//   bench_live DATAFILE [EDITS]
//
// With 結果 open, EDITS times a value typed over a row of X: each key
// changes the sheet, and the one timed is the last ("40." then "5", the
// update of "40." shown first), from its key event to the estimates table
// changed; it prints their spread. Then the same typing as a steady hand
// makes it, a key every 60 ms, rows of four keys ("5" "1" "7" Return),
// first with 結果 closed and then with it open: a key's echo is the time
// from its moment to the key handled (the wait for the user-interface
// thread, then the handling), printed as the median and the slowest of
// each. The second step (ranks, resampling) runs meanwhile, as it does
// for the user, stopped by each change.

#include "AnsweringPlatform.h"
#include "app/grid/TStringGrid.h"
#include "app/results/ResultsWindow.h"
#include "app/window/TForm1.h"
#include "BenchTiming.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A key pressed and let go where the focus is, as the user's keys go.
void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
}

void typeText(const QString &text)
{
    for (const QChar c : text)
        key(c.unicode() == '.' ? Qt::Key_Period : Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier,
            QString(c));
}

// Runs the event loop for a while, or until done() is true.
template <typename Done> bool runUntil(Done done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void pause(int ms)
{
    runUntil([] { return false; }, ms);
}

ResultsWindow *resultsWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<ResultsWindow *>(widget))
            return window;
    return nullptr;
}

void goToRow(TForm1 &form, int row)
{
    form.activateWindow();
    runUntil([&] { return form.isActiveWindow(); }, 5000);
    form.StringGridX->setFocus();
    form.StringGridX->setCurrentIndex(form.StringGridX->IndexOf(row));
}

// Keys every 60 ms from their planned moments; each key's echo.
std::vector<double> steadyTyping(TForm1 &form, int firstRow, int rows)
{
    std::vector<double> echoes;
    goToRow(form, firstRow);
    const QString keys[] = {QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("7"), {}};
    Clock::time_point planned = Clock::now();
    for (int i = 0; i < rows * 4; ++i) {
        planned += std::chrono::milliseconds(60);
        while (Clock::now() < planned)
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        if (keys[i % 4].isEmpty())
            key(Qt::Key_Return);
        else
            typeText(keys[i % 4]);
        echoes.push_back(msBetween(planned, Clock::now()));
    }
    return echoes;
}

void printEchoes(const char *what, const std::vector<double> &echoes)
{
    const Timing spread = Spread(echoes);
    std::printf("key echo, %s: median %.2f ms, slowest %.2f ms (%zu keys)\n", what, spread.median,
                spread.slowest, echoes.size());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_live DATAFILE [EDITS]\n");
        return 2;
    }
    const int edits = argc == 3 ? std::atoi(argv[2]) : 10;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AnsweringPlatform platform;
    SampleDocument document;
    TForm1 form(platform, document);
    form.show();
    QApplication::processEvents();
    form.OpenFile(QString::fromLocal8Bit(argv[1]));
    QApplication::processEvents();
    const int rowsX = document.sheet(SampleDocument::Side::X).RowCount() - 1;
    if (platform.failed || rowsX < 10)
        return 1;

    const std::vector<double> closedEchoes = steadyTyping(form, rowsX / 3, 12);

    goToRow(form, 1);
    key(Qt::Key_R, Qt::ControlModifier);
    ResultsWindow *results = resultsWindow();
    if (!results) {
        std::fprintf(stderr, "no results window\n");
        return 1;
    }
    QAbstractItemModel *table = results->table()->model();
    bool changed = false;
    Clock::time_point changedAt;
    auto tableChanged = [&] {
        if (!changed)
            changedAt = Clock::now();
        changed = true;
    };
    QObject::connect(table, &QAbstractItemModel::dataChanged, tableChanged);
    QObject::connect(table, &QAbstractItemModel::modelReset, tableChanged);
    if (!runUntil([&] { return table->rowCount() > 0; }, 60000)) {
        std::fprintf(stderr, "no figures\n");
        return 1;
    }
    pause(500);

    std::vector<double> updates;
    // Each edit's update, and the one before it, shown before the next key:
    // the key finds no update running, as after a pause of the hand.
    auto settled = [&] {
        const bool shown = runUntil([&] { return changed; }, 120000);
        pause(300);
        changed = false;
        return shown;
    };
    for (int edit = 0; edit < edits; ++edit) {
        // Rows spread over the sheet, each typed over with a value of its own.
        goToRow(form, 1 + static_cast<int>((int64_t{rowsX - 1} * (2 * edit + 1)) / (2 * edits)));
        typeText(QString::number(40 + edit) + ".");
        if (!settled())
            break;
        const uint64_t revision = document.revision(SampleDocument::Side::X);
        const Clock::time_point typed = Clock::now();
        typeText(QStringLiteral("5"));
        if (document.revision(SampleDocument::Side::X) == revision) {
            std::fprintf(stderr, "the key did not reach the sheet\n");
            return 1;
        }
        if (!runUntil([&] { return changed; }, 120000))
            break;
        updates.push_back(msBetween(typed, changedAt));
        pause(300);
        key(Qt::Key_Return);
        if (!settled())
            break;
    }
    if (updates.size() != static_cast<size_t>(edits)) {
        std::fprintf(stderr, "the table did not change\n");
        return 1;
    }
    const Timing spread = Spread(updates);
    std::printf("%d + %d values: update after an edit median %.1f ms, fastest %.1f ms, slowest "
                "%.1f ms (%d edits)\n",
                rowsX, document.sheet(SampleDocument::Side::Y).RowCount() - 1, spread.median,
                spread.fastest, spread.slowest, edits);

    const std::vector<double> openEchoes = steadyTyping(form, 2 * rowsX / 3, 12);
    printEchoes("結果 closed", closedEchoes);
    printEchoes("結果 open", openEchoes);
    return platform.failed ? 1 : 0;
}
