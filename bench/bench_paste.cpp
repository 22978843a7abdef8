// Pasting a column of 10^6 lines such as "51.2345" (LF-ended, as spreadsheets
// copy them) into row 1 of a fresh sheet: the clipboard text read as cells,
// the sheet filled, and the whole paste as the window makes it (offscreen):
// the grid's request made a step of a history, the grid told of the new rows.
// Then a block of two such columns under a header line, as a paste and as a
// CSV file's bytes: read, laid out and made into both sheets.
// Prints the median, fastest and slowest of each.

#include "analysis/TextToReal.h"
#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"
#include "app/history/PasteCommand.h"
#include "app/platform/MessageBox.h"
#include "bench/BenchTiming.h"
#include "bench/SilentBox.h"
#include "sheets/ColumnLayout.h"
#include "sheets/PastedColumn.h"
#include "sheets/SampleData.h"
#include "sheets/SampleSheet.h"
#include "sheets/TwoColumns.h"
#include "sheets/TwoColumnText.h"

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

void print(const char *what, std::vector<double> ms)
{
    const Timing t = Spread(std::move(ms));
    std::printf("%-22s median %.1f ms   fastest %.1f ms   slowest %.1f ms\n", what, t.median,
                t.fastest, t.slowest);
}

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
        parse.push_back(TimeMs([&] { column = ParsePastedColumn(text); }));
        SampleSheet sheet("   X  =");
        fill.push_back(TimeMs([&] { sheet.PasteValues(1, column.cells); }));

        SampleSheet shown("   X  =");
        SheetTableModel model(shown, nullptr);
        SilentBox messages;
        TStringGrid grid(
            model, messages, [](QByteArrayView cell) { return IsNumberText(cell, '.'); }, nullptr);
        QUndoStack steps;
        QObject::connect(
            &grid, &TStringGrid::pasteRequested, [&](const TStringGrid::ColumnPaste &paste) {
                steps.push(new PasteCommand(grid.sheetModel(), paste.row, paste.texts));
            });
        grid.resize(169, 225);
        grid.show();
        QApplication::processEvents();
        window.push_back(TimeMs([&] {
            grid.PasteText(text);
            QApplication::processEvents();
        }));
        if (shown.RowCount() != Lines + 1)
            return 1;
    }

    QString block = QStringLiteral("体重\t身長\n");
    for (int r = 1; r <= Lines; ++r) {
        std::snprintf(line, sizeof line, "%d.%04d\t%d.%04d\n", 40 + r % 30, r % 10000, 150 + r % 40,
                      r % 9000);
        block += QLatin1String(line);
    }
    QByteArray csv = block.toUtf8();
    csv.replace('\t', ',');
    const NumberTest isNumber = [](QByteArrayView cell) { return IsNumberText(cell, '.'); };
    std::vector<double> blockPaste, blockFile;
    for (int i = 0; i < Repeats; ++i) {
        const SampleData shown;
        SampleData pasted;
        blockPaste.push_back(TimeMs([&] {
            PastedColumn column = ParsePastedColumn(block);
            TextTable table;
            table.columns = {std::move(column.cells), std::move(column.seconds)};
            pasted = ColumnLayout::Proposed(table, isNumber).Applied(shown);
        }));
        SampleData read;
        blockFile.push_back(
            TimeMs([&] { read = TwoColumnText::Parse(csv, '.', isNumber).Applied(shown); }));
        if (pasted.sheetY.RowCount() != Lines + 1 || read.sheetY.RowCount() != Lines + 1)
            return 1;
    }

    std::printf("%d lines, %d rounds\n", Lines, Repeats);
    print("read the text", parse);
    print("fill the sheet", fill);
    print("paste in the window", window);
    print("two columns, pasted", blockPaste);
    print("two columns, CSV", blockFile);
    return 0;
}
