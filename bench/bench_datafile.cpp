// Times saving and loading a data file of 10^6 X and 10^6 Y values.
// Aims: save under 0.15 s, load under 0.2 s.
#include "datafile/DataFile.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int Rows = 1'000'000;
constexpr int Runs = 5;

// Value texts of the kind users type: "1234.56", "987.1", …
void fill(SampleSheet &sheet)
{
    // Row 0 is not a value row, hence one row more than the values.
    sheet.SetRowCount(Rows + 1);
    // Row 1 gives "11.1" and row 9973 gives "10.79", since 9973 % 9973 is 0 and 9973 % 97 is 79.
    for (int row = 1; row <= Rows; ++row)
        sheet.SetValue(row,
                       QByteArray::number(row % 9973 + 10) + '.' + QByteArray::number(row % 97));
}

// Takes the fastest run, because other work on the machine can only lengthen a run.
template <typename Action> double bestSeconds(Action action)
{
    std::vector<double> seconds;
    for (int run = 0; run < Runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        action();
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
        seconds.push_back(taken.count());
    }
    return *std::min_element(seconds.begin(), seconds.end());
}

} // namespace

int main()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath("data.txt");

    SampleData data;
    fill(data.sheetX);
    fill(data.sheetY);

    // The first run creates the file and the later ones replace it. The last leaves it in place
    // for the loads below, so saving must come first.
    const double save = bestSeconds([&] {
        LineFile file;
        AssignLineFile(file, path);
        SaveDataFile(file, data);
    });

    int loadedRows = 0;
    const SampleData fresh;
    const double loadFresh = bestSeconds([&] {
        LineFile file;
        AssignLineFile(file, path);
        loadedRows = LoadDataFile(file, fresh).sheetY.RowCount() - 1;
    });
    // Passes the filled data as the current contents, where the load above passes empty sheets, so
    // the two times show what existing rows cost.
    const double loadOverFull = bestSeconds([&] {
        LineFile file;
        AssignLineFile(file, path);
        loadedRows = LoadDataFile(file, data).sheetY.RowCount() - 1;
    });

    std::printf("data file of %d + %d rows, %lld bytes, best of %d runs\n", Rows, Rows,
                static_cast<long long>(QFileInfo(path).size()), Runs);
    std::printf("  save                      %7.1f ms  (aim < 150)\n", save * 1e3);
    std::printf("  load into new sheets      %7.1f ms  (aim < 200)\n", loadFresh * 1e3);
    std::printf("  load over filled sheets   %7.1f ms  (aim < 200)\n", loadOverFull * 1e3);
    // Checks the Y rows of the last load, so a short read fails the run instead of passing as a
    // fast one.
    return loadedRows == Rows ? 0 : 1;
}
