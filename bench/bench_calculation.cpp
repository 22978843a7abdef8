// The window's two long actions on a data file, driven through the core as
// the window drives it, as one process for timing from outside:
//
//   bench_calculation DATAFILE REPORT            読出, then 計算 into REPORT
//   bench_calculation --load-only DATAFILE       読出 alone
//
// 読出 is LoadDataFile into new sheets, as LoadButtonClick does after its
// dialog; 計算 is CalcButtonClick after its dialog: collecting X and Y, the
// report written and made durable (fsync, rename), the values released.
// Prints the time of each part in milliseconds on standard error.

#include "analysis/CalculationRun.h"
#include "datafile/DataFile.h"
#include "textio/LineFile.h"
#include "textio/SystemErrors.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    const bool loadOnly = argc == 3 && std::strcmp(argv[1], "--load-only") == 0;
    if (!loadOnly && argc != 3) {
        std::fprintf(stderr, "usage: bench_calculation DATAFILE REPORT | --load-only DATAFILE\n");
        return 2;
    }
    try {
        const auto loading = Clock::now();
        const SampleData shown;
        LineFile dataFile;
        AssignLineFile(dataFile, QString::fromLocal8Bit(argv[loadOnly ? 2 : 1]));
        const SampleData data = LoadDataFile(dataFile, shown);
        const double loadMs = msSince(loading);
        std::fprintf(stderr, "load %.1f ms (%d + %d rows)\n", loadMs, data.sheetX.RowCount() - 1,
                     data.sheetY.RowCount() - 1);
        if (loadOnly)
            return 0;

        const auto calculating = Clock::now();
        SampleValues valuesX, valuesY;
        // The benchmark's texts are numbers: a message means the run is broken.
        if (const std::optional<QByteArray> message = CollectSamples(data, valuesX, valuesY, '.')) {
            std::fprintf(stderr, "unexpected message: %s\n", message->constData());
            return 1;
        }
        const double collectMs = msSince(calculating);
        // The window asks for the report file here; what follows is the
        // user's wait from the dialog's confirmation to the done message.
        const auto reporting = Clock::now();
        LineFile report;
        AssignLineFile(report, QString::fromLocal8Bit(argv[2]));
        WriteReportFile(report, data, valuesX, valuesY, '.');
        valuesX.release();
        valuesY.release();
        std::fprintf(stderr,
                     "calculation %.1f ms (collection %.1f ms, from the dialog to done %.1f ms)\n",
                     msSince(calculating), collectMs, msSince(reporting));
    } catch (const ESystemError &failure) {
        std::fprintf(stderr, "failed: %s\n", failure.message().constData());
        return 1;
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "failed: %s\n", failure.what());
        return 1;
    }
    return 0;
}
