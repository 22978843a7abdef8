// Row insertion and deletion at the top of a 10^6-row sheet, the worst place
// for them: every value below moves. Prints the median, fastest and slowest
// of each, the one insertion that grows the cell array, and the sheet's
// memory per row.

#include "bench/BenchTiming.h"
#include "sheets/SampleSheet.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Observations = 1'000'000;
constexpr int Repeats = 50;

void print(const char *what, const Timing &t)
{
    std::printf("%-10s median %.3f ms   fastest %.3f ms   slowest %.3f ms\n", what, t.median,
                t.fastest, t.slowest);
}

} // namespace

int main()
{
    SampleSheet sheet("   X  =");
    sheet.SetRowCount(Observations + 1);
    char text[16];
    for (int r = 1; r <= Observations; ++r) {
        std::snprintf(text, sizeof text, "%d.%04d", 40 + r % 30, r % 10000);
        sheet.SetValue(r, text);
    }
    sheet.SetCurrentCell(1, 1);

    // The first insertion also grows the cell array, once; timed apart.
    const double growing = TimeMs([&] { sheet.InsertRow(); });
    sheet.DeleteRow();

    // Paired so the sheet keeps its size from one round to the next.
    std::vector<double> inserts;
    std::vector<double> deletes;
    for (int i = 0; i < Repeats; ++i) {
        inserts.push_back(TimeMs([&] { sheet.InsertRow(); }));
        deletes.push_back(TimeMs([&] { sheet.DeleteRow(); }));
    }

    std::printf("%d observations, row 1 selected, %d rounds\n", Observations, Repeats);
    print("InsertRow", Spread(inserts));
    print("DeleteRow", Spread(deletes));
    std::printf("first InsertRow, growing the cell array: %.3f ms\n", growing);
    const double bytes = 16.0 * sheet.RowCount() + static_cast<double>(sheet.HeapBytes());
    std::printf("memory    %.1f bytes per row (16 per cell + long texts)\n",
                bytes / sheet.RowCount());
    return 0;
}
