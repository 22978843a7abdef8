#include "app/results/CollectedSample.h"

#include "analysis/TextToReal.h"

#include <atomic>
#include <exception>

namespace {

// Past this many rows that are not numbers an update converts the sheet
// afresh: the texts kept for them would grow without bound.
constexpr size_t KeptNotNumbers = 1024;

// n and the invalid row from the rows that are not numbers, for a
// collection that converted every row.
void judge(CollectedSample &sample)
{
    sample.n = sample.rows;
    sample.invalidRow.reset();
    sample.message.clear();
    if (sample.notNumbers->empty())
        return;
    const auto &[row, text] = *sample.notNumbers->begin();
    // The first row that does not convert is the empty new-entry row only
    // when every row above it converted.
    if (row == sample.rows && sample.newEntryRow == row && text.isEmpty()) {
        --sample.n;
        return;
    }
    sample.invalidRow = row;
    sample.message = InvalidValueMessage(row, text);
}

} // namespace

CollectedSample CollectedSample::Of(const SampleSheet &sheet, std::optional<int> newEntryRow,
                                    char decimalMark)
{
    CollectedSample sample;
    sample.rows = sheet.RowCount() - 1;
    sample.newEntryRow = newEntryRow;
    const std::optional<int> row = ConvertSample(sheet, sample.values, decimalMark);
    if (!row || *row == sample.rows) {
        // Every row converted but perhaps the last.
        sample.notNumbers.emplace();
        if (row)
            sample.notNumbers->emplace(*row, sheet.Value(*row).toByteArray());
        judge(sample);
        return sample;
    }
    sample.n = sample.rows;
    sample.invalidRow = row;
    sample.message = InvalidRowMessage(sheet, *row);
    return sample;
}

CollectedSample CollectedSample::Updated(const CollectedSample &previous, const Changes &changes,
                                         char decimalMark)
{
    CollectedSample sample = previous;
    sample.apply(changes, decimalMark);
    return sample;
}

std::shared_ptr<const CollectedSample>
CollectedSample::Update(std::shared_ptr<const CollectedSample> previous, const Changes &changes,
                        char decimalMark)
{
    if (previous.use_count() != 1)
        return std::make_shared<CollectedSample>(Updated(*previous, changes, decimalMark));
    // Whoever held it before let it go after reading it: what they read
    // comes before what is written here.
    std::atomic_thread_fence(std::memory_order_acquire);
    std::shared_ptr<CollectedSample> owned = std::const_pointer_cast<CollectedSample>(previous);
    previous.reset();
    owned->apply(changes, decimalMark);
    return owned;
}

void CollectedSample::shift(const RowEdits::Shift &shift)
{
    std::map<int, QByteArray> &kept = *notNumbers;
    // The rows that are not numbers from `from` on move by `by`.
    auto move = [&kept](int from, int by) {
        std::map<int, QByteArray> moved;
        for (auto at = kept.lower_bound(from); at != kept.end(); at = kept.erase(at))
            moved.emplace(at->first + by, std::move(at->second));
        kept.merge(moved);
    };
    const auto row = static_cast<size_t>(shift.row);
    switch (shift.kind) {
    case RowEdits::Shift::Kind::Insert:
        // Its text comes with the changed rows.
        values.insert(row, 0);
        move(shift.row, 1);
        ++rows;
        break;
    case RowEdits::Shift::Kind::Erase:
        values.erase(row);
        kept.erase(shift.row);
        move(shift.row + 1, -1);
        --rows;
        break;
    case RowEdits::Shift::Kind::Resize:
        values.resize(row);
        kept.erase(kept.lower_bound(shift.row), kept.end());
        rows = shift.row - 1;
        break;
    }
}

void CollectedSample::apply(const Changes &changes, char decimalMark)
{
    for (const RowEdits::Shift &edit : changes.shifts)
        shift(edit);
    newEntryRow = changes.newEntryRow;
    std::map<int, QByteArray> &kept = *notNumbers;
    for (size_t i = 0; i < changes.texts.rows.size(); ++i) {
        const int row = changes.texts.rows[i];
        const QByteArray &text = changes.texts.texts[i];
        try {
            values.set(static_cast<size_t>(row), TextToReal(text, decimalMark));
            kept.erase(row);
        } catch (const std::exception &) {
            kept.insert_or_assign(row, text);
        }
    }
    judge(*this);
    if (kept.size() > KeptNotNumbers)
        notNumbers.reset();
}
