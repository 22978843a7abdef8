#include "analysis/SampleCollection.h"

#include "analysis/TextToReal.h"
#include "sheets/SampleSheet.h"
#include "threads/OrderedBlocks.h"
#include "threads/Processors.h"

#include <QByteArray>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// About a millisecond of conversions: large enough that handing out blocks
// costs nothing, small enough that an early invalid row stops the work soon.
constexpr int RowsPerBlock = 16384;

// The first row of first … last that does not convert; the rows before it are stored.
std::optional<int> convertRows(const SampleSheet &sheet, int first, int last, SampleValues &values,
                               char decimalMark)
{
    int row = first;
    try {
        for (; row <= last; ++row)
            values.set(static_cast<size_t>(row), TextToReal(sheet.Value(row), decimalMark));
    } catch (const std::exception &) {
        // Whatever stopped the row, it is that row the user is told of.
        return row;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> ConvertSample(const SampleSheet &sheet, SampleValues &values, char decimalMark)
{
    const int n = sheet.RowCount() - 1;
    values.resize(static_cast<size_t>(n) + 1);
    if (n <= 0)
        return std::nullopt;
    const auto blocks = static_cast<size_t>((n - 1) / RowsPerBlock + 1);
    const size_t slotCount = std::min(blocks, 4 * UsableProcessors());
    // Each slot's block gives its own first invalid row; the blocks are
    // looked at in order, so the first block with one holds the first row.
    std::vector<std::optional<int>> invalid(slotCount);
    std::optional<int> firstInvalid;
    RunOrderedBlocks(
        blocks, slotCount,
        [&](size_t block, size_t slot) {
            const int first = static_cast<int>(block) * RowsPerBlock + 1;
            const int last = std::min(n, first + RowsPerBlock - 1);
            invalid[slot] = convertRows(sheet, first, last, values, decimalMark);
        },
        [&](size_t, size_t slot) {
            firstInvalid = invalid[slot];
            return !firstInvalid;
        });
    return firstInvalid;
}

QByteArray InvalidRowMessage(const SampleSheet &sheet, int row)
{
    return InvalidValueMessage(row, sheet.Value(row));
}

QByteArray InvalidValueMessage(int row, QByteArrayView text)
{
    QByteArray message = "Error ===>  Cells[1," + QByteArray::number(row) + "] = ";
    // Walking the characters of a longer text stops at the limit: a value of
    // 200 MB costs no more than one of a few hundred characters.
    qsizetype end = 0;
    for (int characters = 0; end < text.size() && characters < InvalidTextShown; ++characters) {
        const auto lead = static_cast<unsigned char>(text[end]);
        const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        end += doubleByte && end + 1 < text.size() ? 2 : 1;
    }
    message += text.first(end);
    if (end < text.size())
        message += "\x81\x63"; // "…" in CP932
    return message;
}

std::optional<QByteArray> CollectSample(const SampleSheet &sheet, SampleValues &values,
                                        char decimalMark)
{
    const std::optional<int> row = ConvertSample(sheet, values, decimalMark);
    if (!row)
        return std::nullopt;
    return InvalidRowMessage(sheet, *row);
}
