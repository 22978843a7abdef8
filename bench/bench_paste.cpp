// Pasting a column of 10^6 lines such as "51.2345" (LF-ended, as spreadsheets
// copy them) into row 1 of a fresh sheet: the clipboard text read as cells,
// the sheet filled, and the whole paste as the window makes it (offscreen):
// the grid's request made a step of a history, the grid told of the new rows.
// Prints the median, fastest and slowest of each.

#include "analysis/TextToReal.h"
#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"
#include "app/history/PasteCommand.h"
#include "app/platform/MessageBox.h"
#include "sheets/PastedColumn.h"
#include "sheets/SampleSheet.h"

#include <QApplication>
#include <QString>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Lines = 1'000'000;
constexpr int Repeats = 7;

using Clock = std::chrono::steady_clock;

template <typename Operation> double timeMs(Operation operation)
{
    const auto start = Clock::now();
    operation();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void print(const char *what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-22s median %.1f ms   fastest %.1f ms   slowest %.1f ms\n", what,
                ms[ms.size() / 2], ms.front(), ms.back());
}

class SilentBox : public MessageBox
{
public:
    void ShowMessage(QByteArrayView) override {}
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    QString text;
    char line[32];
    for (int r = 1; r <= Lines; ++r) {
        std::snprintf(line, sizeof line, "%d.%04d\n", 40 + r % 30, r % 10000);
        text += QLatin1String(line);
    }

    std::vector<double> parse, fill, window;
    for (int i = 0; i < Repeats; ++i) {
        PastedColumn column;
        parse.push_back(timeMs([&] { column = ParsePastedColumn(text); }));
        SampleSheet sheet("   X  =");
        fill.push_back(timeMs([&] { sheet.PasteValues(1, column.cells); }));

        SampleSheet shown("   X  =");
        SilentBox messages;
        TStringGrid grid(
            shown, messages, [](QByteArrayView cell) { return IsNumberText(cell, '.'); }, nullptr);
        QUndoStack steps;
        QObject::connect(
            &grid, &TStringGrid::pasteRequested, [&](const TStringGrid::ColumnPaste &paste) {
                steps.push(new PasteCommand(grid.sheetModel(), paste.row, paste.texts));
            });
        grid.resize(169, 225);
        grid.show();
        QApplication::processEvents();
        window.push_back(timeMs([&] {
            grid.PasteText(text);
            QApplication::processEvents();
        }));
        if (shown.RowCount() != Lines + 1)
            return 1;
    }

    std::printf("%d lines, %d rounds\n", Lines, Repeats);
    print("read the text", parse);
    print("fill the sheet", fill);
    print("paste in the window", window);
    return 0;
}
