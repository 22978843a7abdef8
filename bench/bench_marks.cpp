// The marks of refused texts on a sheet of 10^7 rows, one text in ten of them
// refused ("１２．５", "1,234", "−3"), shown in a grid of the window's size
// (offscreen): a repaint at the top and at the bottom, and a keystroke typed
// into a visible cell with the repaint it brings, against the same on a sheet
// of 20 rows; then 数字を半角に直す on the whole sheet, made and undone as the
// window's step does. Prints the median, fastest and slowest of each.

#include "analysis/TextToReal.h"
#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"
#include "app/history/RowTextsCommand.h"
#include "app/platform/MessageBox.h"
#include "bench/BenchTiming.h"
#include "bench/SilentBox.h"
#include "sheets/HalfWidthDigits.h"
#include "sheets/SampleSheet.h"
#include "textio/Cp932.h"

#include <QApplication>
#include <QScrollBar>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Repeats = 7;

void print(const char *what, std::vector<double> ms)
{
    const Timing t = Spread(std::move(ms));
    std::printf("%-34s median %8.3f ms   fastest %8.3f ms   slowest %8.3f ms\n", what, t.median,
                t.fastest, t.slowest);
}

SampleSheet sheetOf(int rows)
{
    const QByteArray refused[] = {Cp932("１２．５"), "1,234", Cp932("\u22123")};
    SampleSheet sheet("   X  =");
    sheet.SetRowCount(rows + 1);
    for (int row = 1; row <= rows; ++row)
        sheet.SetValue(row,
                       row % 10 == 0 ? refused[(row / 10) % 3] : QByteArray::number(40 + row % 30));
    return sheet;
}

// Repaints and keystrokes on a sheet of the rows given.
void timeTheGrid(int rows, const char *label)
{
    SampleSheet sheet = sheetOf(rows);
    SheetTableModel model(sheet, nullptr);
    SilentBox messages;
    TStringGrid grid(
        model, messages, [](QByteArrayView cell) { return IsNumberText(cell, '.'); }, nullptr);
    grid.resize(169, 225);
    grid.show();
    QApplication::processEvents();
    QScrollBar &scroll = *grid.verticalScrollBar();

    std::vector<double> top, bottom, keystroke;
    for (int i = 0; i < Repeats; ++i) {
        scroll.setValue(0);
        top.push_back(TimeMs([&] { grid.viewport()->repaint(); }));
        scroll.setValue(scroll.maximum());
        bottom.push_back(TimeMs([&] { grid.viewport()->repaint(); }));
        const QModelIndex cell = grid.indexAt(QPoint(4, 4));
        keystroke.push_back(TimeMs([&] {
            grid.model()->setData(cell, i % 2 ? QStringLiteral("１") : QStringLiteral("1"));
            grid.viewport()->repaint();
        }));
    }
    std::printf("%s\n", label);
    print("  repaint at the top", top);
    print("  repaint at the bottom", bottom);
    print("  keystroke and its repaint", keystroke);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    timeTheGrid(20, "20 rows");
    timeTheGrid(SampleSheet::MaxObservations, "10^7 rows");

    SampleSheet sheet = sheetOf(SampleSheet::MaxObservations);
    SheetTableModel model(sheet, nullptr);
    SilentBox messages;
    TStringGrid grid(
        model, messages, [](QByteArrayView cell) { return IsNumberText(cell, '.'); }, nullptr);
    QUndoStack steps;
    std::vector<double> convert, undo;
    for (int i = 0; i < Repeats; ++i) {
        convert.push_back(TimeMs([&] {
            steps.push(new RowTextsCommand(QStringLiteral("数字を半角に直す"), grid.sheetModel(),
                                           HalfWidthChanges(grid.sheet())));
        }));
        undo.push_back(TimeMs([&] { steps.undo(); }));
    }
    if (!HalfWidthChanges(sheet).rows.size())
        return 1;
    std::printf("10^7 rows, 666 667 of them full-width\n");
    print("  数字を半角に直す (scan and swap)", convert);
    print("  its undo", undo);
    return 0;
}
