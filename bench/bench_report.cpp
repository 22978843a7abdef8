// A whole calculation's work on two sheets of 10^6 rows each: collecting X
// and Y, then writing the results report into a file in /tmp through a
// LineFile (open, write, close). Prints the median, fastest and slowest of a
// few runs for collection, report and their total and, to show where the
// report's time goes, the statistics alone, the value texts alone, and as
// many data lines written with one fixed value text. Each run writes a new
// file, as a user's report usually is: replacing a 50 MB file adds the file
// system's time to free the old one.

#include "analysis/CalculationRun.h"
#include "analysis/ResultsReport.h"
#include "analysis/Statistics.h"
#include "bench/BenchTiming.h"
#include "sheets/SampleData.h"
#include "textio/LineFile.h"
#include "textio/NumberForms.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Observations = 1'000'000;
constexpr int Runs = 7;
const char *const ReportPath = "/tmp/bench_report.txt";
const char *const LinesPath = "/tmp/bench_report_lines.txt";

// Texts like "51.2345", varied by a small linear congruential generator.
SampleSheet sheetOf(const char *header, unsigned base)
{
    SampleSheet sheet(header);
    sheet.SetRowCount(Observations + 1);
    unsigned state = base;
    char text[16];
    for (int r = 1; r <= Observations; ++r) {
        state = state * 1664525u + 1013904223u;
        std::snprintf(text, sizeof text, "%u.%04u", base + (state >> 28), (state >> 8) % 10000);
        sheet.SetValue(r, text);
    }
    return sheet;
}

void writeReport(const SampleValues &valuesX, const SampleValues &valuesY)
{
    LineFile file;
    AssignLineFile(file, ReportPath);
    OpenForWriting(file);
    WriteResultsReport(file, "X", valuesX, "Y", valuesY, '.');
    CloseLineFile(file);
}

// Every statistic of the report, nothing written; the sum keeps it alive.
Extended computeStatistics(const SampleValues &valuesX, const SampleValues &valuesY)
{
    const int32_t nx = Observations, ny = Observations;
    const BasicStatistics basic = ComputeBasic(valuesX, nx, valuesY, ny);
    return Variance(basic.ssX, nx) + UnbiasedVariance(basic.ssX, nx) + UnbiasedSd(basic.ssX, nx) +
           Variance(basic.ssY, ny) + UnbiasedVariance(basic.ssY, ny) + UnbiasedSd(basic.ssY, ny) +
           ComputePooled(basic, nx, ny).t;
}

qsizetype valueTextBytes(const SampleValues &values)
{
    qsizetype bytes = 0;
    for (size_t i = 1; i < values.size(); ++i)
        bytes += RealToGeneralText(values[i], 9, 1, '.').size();
    return bytes;
}

void writeDataLines(int32_t count)
{
    LineFile file;
    AssignLineFile(file, LinesPath);
    OpenForWriting(file);
    for (int32_t i = 1; i <= count; ++i)
        WriteLine(file, {"      x[", LineItem(i), "] = ", "51.2345"});
    CloseLineFile(file);
}

struct Series
{
    const char *name;
    std::vector<double> ms;
};

void print(Series &series)
{
    std::sort(series.ms.begin(), series.ms.end());
    std::printf("%-12s median %8.1f ms   fastest %8.1f ms   slowest %8.1f ms\n", series.name,
                series.ms[series.ms.size() / 2], series.ms.front(), series.ms.back());
}

} // namespace

int main()
{
    SampleData data;
    data.sheetX = sheetOf("   X  =", 44);
    data.sheetY = sheetOf("   Y  =", 45);
    Series collection{"collection", {}}, report{"report", {}}, total{"total", {}};
    Series statistics{"statistics", {}}, valueTexts{"value texts", {}}, dataLines{"data lines", {}};
    Extended keep = 0;
    qsizetype bytes = 0;

    for (int run = 0; run < Runs; ++run) {
        SampleValues valuesX, valuesY;
        std::optional<QByteArray> message;
        collection.ms.push_back(
            TimeMs([&] { message = CollectSamples(data, valuesX, valuesY, '.'); }));
        // The benchmark's texts are numbers: a message means the run is broken.
        if (message) {
            std::fprintf(stderr, "unexpected message: %s\n", message->constData());
            return 1;
        }
        std::remove(ReportPath);
        report.ms.push_back(TimeMs([&] { writeReport(valuesX, valuesY); }));
        total.ms.push_back(collection.ms.back() + report.ms.back());

        statistics.ms.push_back(TimeMs([&] { keep += computeStatistics(valuesX, valuesY); }));
        valueTexts.ms.push_back(
            TimeMs([&] { bytes += valueTextBytes(valuesX) + valueTextBytes(valuesY); }));
        std::remove(LinesPath);
        dataLines.ms.push_back(TimeMs([&] { writeDataLines(2 * Observations); }));
    }

    std::printf("%d runs, %d + %d observations, report in %s (%lld value text bytes, %Lg)\n", Runs,
                Observations, Observations, ReportPath, static_cast<long long>(bytes), keep);
    print(collection);
    print(report);
    print(total);
    std::printf("within the report:\n");
    print(statistics);
    print(valueTexts);
    print(dataLines);
    return 0;
}
