/*
 * Estimates the memory of texts and sheets by adding fixed overheads to their byte counts, for the
 * steps' HeldBytes.
 */
#include "app/history/HistoryStep.h"

#include "sheets/SampleSheet.h"

namespace {

// sizeof(QByteArray) (24), the block's header (16) and terminator, rounded
// as the allocator rounds.
constexpr size_t TextOverhead = 56;
constexpr size_t CellBytes = 16;

} // namespace

size_t HistoryStep::TextBytes(const QByteArray &text)
{
    return static_cast<size_t>(text.size()) + TextOverhead;
}

size_t HistoryStep::TextBytes(const std::vector<QByteArray> &texts)
{
    // "" and "12.5" give 56 + 60 = 116.
    size_t total = 0;
    for (const QByteArray &text : texts)
        total += TextBytes(text);
    return total;
}

size_t HistoryStep::SheetBytes(const SampleSheet &sheet)
{
    // RowCount() includes the header row, which holds no value: 3 rows give 2 cells, so 32 bytes.
    const auto cells = static_cast<size_t>(sheet.RowCount() - 1);
    return sizeof(SampleSheet) + cells * CellBytes + sheet.HeapBytes();
}
