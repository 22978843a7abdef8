// The estimates of a data file, part by part, as one process for timing
// from outside and with each part's time on standard error:
//
//   bench_estimates DATAFILE
//
// The file is loaded and collected as ttest --summary does it; then the
// parts of Estimate run one after the other, then Estimate itself, the sort
// and the rank-sum test, all of --summary's estimates together, and, for
// the comparison, the results report of the same values into /dev/null.

#include "analysis/CalculationRun.h"
#include "analysis/ResultsReport.h"
#include "datafile/DataFile.h"
#include "estimation/EffectSizes.h"
#include "estimation/Estimate.h"
#include "estimation/LeveneTests.h"
#include "estimation/Quartiles.h"
#include "estimation/RankSumTest.h"
#include "estimation/SampleMoments.h"
#include "estimation/SortedValues.h"
#include "estimation/TwoSampleTests.h"
#include "textio/LineFile.h"
#include "textio/SystemErrors.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename Part> void timed(const char *name, Part part)
{
    const auto start = Clock::now();
    part();
    std::fprintf(stderr, "%-22s %8.1f ms\n", name, msSince(start));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_estimates DATAFILE\n");
        return 2;
    }
    try {
        SampleData data;
        timed("load", [&] {
            LineFile file;
            AssignLineFile(file, QString::fromLocal8Bit(argv[1]));
            data = LoadDataFile(file, SampleData());
        });
        SampleValues x, y;
        timed("collect", [&] {
            if (CollectSamples(data, x, y, '.'))
                std::fprintf(stderr, "unexpected invalid value\n");
        });
        const auto nx = static_cast<int32_t>(x.size() - 1);
        const auto ny = static_cast<int32_t>(y.size() - 1);

        SampleMoments mx, my;
        timed("moments", [&] {
            mx = ComputeMoments(x, nx);
            my = ComputeMoments(y, ny);
        });
        Quartiles qx, qy;
        timed("quartiles", [&] {
            qx = ComputeQuartiles(x, nx);
            qy = ComputeQuartiles(y, ny);
        });
        TestEstimates student;
        timed("student and welch", [&] {
            student = StudentTest(mx, my, 0.95L);
            WelchTest(mx, my, 0.95L);
        });
        timed("effect sizes", [&] { ComputeEffects(mx, my, student, 0.95L); });
        timed("levene, brown-forsythe", [&] {
            LeveneTests(x, nx, {mx.mean, qx.median}, y, ny, {my.mean, qy.median});
        });
        timed("Estimate, all", [&] { Estimate(x, nx, y, ny); });
        SortedSample sortedX, sortedY;
        timed("sort X and Y", [&] {
            sortedX = SortedValues(x, nx);
            sortedY = SortedValues(y, ny);
        });
        timed("rank-sum test, HL", [&] { RankSumTest(sortedX, sortedY, 0.95L); });
        timed("all, as --summary",
              [&] { EstimateWithAlternatives(x, nx, y, ny, 0.95L, BatchResampling({}, nx, ny)); });
        timed("report to /dev/null", [&] {
            LineFile report;
            AssignLineFile(report, QStringLiteral("/dev/null"));
            OpenForWriting(report);
            WriteResultsReport(report, data.nameX, x, data.nameY, y, '.');
            CloseLineFile(report);
        });
    } catch (const ESystemError &failure) {
        std::fprintf(stderr, "failed: %s\n", failure.message().constData());
        return 1;
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "failed: %s\n", failure.what());
        return 1;
    }
    return 0;
}
