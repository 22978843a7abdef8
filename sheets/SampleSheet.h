#pragma once

#include "sheets/CellColumn.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <span>
#include <vector>

// One sample sheet: a two-column grid of CP932 texts. Column 0 holds the row
// labels ("1番目", "2番目", …), always derived from the row number; column 1
// holds the value texts as typed. Row 0 is the header row: fixed, holding the
// header text in column 1, until the row count drops to 1 (header-ordinary
// state, which is never left). Observation rows are 1 … RowCount − 1.
class SampleSheet
{
public:
    // Room for 10^7 observations keeps a sheet near 160 MiB.
    static constexpr int MaxObservations = 10'000'000;
    static constexpr int MaxRowCount = MaxObservations + 1;

    struct Cell
    {
        int col = 1;
        int row = 1;
        friend bool operator==(const Cell &, const Cell &) = default;
    };

    // Two rows: the header row with the header in cell (1, 0), row 1 labelled
    // "1番目" with an empty value; FixedRows 1; current cell (1, 1).
    explicit SampleSheet(QByteArray header);

    int RowCount() const { return rowCount_; }
    // The five rules, in order: the same count changes nothing; below 1 counts
    // as 1; FixedRows drops to count − 1 when it is not below the count (the
    // current cell then goes to (1, 0)); rows come and go at the bottom; a
    // current cell whose row is gone moves to the last row, same column.
    // Throws ETooManyRows above MaxRowCount, changing nothing.
    void SetRowCount(long long count);

    // A sheet in the state SetRowCount(count) would leave this one in, but
    // with every value text empty: what a load fills row by row, made
    // without copying texts it would overwrite. Throws as SetRowCount does.
    //   rows a b c, current row 3: WithRowCount(3) → rows "" "", current row 2
    SampleSheet WithRowCount(long long count) const;
    // The same for a column of texts, from row 1 on: WithRowCount of the
    // texts' count + 1, or one empty row for no texts.
    //   rows a b c, current row 3: WithValues({"x", "y"}) → x y, current row 2
    //   WithValues({}) → one row ""
    // Throws as WithRowCount does, before any row is made.
    SampleSheet WithValues(const std::vector<QByteArray> &texts) const;
    // Rows firstRow … firstRow + size − 1 take the texts. Calls for rows of
    // their own may run on several threads at once, as a load's do. Throws
    // std::out_of_range, before any change, for a row the sheet does not have.
    void SetValues(int firstRow, std::span<const QByteArrayView> texts);
    // SetValues for rows that hold the empty text, as WithRowCount leaves
    // them, faster on a sheet just made: their cells are written without
    // being read. A row that held a text longer than 15 bytes would keep its
    // memory for good.
    void FillValues(int firstRow, std::span<const QByteArrayView> texts);

    int FixedRows() const { return fixedRows_; }
    bool HeaderFixed() const { return fixedRows_ == 1; }

    // Cell text; a never-written cell, or one outside the sheet, reads as the
    // empty text.
    //   Cells(0, 3) → "3番目"   Cells(1, 0) → "   X  ="   Cells(0, 0) → ""
    QByteArray Cells(int col, int row) const;
    // Column 1 only: the value text of an observation row, or the header for
    // row 0. Throws std::out_of_range for a row the sheet does not have.
    void SetValue(int row, QByteArrayView text);
    // Fast read of a value text (row 0: the header), valid until the next
    // change. Throws std::out_of_range for a row the sheet does not have.
    QByteArrayView Value(int row) const;

    // What a paste overwrote, enough to put the sheet back as it was.
    struct ReplacedValues
    {
        int row = 0;                   // the first row pasted into
        int rowCount = 0;              // the row count before the paste
        std::vector<QByteArray> texts; // old texts of the rows that existed, from row on
    };
    // A column pasted from row on: texts[i] becomes the value text of row
    // row + i, rows being added at the bottom as a raised row count adds them.
    // The current cell stays. Throws std::out_of_range for a row that cannot
    // hold the current cell and ETooManyRows past MaxRowCount, changing
    // nothing either way.
    //   a b c, row 2 ← {"x", "y", "z"} → a x y z;  replaced {2, 4, {"b", "c"}}
    ReplacedValues PasteValues(int row, const std::vector<QByteArray> &texts);
    // PasteValues in two steps, for a view told of rows before they change:
    // PreparePaste makes all that the paste allocates (the old texts kept,
    // the new ones copied, room for the rows), throwing as PasteValues does
    // and on a failed allocation, changing nothing; CommitPaste, with no
    // change of the sheet in between, cannot fail.
    struct PreparedPaste
    {
        ReplacedValues replaced;
        std::optional<QByteArray> header; // the first text, pasted into row 0
        CellColumn values;                // the texts for the rows from 1 on
    };
    PreparedPaste PreparePaste(int row, const std::vector<QByteArray> &texts);
    ReplacedValues CommitPaste(PreparedPaste prepared);
    // The refusals of PasteValues alone, for a view told of rows before they
    // change.
    void RequirePasteable(int row, size_t count) const;
    // Undoes that paste: the old texts back, the added rows gone.
    //   a x y z, {2, 4, {"b", "c"}} → a b c
    void RestoreValues(const ReplacedValues &replaced);
    // RestoreValues in two steps, as PreparePaste and CommitPaste: the old
    // texts are copied first, throwing on a failed allocation and changing
    // nothing; CommitRestore, right after, cannot fail.
    PreparedPaste PrepareRestore(const ReplacedValues &replaced) const;
    void CommitRestore(PreparedPaste prepared);

    // Texts for some of the rows, rows in increasing order, texts[i] for
    // rows[i].
    struct RowTexts
    {
        std::vector<int> rows;
        std::vector<QByteArray> texts;
    };
    // Each listed row takes its text and gives its old text back in its
    // place, so a second swap with the same texts undoes the first. Row 0 is
    // the header, as for SetValue. Throws std::out_of_range, before any
    // change, for a row the sheet does not have.
    //   a b c, {{1, 3}, {"x", "z"}} → x b z, texts {"a", "c"}
    void SwapValues(RowTexts &texts);

    // Heap bytes of the value texts longer than 15 bytes; with 16 bytes per
    // row, the sheet's memory.
    size_t HeapBytes() const { return values_.heapBytes(); }

    // Label of row r: "r番目" (CP932).
    static QByteArray Label(int row);

    Cell CurrentCell() const { return current_; }
    // Moves the current cell when (col, row) may hold it: column 1, and a row
    // that exists and is not fixed. Returns whether it moved.
    bool SetCurrentCell(int col, int row);

    // What an inserted row holds until the user types over it: one blank.
    static constexpr QByteArrayView InsertedValue{" "};

    // The row buttons. Insertion puts a value of one blank right after the
    // selected row; deletion removes the selected row's value and drops the
    // last row, never going below two rows.
    //   a b c d, row 2 selected: insert → a b " " c d;  delete → a c d
    // Insertion at MaxRowCount throws ETooManyRows, changing nothing.
    void InsertRow();
    void DeleteRow();
    // What those would do, for a view told of rows before they change:
    // throws ETooManyRows when no row can be added; whether a deletion now
    // drops the last row (otherwise it changes nothing); the row whose value
    // an insertion makes the blank.
    //   a b c d, row 2 selected → InsertionRow() == 3;  row 4 selected → 5
    void RequireRoomForRow() const;
    bool DeleteDropsRow() const { return current_.row >= 1 && rowCount_ >= 3; }
    int InsertionRow() const;

    // A value put in at, or taken out of, any observation row: the rows come
    // and go at the bottom, the values below move, and the current cell keeps
    // its row unless that row is gone (then the last row, as SetRowCount).
    // These give back what the row buttons did, at the row they did it.
    //   a b c, InsertValueAt(2, "x") → a x b c;  InsertValueAt(4, "x") → a b c x
    //   a b c, EraseValueAt(1) → b c
    // InsertValueAt takes rows 1 … RowCount, EraseValueAt 1 … RowCount − 1;
    // another row throws std::out_of_range, and InsertValueAt at MaxRowCount
    // throws ETooManyRows, changing nothing.
    void InsertValueAt(int row, QByteArrayView text);
    void EraseValueAt(int row);

private:
    size_t valueIndex(int row) const;

    QByteArray header_;
    CellColumn values_; // index r − 1 holds row r
    int rowCount_ = 2;
    int fixedRows_ = 1;
    Cell current_;
};
