/*
 * Named rows are held in the numbering that applies after the latest edit, so an insertion or
 * erasure renumbers the rows named before it, while shifts are logged in order of arrival. Repeats
 * stay until rows() sorts and drops them.
 */
#include "sheets/RowEdits.h"

#include <algorithm>

void RowEdits::Texts(int first, int last)
{
    // An empty range adds nothing, which Resize relies on when the count falls: Resize(9, 10)
    // calls Texts(10, 8).
    for (int row = std::max(first, 1); row <= last; ++row)
        rows_.push_back(row);
}

void RowEdits::Insert(int row)
{
    for (int &named : rows_)
        if (named >= row)
            ++named;
    // Added after the renumbering, which would otherwise move the new row as well.
    rows_.push_back(row);
    shifts_.push_back({Shift::Kind::Insert, row});
}

void RowEdits::Erase(int row)
{
    std::erase(rows_, row);
    for (int &named : rows_)
        if (named > row)
            --named;
    shifts_.push_back({Shift::Kind::Erase, row});
}

void RowEdits::Resize(int rowCount, int rowCountBefore)
{
    std::erase_if(rows_, [rowCount](int row) { return row >= rowCount; });
    Texts(rowCountBefore, rowCount - 1);
    shifts_.push_back({Shift::Kind::Resize, rowCount});
}

std::vector<int> RowEdits::rows() const
{
    std::vector<int> rows = rows_;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int RowEdits::RowCountAfter(int rowCount) const
{
    for (const Shift &shift : shifts_) {
        switch (shift.kind) {
        case Shift::Kind::Insert:
            ++rowCount;
            break;
        case Shift::Kind::Erase:
            --rowCount;
            break;
        case Shift::Kind::Resize:
            rowCount = shift.row;
            break;
        }
    }
    return rowCount;
}
