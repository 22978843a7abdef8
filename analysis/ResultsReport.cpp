#include "analysis/ResultsReport.h"

#include "analysis/ReportParts.h"
#include "analysis/Statistics.h"
#include "sheets/SampleData.h"
#include "textio/LineFile.h"
#include "threads/BackgroundWork.h"
#include "threads/OrderedBlocks.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Data lines are formatted in blocks of this many on worker threads and
// written in order; a block's text is about 0.5 MB.
constexpr int32_t LinesPerBlock = 8192;

// One sample's data lines: its values and, when the values were just
// collected from it, the sheet whose texts they were read from.
struct Sample
{
    const SampleValues &values;
    const SampleSheet *sheet;
};

// The heading and one line per value: "      x[" i "] = " x_i. The value
// lines are independent of each other, so blocks of them are formatted in
// parallel; the file gets them in order, and a failing write stops the
// report there, as a line-by-line writer would.
void WriteDataBlock(LineFile &file, int sampleIndex, QByteArrayView name, const Sample &sample,
                    char decimalMark)
{
    WriteDataHeading(file, sampleIndex, name);
    const int32_t n = static_cast<int32_t>(sample.values.size()) - 1;
    if (n <= 0)
        return;
    const auto blocks = static_cast<size_t>((n - 1) / LinesPerBlock + 1);
    const size_t slotCount = std::min(blocks, 2 * DefaultBlockWorkers());
    std::vector<std::unique_ptr<char[]>> buffers(slotCount);
    std::vector<qsizetype> lengths(slotCount);
    std::vector<std::vector<QByteArrayView>> texts(slotCount);
    RunOrderedBlocks(
        blocks, slotCount,
        [&](size_t block, size_t slot) {
            if (!buffers[slot])
                buffers[slot] = std::make_unique_for_overwrite<char[]>(
                    static_cast<size_t>(LinesPerBlock * DataLineCapacity));
            const auto first = static_cast<int32_t>(block) * LinesPerBlock + 1;
            const int32_t count = std::min(n, first + LinesPerBlock - 1) - first + 1;
            std::vector<QByteArrayView> &typed = texts[slot];
            typed.clear();
            if (sample.sheet != nullptr)
                for (int32_t i = first; i < first + count; ++i)
                    typed.push_back(sample.sheet->Value(i));
            lengths[slot] = FormatDataLines(sampleIndex, sample.values, first, count, typed,
                                            decimalMark, buffers[slot].get());
        },
        [&](size_t, size_t slot) {
            WriteFormattedLines(file, QByteArrayView(buffers[slot].get(), lengths[slot]));
            return true;
        });
}

// The sheets, when given, hold the texts the values were read from.
void WriteReport(LineFile &file, QByteArrayView nameX, const Sample &x, QByteArrayView nameY,
                 const Sample &y, char decimalMark)
{
    const int32_t nx = static_cast<int32_t>(x.values.size()) - 1;
    const int32_t ny = static_cast<int32_t>(y.values.size()) - 1;

    // Group A of each sample on a worker of its own while the data lines are
    // formed; its failure waits there, to be raised where the order of the
    // report has it (CombineBasic).
    SampleBasic basicX, basicY;
    BackgroundWork statisticsX([&] { basicX = ComputeSampleBasic(x.values, nx); });
    BackgroundWork statisticsY([&] { basicY = ComputeSampleBasic(y.values, ny); });

    WriteDataBlock(file, 0, nameX, x, decimalMark);
    WriteDataBlock(file, 1, nameY, y, decimalMark);

    statisticsX.wait();
    statisticsY.wait();
    WriteReportEnd(file, basicX, basicY, nx, ny, decimalMark);
}

// The sheet, if the values are the whole of it.
const SampleSheet *sourceOf(const SampleSheet &sheet, const SampleValues &values)
{
    return static_cast<size_t>(sheet.RowCount()) == values.size() ? &sheet : nullptr;
}

} // namespace

void WriteResultsReport(LineFile &file, QByteArrayView nameX, const SampleValues &valuesX,
                        QByteArrayView nameY, const SampleValues &valuesY, char decimalMark)
{
    WriteReport(file, nameX, {valuesX, nullptr}, nameY, {valuesY, nullptr}, decimalMark);
}

void WriteResultsReport(LineFile &file, const SampleData &data, const SampleValues &valuesX,
                        const SampleValues &valuesY, char decimalMark)
{
    WriteReport(file, data.nameX, {valuesX, sourceOf(data.sheetX, valuesX)}, data.nameY,
                {valuesY, sourceOf(data.sheetY, valuesY)}, decimalMark);
}
