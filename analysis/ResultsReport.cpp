#include "analysis/ResultsReport.h"

#include "analysis/Statistics.h"
#include "analysis/TypedAsPrinted.h"
#include "sheets/SampleData.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"
#include "textio/NumberForms.h"
#include "textio/ShortCopy.h"
#include "threads/BackgroundWork.h"
#include "threads/OrderedBlocks.h"

#include <QByteArray>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace {

// The labels of one sample's statistics block; their "=" signs line up in
// the first four.
struct BlockLabels
{
    QByteArray mean, variance, sd, unbiasedVariance, unbiasedSd;
};

struct ReportTexts
{
    QByteArray firstVariable = Cp932("第１変数 ==> ");
    QByteArray secondVariable = Cp932("第２変数 ==> ");
    QByteArray data = Cp932("データ =");
    BlockLabels x{Cp932("Xの平均     = "), Cp932("Xの分散     = "), Cp932("Xの標準偏差 = "),
                  Cp932("Xの不偏分散 = "), Cp932("Xの不偏分散の平方根 = ")};
    BlockLabels y{Cp932("Yの平均     = "), Cp932("Yの分散     = "), Cp932("Yの標準偏差 = "),
                  Cp932("Yの不偏分散 = "), Cp932("Yの不偏分散の平方根 = ")};
    QByteArray degreesOfFreedom = Cp932("    自由度 = ");
};

const ReportTexts &Texts()
{
    static const ReportTexts texts;
    return texts;
}

QByteArray General(Extended value, char decimalMark)
{
    return RealToGeneralText(value, 9, 1, decimalMark);
}

// Data lines are formatted in blocks of this many on worker threads and
// written in order; a block's text is about 0.5 MB.
constexpr int32_t LinesPerBlock = 8192;
// "      x[" or "      y[", the row number, "] = ", the value text and CR LF.
constexpr size_t PrefixLength = 8;
constexpr qsizetype DataLineCapacity =
    PrefixLength + IntegerTextCapacity + 4 + RealTextCapacity + 2;

// The room of one piece of a data line, from to on.
template <size_t Size> std::span<char, Size> roomAt(char *to)
{
    return std::span<char, Size>(to, Size);
}

// One sample's data lines: its values and, when the values were just
// collected from it, the sheet whose texts they were read from.
struct Sample
{
    const SampleValues &values;
    const SampleSheet *sheet;
    char letter; // 'x' or 'y'
};

// "      x[" i "] = " x_i CR LF for rows first … last, into out; returns the length.
qsizetype FormatDataLines(const Sample &sample, int32_t first, int32_t last, char decimalMark,
                          char *out)
{
    char prefix[PrefixLength] = {' ', ' ', ' ', ' ', ' ', ' ', sample.letter, '['};
    char *to = out;
    for (int32_t i = first; i <= last; ++i) {
        std::memcpy(to, prefix, PrefixLength);
        to += PrefixLength;
        to = std::to_chars(to, to + IntegerTextCapacity, i).ptr;
        std::memcpy(to, "] = ", 4);
        to += 4;
        const QByteArrayView typed =
            sample.sheet != nullptr ? sample.sheet->Value(i) : QByteArrayView();
        if (sample.sheet != nullptr && TypedAsPrinted(typed, decimalMark)) {
            CopyShort(to, typed.data(), static_cast<size_t>(typed.size()));
            to += typed.size();
        } else {
            to += RealToGeneralChars(sample.values[static_cast<size_t>(i)], 9, 1, decimalMark,
                                     roomAt<RealTextCapacity>(to));
        }
        std::memcpy(to, "\r\n", 2);
        to += 2;
    }
    return to - out;
}

// The variable line, an empty line, "データ =" and one line per value:
// "      x[" i "] = " x_i. The value lines are independent of each other, so
// blocks of them are formatted in parallel; the file gets them in order, and
// a failing write stops the report there, as a line-by-line writer would.
void WriteDataBlock(LineFile &file, QByteArrayView variableLabel, QByteArrayView name,
                    const Sample &sample, char decimalMark)
{
    WriteLine(file, {variableLabel, name});
    WriteLine(file);
    WriteLine(file, {Texts().data});
    const int32_t n = static_cast<int32_t>(sample.values.size()) - 1;
    if (n <= 0)
        return;
    const auto blocks = static_cast<size_t>((n - 1) / LinesPerBlock + 1);
    const size_t slotCount = std::min(blocks, 2 * DefaultBlockWorkers());
    std::vector<std::unique_ptr<char[]>> buffers(slotCount);
    std::vector<qsizetype> lengths(slotCount);
    RunOrderedBlocks(
        blocks, slotCount,
        [&](size_t block, size_t slot) {
            if (!buffers[slot])
                buffers[slot] = std::make_unique_for_overwrite<char[]>(
                    static_cast<size_t>(LinesPerBlock * DataLineCapacity));
            const auto first = static_cast<int32_t>(block) * LinesPerBlock + 1;
            const int32_t last = std::min(n, first + LinesPerBlock - 1);
            lengths[slot] = FormatDataLines(sample, first, last, decimalMark, buffers[slot].get());
        },
        [&](size_t, size_t slot) {
            WriteFormattedLines(file, QByteArrayView(buffers[slot].get(), lengths[slot]));
            return true;
        });
}

void WriteStatisticLine(LineFile &file, QByteArrayView label, Extended value, char decimalMark)
{
    const QByteArray text = General(value, decimalMark);
    WriteLine(file, {label, text});
}

// Mean and sd come from group A; each line of group B is evaluated just
// before it is written, so a failure leaves the lines before it in place.
void WriteStatisticsBlock(LineFile &file, const BlockLabels &labels, Extended mean, Extended ss,
                          Extended sd, int32_t n, char decimalMark)
{
    WriteStatisticLine(file, labels.mean, mean, decimalMark);
    WriteStatisticLine(file, labels.variance, Variance(ss, n), decimalMark);
    WriteStatisticLine(file, labels.sd, sd, decimalMark);
    WriteStatisticLine(file, labels.unbiasedVariance, UnbiasedVariance(ss, n), decimalMark);
    WriteStatisticLine(file, labels.unbiasedSd, UnbiasedSd(ss, n), decimalMark);
}

// The sheets, when given, hold the texts the values were read from.
void WriteReport(LineFile &file, QByteArrayView nameX, const Sample &x, QByteArrayView nameY,
                 const Sample &y, char decimalMark)
{
    const ReportTexts &texts = Texts();
    const int32_t nx = static_cast<int32_t>(x.values.size()) - 1;
    const int32_t ny = static_cast<int32_t>(y.values.size()) - 1;

    // Group A of each sample on a worker of its own while the data lines are
    // formed; its failure waits there, to be raised where the order of the
    // report has it (CombineBasic).
    SampleBasic basicX, basicY;
    BackgroundWork statisticsX([&] { basicX = ComputeSampleBasic(x.values, nx); });
    BackgroundWork statisticsY([&] { basicY = ComputeSampleBasic(y.values, ny); });

    WriteLine(file);
    WriteDataBlock(file, texts.firstVariable, nameX, x, decimalMark);
    WriteLine(file);
    WriteDataBlock(file, texts.secondVariable, nameY, y, decimalMark);

    statisticsX.wait();
    statisticsY.wait();
    const BasicStatistics basic = CombineBasic(basicX, basicY);
    WriteLine(file);
    WriteStatisticsBlock(file, texts.x, basic.meanX, basic.ssX, basic.sdX, nx, decimalMark);
    WriteLine(file);
    WriteStatisticsBlock(file, texts.y, basic.meanY, basic.ssY, basic.sdY, ny, decimalMark);

    const PooledStatistics pooled = ComputePooled(basic, nx, ny);
    WriteLine(file);
    const QByteArray t = RealToPatternText(pooled.t, "0.000", decimalMark);
    WriteLine(file, {"t = ", t, texts.degreesOfFreedom, LineItem(pooled.df)});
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
    WriteReport(file, nameX, {valuesX, nullptr, 'x'}, nameY, {valuesY, nullptr, 'y'}, decimalMark);
}

void WriteResultsReport(LineFile &file, const SampleData &data, const SampleValues &valuesX,
                        const SampleValues &valuesY, char decimalMark)
{
    WriteReport(file, data.nameX, {valuesX, sourceOf(data.sheetX, valuesX), 'x'}, data.nameY,
                {valuesY, sourceOf(data.sheetY, valuesY), 'y'}, decimalMark);
}
