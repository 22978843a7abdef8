// A whole calculation's work on two sheets of 10^6 rows each: collecting X
// and Y, then writing the results report into a file in /tmp through a
// LineFile (open, write, close). Prints the median, fastest and slowest of a
// few runs for collection, report and their total, and, to show where the
// report's time goes, the statistics alone and the number texts alone.

#include "analysis/MessageBox.h"
#include "analysis/ResultsReport.h"
#include "analysis/SampleCollection.h"
#include "analysis/Statistics.h"
#include "sheets/SampleSheet.h"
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

using Clock = std::chrono::steady_clock;

// Every text here is valid; a message means the benchmark itself is broken.
class FailingMessageBox : public MessageBox
{
public:
    void ShowMessage(QByteArrayView text) override
    {
        std::fprintf(stderr, "unexpected message: %.*s\n", static_cast<int>(text.size()),
                     text.data());
        std::exit(1);
    }
};

// Texts like "51.2345", varied by a small linear congruential generator.
SampleSheet sheetOf(const char *header, int base)
{
    SampleSheet sheet(header);
    sheet.SetRowCount(Observations + 1);
    unsigned state = static_cast<unsigned>(base);
    char text[16];
    for (int r = 1; r <= Observations; ++r) {
        state = state * 1664525u + 1013904223u;
        std::snprintf(text, sizeof text, "%u.%04u", static_cast<unsigned>(base) + (state >> 28),
                      (state >> 8) % 10000);
        sheet.SetValue(r, text);
    }
    return sheet;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Summary
{
    double median, fastest, slowest;
};

Summary summarize(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void print(const char *what, const Summary &s)
{
    std::printf("%-12s median %8.1f ms   fastest %8.1f ms   slowest %8.1f ms\n", what, s.median,
                s.fastest, s.slowest);
}

} // namespace

int main()
{
    const SampleSheet sheetX = sheetOf("   X  =", 44);
    const SampleSheet sheetY = sheetOf("   Y  =", 45);
    FailingMessageBox messageBox;
    std::vector<double> collection, report, total, statistics, numberTexts;

    for (int run = 0; run < Runs; ++run) {
        SampleValues valuesX, valuesY;
        const auto start = Clock::now();
        CollectSample(sheetX, valuesX, '.', messageBox);
        CollectSample(sheetY, valuesY, '.', messageBox);
        const double collected = msSince(start);

        const auto reportStart = Clock::now();
        LineFile file;
        AssignLineFile(file, ReportPath);
        OpenForWriting(file);
        WriteResultsReport(file, "X", valuesX, "Y", valuesY, '.');
        CloseLineFile(file);
        const double reported = msSince(reportStart);

        collection.push_back(collected);
        report.push_back(reported);
        total.push_back(collected + reported);

        const auto statisticsStart = Clock::now();
        const int32_t nx = Observations, ny = Observations;
        const BasicStatistics basic = ComputeBasic(valuesX, nx, valuesY, ny);
        Extended checksum = Variance(basic.ssX, nx) + UnbiasedVariance(basic.ssX, nx) +
                            UnbiasedSd(basic.ssX, nx) + Variance(basic.ssY, ny) +
                            UnbiasedVariance(basic.ssY, ny) + UnbiasedSd(basic.ssY, ny);
        checksum += ComputePooled(basic, nx, ny).t;
        statistics.push_back(msSince(statisticsStart));

        const auto textsStart = Clock::now();
        qsizetype bytes = 0;
        for (const SampleValues *values : {&valuesX, &valuesY})
            for (size_t i = 1; i < values->size(); ++i)
                bytes += RealToGeneralText((*values)[i], 9, 1, '.').size();
        numberTexts.push_back(msSince(textsStart));
        if (bytes == 0 || checksum != checksum)
            return 1; // keeps both loops from being optimized away
    }

    std::printf("%d runs, %d + %d observations, report in %s\n", Runs, Observations,
                Observations, ReportPath);
    print("collection", summarize(collection));
    print("report", summarize(report));
    print("total", summarize(total));
    std::printf("within the report:\n");
    print("statistics", summarize(statistics));
    print("value texts", summarize(numberTexts));
    return 0;
}
