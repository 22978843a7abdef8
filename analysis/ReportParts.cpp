/*
 * Forms the text of a results report piece by piece: a heading for each sample, its data lines,
 * then the closing statistics. FormatDataLines touches no file and lays its bytes into the
 * caller's buffer, so several batches can be formed at once and written later in order; the other
 * pieces write straight to the LineFile. Values and statistics share one general form of precision
 * 9, while t takes a fixed pattern with three decimals.
 */
#include "analysis/ReportParts.h"

#include "analysis/PrintedFromText.h"
#include "analysis/TypedAsPrinted.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"
#include "textio/ShortCopy.h"

#include <QByteArray>

#include <charconv>
#include <cstring>

namespace {

// The labels of one sample's statistics block; their "=" signs line up in
// the first four.
struct BlockLabels
{
    QByteArray mean, variance, sd, unbiasedVariance, unbiasedSd;
};

struct ReportTexts
{
    QByteArray variable[2] = {Cp932("第１変数 ==> "), Cp932("第２変数 ==> ")};
    QByteArray data = Cp932("データ =");
    BlockLabels x{Cp932("Xの平均     = "), Cp932("Xの分散     = "), Cp932("Xの標準偏差 = "),
                  Cp932("Xの不偏分散 = "), Cp932("Xの不偏分散の平方根 = ")};
    BlockLabels y{Cp932("Yの平均     = "), Cp932("Yの分散     = "), Cp932("Yの標準偏差 = "),
                  Cp932("Yの不偏分散 = "), Cp932("Yの不偏分散の平方根 = ")};
    QByteArray degreesOfFreedom = Cp932("    自由度 = ");
};

// The labels are encoded on the first call and kept; C++ initialises a local static once even when
// several threads arrive together.
const ReportTexts &Texts()
{
    static const ReportTexts texts;
    return texts;
}

// "      x[" or "      y[".
constexpr size_t PrefixLength = 8;

// The room of one piece of a data line, from to on.
template <size_t Size> std::span<char, Size> roomAt(char *to)
{
    // Nothing is checked here: Size bytes must really be there from to on. DataLineCapacity
    // reserves RealTextCapacity of them for the value.
    return std::span<char, Size>(to, Size);
}

void WriteStatisticLine(LineFile &file, QByteArrayView label, Extended value, char decimalMark)
{
    const QByteArray text = RealToGeneralText(value, 9, 1, decimalMark);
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

} // namespace

void WriteDataHeading(LineFile &file, int sample, QByteArrayView name)
{
    WriteLine(file);
    // sample indexes the two labels directly, so it must be 0 or 1.
    WriteLine(file, {Texts().variable[sample], name});
    WriteLine(file);
    WriteLine(file, {Texts().data});
}

qsizetype FormatDataLines(int sample, const SampleValues &values, int32_t first, int32_t count,
                          std::span<const QByteArrayView> typed, char decimalMark, char *out)
{
    const char prefix[PrefixLength] = {' ', ' ', ' ', ' ', ' ', ' ', sample == 0 ? 'x' : 'y', '['};
    char *to = out;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = first + k;
        std::memcpy(to, prefix, PrefixLength);
        to += PrefixLength;
        to = std::to_chars(to, to + IntegerTextCapacity, i).ptr;
        std::memcpy(to, "] = ", 4);
        to += 4;
        // typed counts from the start of the batch but values from the start of the sample: with
        // first = 5, typed[0] belongs to values[5].
        const QByteArrayView text =
            typed.empty() ? QByteArrayView() : typed[static_cast<size_t>(k)];
        // The value's text is sought the cheapest way first, and −1 means none is written yet.
        // "1.5" is copied, "+1.50" is printed from its digits as "1.5", and "1.234567891", with
        // ten digits, is refused there and formed from the value at the same place.
        int printed = -1;
        if (!typed.empty() && TypedAsPrinted(text, decimalMark)) {
            CopyShort(to, text.data(), static_cast<size_t>(text.size()));
            printed = static_cast<int>(text.size());
        } else if (!typed.empty()) {
            printed = PrintedFromText(text, decimalMark, roomAt<RealTextCapacity>(to));
        }
        if (printed < 0)
            printed = RealToGeneralChars(values[static_cast<size_t>(i)], 9, 1, decimalMark,
                                         roomAt<RealTextCapacity>(to));
        to += printed;
        std::memcpy(to, "\r\n", 2);
        to += 2;
    }
    // The lines are packed with no gaps, so the length is usually below count × DataLineCapacity:
    // row 1 with "1.5" takes 8 + 1 + 4 + 3 + 2 = 18 bytes.
    return to - out;
}

void WriteReportEnd(LineFile &file, const SampleBasic &x, const SampleBasic &y, int32_t nx,
                    int32_t ny, char decimalMark)
{
    const ReportTexts &texts = Texts();
    // Combined before anything is written, so if this raises, the report ends with its data lines.
    const BasicStatistics basic = CombineBasic(x, y);
    WriteLine(file);
    WriteStatisticsBlock(file, texts.x, basic.meanX, basic.ssX, basic.sdX, nx, decimalMark);
    WriteLine(file);
    WriteStatisticsBlock(file, texts.y, basic.meanY, basic.ssY, basic.sdY, ny, decimalMark);

    // Computed only after both blocks are written, so a failure here leaves them in the file,
    // without the empty line that precedes t.
    const PooledStatistics pooled = ComputePooled(basic, nx, ny);
    WriteLine(file);
    const QByteArray t = RealToPatternText(pooled.t, "0.000", decimalMark);
    WriteLine(file, {"t = ", t, texts.degreesOfFreedom, LineItem(pooled.df)});
}
