/*
 * Keeps the header text apart from a column of observation values, so row r sits at index r − 1
 * and valueIndex turns one into the other, throwing for rows out of range. The row count, the
 * fixed rows and the current cell have to agree with the column's size, so code that changes the
 * size adjusts them along with it. Pastes and restores run in two steps: the first copies texts
 * and may throw, the second moves them into place and must follow with no change in between.
 */
#include "sheets/SampleSheet.h"

#include "textio/Cp932.h"
#include "textio/NumberForms.h"
#include "textio/SystemErrors.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

SampleSheet::SampleSheet(QByteArray header) : header_(std::move(header))
{
    // rowCount_ starts at 2, so the column needs one value to match it.
    values_.resize(1);
}

void SampleSheet::SetRowCount(long long count)
{
    if (count == rowCount_)
        return;
    // The error counts observations, so the header row is taken off: a count of 10,000,002 is
    // reported as 10,000,001.
    if (count > MaxRowCount)
        throw ETooManyRows(count - 1, MaxObservations);
    const int rows = count < 1 ? 1 : static_cast<int>(count);
    // Resized first: a failed allocation then leaves the sheet as it was.
    values_.resize(static_cast<size_t>(rows - 1));
    rowCount_ = rows;
    // Reached only when the count drops to 1, since fixedRows_ starts at 1. It becomes 0 and the
    // current cell moves to the header; raising the count later does not make the header fixed
    // again.
    if (fixedRows_ >= rows) {
        fixedRows_ = rows - 1;
        current_ = {1, 0};
    }
    if (current_.row >= rows)
        current_.row = rows - 1;
}

SampleSheet SampleSheet::WithRowCount(long long count) const
{
    SampleSheet sheet(header_);
    // The column is emptied and this sheet's state copied in first, so SetRowCount applies its
    // rules to the right counts without any text being copied.
    sheet.values_.resize(0);
    sheet.rowCount_ = rowCount_;
    sheet.fixedRows_ = fixedRows_;
    sheet.current_ = current_;
    sheet.SetRowCount(count);
    // SetRowCount leaves the cells alone when the count stays.
    sheet.values_.resize(static_cast<size_t>(sheet.rowCount_ - 1));
    return sheet;
}

SampleSheet SampleSheet::WithValues(const std::vector<QByteArray> &texts) const
{
    // No texts still ask for max(0, 1) + 1 = 2 rows, so a fixed header stays fixed.
    SampleSheet sheet = WithRowCount(static_cast<long long>(std::max<size_t>(texts.size(), 1)) + 1);
    for (size_t i = 0; i < texts.size(); ++i)
        sheet.values_.set(i, texts[i]);
    return sheet;
}

void SampleSheet::SetValues(int firstRow, std::span<const QByteArrayView> texts)
{
    if (texts.empty())
        return;
    const size_t first = valueIndex(firstRow);
    // Called only for its throw: with the first and last rows both valid, the rows between are
    // too, and nothing has been written yet.
    valueIndex(firstRow + static_cast<int>(texts.size()) - 1);
    for (size_t i = 0; i < texts.size(); ++i)
        values_.set(first + i, texts[i]);
}

void SampleSheet::FillValues(int firstRow, std::span<const QByteArrayView> texts)
{
    if (texts.empty())
        return;
    const size_t first = valueIndex(firstRow);
    valueIndex(firstRow + static_cast<int>(texts.size()) - 1);
    for (size_t i = 0; i < texts.size(); ++i)
        values_.fillEmpty(first + i, texts[i]);
}

size_t SampleSheet::valueIndex(int row) const
{
    // Row 0 is refused as well, because the header is not in values_; callers that accept row 0
    // handle it before coming here.
    if (row < 1 || row >= rowCount_)
        throw std::out_of_range("the sheet has no such row");
    return static_cast<size_t>(row - 1);
}

QByteArray SampleSheet::Cells(int col, int row) const
{
    if (row < 0 || row >= rowCount_)
        return {};
    if (col == 0)
        return row == 0 ? QByteArray() : Label(row);
    if (col == 1)
        return Value(row).toByteArray();
    return {};
}

void SampleSheet::SetValue(int row, QByteArrayView text)
{
    if (row == 0)
        header_ = text.toByteArray();
    else
        values_.set(valueIndex(row), text);
}

QByteArrayView SampleSheet::Value(int row) const
{
    return row == 0 ? QByteArrayView(header_) : values_.at(valueIndex(row));
}

QByteArray SampleSheet::Label(int row)
{
    static const QByteArray suffix = Cp932("番目");
    return IntegerToText(row) + suffix;
}

bool SampleSheet::SetCurrentCell(int col, int row)
{
    // Row 0 passes only once fixedRows_ is 0, when the header has become an ordinary cell.
    if (col != 1 || row < fixedRows_ || row >= rowCount_)
        return false;
    current_ = {col, row};
    return true;
}

void SampleSheet::RequireRoomForRow() const
{
    if (rowCount_ == MaxRowCount)
        throw ETooManyRows(static_cast<long long>(MaxObservations) + 1, MaxObservations);
}

int SampleSheet::InsertionRow() const
{
    // Right after row t; from the header row, or from the last row, that is
    // the new bottom row, and nothing shifts.
    const int t = current_.row;
    // Without the first test, t = 0 would give row 1 and push every value down.
    return (t <= 0 || t >= rowCount_ - 1) ? rowCount_ : t + 1;
}

void SampleSheet::InsertRow()
{
    InsertValueAt(InsertionRow(), InsertedValue);
}

void SampleSheet::DeleteRow()
{
    // Never below the header row and one observation row; the header row
    // itself is never deleted.
    if (!DeleteDropsRow())
        return;
    EraseValueAt(current_.row);
}

void SampleSheet::InsertValueAt(int row, QByteArrayView text)
{
    if (row < 1 || row > rowCount_)
        throw std::out_of_range("the sheet has no such row");
    // Checked before the column is touched, and the count rises only after the insertion, so a
    // refusal leaves the two matching.
    RequireRoomForRow();
    values_.insert(static_cast<size_t>(row - 1), text);
    ++rowCount_;
}

void SampleSheet::EraseValueAt(int row)
{
    values_.erase(valueIndex(row));
    --rowCount_;
    // Happens when the only observation row is erased, which DeleteRow does not allow but a direct
    // call can. The state then becomes the one SetRowCount(1) leaves.
    if (fixedRows_ >= rowCount_) {
        fixedRows_ = rowCount_ - 1;
        current_ = {1, 0};
    }
    if (current_.row >= rowCount_)
        current_.row = rowCount_ - 1;
}

void SampleSheet::RequirePasteable(int row, size_t count) const
{
    if (row < fixedRows_ || row >= rowCount_)
        throw std::out_of_range("the sheet cannot paste into that row");
    // One past the last pasted row, and so also the row count needed: three texts at row 2 give 5,
    // which is 4 observations.
    const long long end = row + static_cast<long long>(count);
    if (end > MaxRowCount)
        throw ETooManyRows(end - 1, MaxObservations);
}

SampleSheet::ReplacedValues SampleSheet::PasteValues(int row, const std::vector<QByteArray> &texts)
{
    return CommitPaste(PreparePaste(row, texts));
}

SampleSheet::PreparedPaste SampleSheet::PreparePaste(int row, const std::vector<QByteArray> &texts)
{
    RequirePasteable(row, texts.size());
    const long long end = row + static_cast<long long>(texts.size());
    PreparedPaste prepared{{row, rowCount_, {}}, {}, {}};
    // Counts the pasted rows that already exist: three texts at row 2 of a 4-row sheet give min(5,
    // 4) − 2 = 2 old texts to keep, the third row being new.
    const int kept = static_cast<int>(std::min<long long>(end, rowCount_)) - row;
    prepared.replaced.texts.reserve(static_cast<size_t>(kept));
    for (int r = row; r < row + kept; ++r)
        prepared.replaced.texts.push_back(Value(r).toByteArray());
    // In the header-ordinary state the first text goes into the header.
    size_t first = 0;
    if (row == 0 && !texts.empty())
        prepared.header = texts[first++];
    prepared.values.resize(texts.size() - first);
    for (size_t i = first; i < texts.size(); ++i)
        prepared.values.set(i - first, texts[i]);
    // Room for the larger of the two row counts, less the header, so that CommitPaste finds the
    // memory for its added rows already there.
    values_.reserve(static_cast<size_t>(std::max<long long>(end, rowCount_) - 1));
    return prepared;
}

SampleSheet::ReplacedValues SampleSheet::CommitPaste(PreparedPaste prepared)
{
    const int row = prepared.replaced.row;
    // With a header text the values start at row 1: three texts pasted at row 0 leave two values
    // for rows 1 and 2, and end is 3.
    const int firstValueRow = prepared.header ? 1 : row;
    const long long end = firstValueRow + static_cast<long long>(prepared.values.size());
    // Only growth gets through, so neither the fixed rows nor the current cell change.
    if (end > rowCount_)
        SetRowCount(end);
    if (prepared.header)
        header_ = std::move(*prepared.header);
    // Skipped when empty, because valueIndex would throw for row 1 if a single text went into the
    // header of a sheet that has no other row.
    if (prepared.values.size() > 0)
        values_.replace(valueIndex(firstValueRow), std::move(prepared.values));
    return std::move(prepared.replaced);
}

void SampleSheet::SwapValues(RowTexts &texts)
{
    // Every row is checked before the first swap, so a bad one cannot leave half the texts
    // exchanged. Row 0 is passed over because valueIndex refuses it, though SetValue takes it.
    for (int row : texts.rows)
        if (row != 0)
            valueIndex(row);
    for (size_t i = 0; i < texts.rows.size(); ++i) {
        // Copied, because the view from Value is valid only until SetValue changes the row.
        QByteArray old = Value(texts.rows[i]).toByteArray();
        SetValue(texts.rows[i], texts.texts[i]);
        texts.texts[i] = std::move(old);
    }
}

void SampleSheet::RestoreValues(const ReplacedValues &replaced)
{
    CommitRestore(PrepareRestore(replaced));
}

SampleSheet::PreparedPaste SampleSheet::PrepareRestore(const ReplacedValues &replaced) const
{
    // Here replaced carries just the row and the row count to return to; the old texts go into
    // header and values, ready to be moved.
    PreparedPaste prepared{{replaced.row, replaced.rowCount, {}}, {}, {}};
    size_t first = 0;
    if (replaced.row == 0 && !replaced.texts.empty())
        prepared.header = replaced.texts[first++];
    prepared.values.resize(replaced.texts.size() - first);
    for (size_t i = first; i < replaced.texts.size(); ++i)
        prepared.values.set(i - first, replaced.texts[i]);
    return prepared;
}

void SampleSheet::CommitRestore(PreparedPaste prepared)
{
    // The paste only added rows: going back to its row count frees them.
    SetRowCount(prepared.replaced.rowCount);
    const int firstValueRow = prepared.header ? 1 : prepared.replaced.row;
    if (prepared.header)
        header_ = std::move(*prepared.header);
    // The old texts cover only rows that existed before the paste, so they fit the lowered count:
    // {2, 4, {"b", "c"}} fills rows 2 and 3 of 4.
    if (prepared.values.size() > 0)
        values_.replace(valueIndex(firstValueRow), std::move(prepared.values));
}
