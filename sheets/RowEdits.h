#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What some edits did to a sheet's observation rows, told as something made
// of the rows before them (a collection of the values) is brought up to
// date: first the rows put in and taken out, in the order they came, then
// the rows whose texts may differ, numbered as the rows stand after all the
// edits. A row put in, and a row a raised row count added, is one whose
// text differs; the header row (row 0) is none.
//   Texts(3, 3), Insert(2), Texts(5, 5) → shifts {insert 2}, rows {2, 4, 5}
//   Texts(3, 3), Erase(3)               → shifts {erase 3}, rows {}
//   rows 1 … 9, Resize(12, 10)          → shifts {resize 12}, rows {10, 11}
class RowEdits
{
public:
    struct Shift
    {
        enum class Kind : uint8_t { Insert, Erase, Resize };
        Kind kind = Kind::Insert;
        // Insert: the row put in, the rows from it on moved down; Erase: the
        // row taken out, the rows below moved up; Resize: the row count the
        // sheet went to, rows coming and going at the bottom.
        int row = 0;
        friend bool operator==(const Shift &, const Shift &) = default;
    };

    // Rows first … last took new texts.
    void Texts(int first, int last);
    void Insert(int row);
    void Erase(int row);
    // The sheet went from rowCountBefore rows (the header row counted) to
    // rowCount.
    void Resize(int rowCount, int rowCountBefore);

    const std::vector<Shift> &shifts() const { return shifts_; }
    // Ascending, each once.
    std::vector<int> rows() const;
    // How many shifts and rows these hold, rows named more than once
    // counted each time.
    size_t size() const { return shifts_.size() + rows_.size(); }
    // The row count the shifts take a sheet of rowCount rows to.
    //   shifts {insert 2, erase 5, resize 12}, from 9 → 12
    int RowCountAfter(int rowCount) const;

private:
    std::vector<Shift> shifts_;
    std::vector<int> rows_; // in no order, perhaps more than once
};
