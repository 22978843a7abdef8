// The results window following the user's typing, through the main window
// as the program makes it (offscreen), on the sheets of a data file:
//
//   bench_live DATAFILE [EDITS]
//
// With 結果 open, EDITS times a value typed over a row of X: each key
// changes the sheet, and the one timed is the last ("40." then "5", the
// update of "40." shown first), from its key event to the update of the
// sheet as the key left it shown (the estimates table changed); it prints
// their spread. Then the same typing as a steady hand
// makes it, a key every 60 ms, rows of four keys ("5" "1" "7" Return),
// first with 結果 closed and then with it open: a key's echo is the time
// from its moment to the key handled (the wait for the user-interface
// thread, then the handling), printed as the median and the slowest of
// each. Then edits that change X's number of rows, each from an idle first
// step: 追加 (Insert) and 削除 (Ctrl+Delete) at rows over the sheet, a paste
// of eight rows from four rows above the end (the sheet grows by four),
// Return on the last row (the new-entry row), and Ctrl+Z of each: from the
// key event to the update shown, and the user-interface thread's longest
// stall meanwhile (the key's own handling, or any one turn of the event
// loop: what a key pressed then would wait). The second step (ranks,
// resampling) runs meanwhile, as it does for the user, stopped by each
// change.

#include "AnsweringPlatform.h"
#include "app/grid/TStringGrid.h"
#include "app/results/ResultsWindow.h"
#include "app/window/TForm1.h"
#include "BenchTiming.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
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
    // Through the sheet's window onto a long sheet's rows.
    form.StringGridX->SetCurrentRow(row);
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

// Runs the event loop until done() is true, and gives the longest one turn
// of it took.
template <typename Done> double longestTurnUntil(Done done, int ms)
{
    double longest = 0;
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done() && Clock::now() < end) {
        const Clock::time_point from = Clock::now();
        QApplication::processEvents(QEventLoop::AllEvents);
        longest = std::max(longest, msBetween(from, Clock::now()));
    }
    return longest;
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
    if (!runUntil([&] { return table->rowCount() > 0; }, 60000)) {
        std::fprintf(stderr, "no figures\n");
        return 1;
    }
    pause(500);

    std::vector<double> updates;
    // Each edit's update shown before the next key: the key finds no update
    // running, as after a pause of the hand, and the change timed is its own.
    LiveResults &live = results->live();
    bool current = false;
    Clock::time_point currentAt;
    QObject::connect(&live, &LiveResults::updated, [&] {
        if (!current && live.IsCurrent()) {
            currentAt = Clock::now();
            current = true;
        }
    });
    auto settled = [&] {
        runUntil([&] { return live.IsCurrent() && !live.IsUpdating(); }, 60000);
        pause(300);
    };
    for (int edit = 0; edit < edits; ++edit) {
        // Rows spread over the sheet, each typed over with a value of its own.
        goToRow(form, 1 + static_cast<int>((int64_t{rowsX - 1} * (2 * edit + 1)) / (2 * edits)));
        typeText(QString::number(40 + edit) + ".");
        settled();
        const uint64_t revision = document.revision(SampleDocument::Side::X);
        current = false;
        const Clock::time_point typed = Clock::now();
        typeText(QStringLiteral("5"));
        // A key that found no typing box open changed nothing: not timed.
        if (document.revision(SampleDocument::Side::X) == revision) {
            key(Qt::Key_Return);
            settled();
            continue;
        }
        if (!runUntil([&] { return current; }, 60000))
            break;
        updates.push_back(msBetween(typed, currentAt));
        key(Qt::Key_Return);
        settled();
    }
    if (updates.empty()) {
        std::fprintf(stderr, "the table did not change\n");
        return 1;
    }
    const Timing spread = Spread(updates);
    std::printf("%d + %d values: update after an edit median %.1f ms, fastest %.1f ms, slowest "
                "%.1f ms (%d edits)\n",
                rowsX, document.sheet(SampleDocument::Side::Y).RowCount() - 1, spread.median,
                spread.fastest, spread.slowest, static_cast<int>(updates.size()));

    // Edits of rows: each key timed from an idle first step.
    std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> rowEdits;
    std::vector<std::string> order;
    auto timeKey = [&](const std::string &what, const std::function<void()> &press) {
        settled();
        const uint64_t revision = document.revision(SampleDocument::Side::X);
        current = false;
        const Clock::time_point pressed = Clock::now();
        press();
        double stall = msBetween(pressed, Clock::now());
        if (document.revision(SampleDocument::Side::X) == revision) {
            std::fprintf(stderr, "%s changed nothing\n", what.c_str());
            return;
        }
        stall = std::max(stall, longestTurnUntil([&] { return current; }, 60000));
        if (!current)
            return;
        if (rowEdits.find(what) == rowEdits.end())
            order.push_back(what);
        rowEdits[what].first.push_back(msBetween(pressed, currentAt));
        rowEdits[what].second.push_back(stall);
    };
    auto undo = [&] { key(Qt::Key_Z, Qt::ControlModifier); };
    QString pasted;
    for (int i = 0; i < 8; ++i)
        pasted += QString::number(60 + i) + QStringLiteral(".25\n");
    QGuiApplication::clipboard()->setText(pasted);
    for (int edit = 0; edit < std::max(edits / 2, 2); ++edit) {
        const int row = 1 + static_cast<int>((int64_t{rowsX - 2} * (2 * edit + 1)) / (2 * edits));
        goToRow(form, row);
        timeKey("追加", [] { key(Qt::Key_Insert); });
        timeKey("追加's undo", undo);
        goToRow(form, row);
        timeKey("削除", [] { key(Qt::Key_Delete, Qt::ControlModifier); });
        timeKey("削除's undo", undo);
        const int last = document.sheet(SampleDocument::Side::X).RowCount() - 1;
        goToRow(form, last - 3);
        timeKey("paste growing the sheet", [] { key(Qt::Key_V, Qt::ControlModifier); });
        timeKey("paste's undo", undo);
        goToRow(form, document.sheet(SampleDocument::Side::X).RowCount() - 1);
        timeKey("the new-entry row", [] { key(Qt::Key_Return); });
        timeKey("the new-entry row's undo", undo);
    }
    for (const std::string &what : order) {
        const Timing update = Spread(rowEdits[what].first);
        const Timing stall = Spread(rowEdits[what].second);
        std::printf("%s: update median %.1f ms, slowest %.1f ms; longest stall median %.1f ms, "
                    "slowest %.1f ms (%zu edits)\n",
                    what.c_str(), update.median, update.slowest, stall.median, stall.slowest,
                    rowEdits[what].first.size());
    }

    const std::vector<double> openEchoes = steadyTyping(form, 2 * rowsX / 3, 12);
    printEchoes("結果 closed", closedEchoes);
    printEchoes("結果 open", openEchoes);
    return platform.failed ? 1 : 0;
}
