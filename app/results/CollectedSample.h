#pragma once

#include "analysis/SampleCollection.h"
#include "sheets/RowEdits.h"
#include "sheets/SampleSheet.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// One sheet collected for the results window, as 計算 collects it, except
// that an empty new-entry row (the last row, opened by Return and not typed
// into yet) is no row yet: typing value, Return, value shows figures at
// every step rather than an invalid value.
//   "1" "2"                    → n 2, values {_, 1, 2}
//   "1" "" (new-entry row 2)   → n 1
//   "1" "" (an ordinary row)   → invalid row 2, "Error ===>  Cells[1,2] = "
//   "x" "" (new-entry row 2)   → invalid row 1
struct CollectedSample
{
    SampleValues values; // elements 1 … n
    int32_t n = 0;
    std::optional<int> invalidRow;
    QByteArray message; // of the invalid row, as 計算 shows it (CP932)

    // What Updated needs: the sheet's observation rows and new-entry row
    // when collected, and, where every row was converted (a collection
    // without an invalid row, and those updated from one), the rows that
    // are not numbers, with their texts.
    int32_t rows = 0;
    std::optional<int> newEntryRow;
    std::optional<std::map<int, QByteArray>> notNumbers;

    static CollectedSample Of(const SampleSheet &sheet, std::optional<int> newEntryRow,
                              char decimalMark);

    // What became of the sheet since a collection: the rows put in and
    // taken out (RowEdits::shifts), in order, then the texts of the rows
    // that may differ, numbered as the rows stand after them, and the
    // new-entry row as it is.
    struct Changes
    {
        std::vector<RowEdits::Shift> shifts;
        SampleSheet::RowTexts texts;
        std::optional<int> newEntryRow;
    };
    // The collection of the same sheet after those changes, from one that
    // has its notNumbers: only the rows named are converted, and the
    // values of the others move with their rows.
    //   "1" "2" "3", row 2 ← "abc" → invalid row 2;  then row 2 ← "5" → n 3, values {_, 1, 5, 3}
    //   "1" "2" "3", insert 2, row 2 ← "7"                     → n 4, values {_, 1, 7, 2, 3}
    static CollectedSample Updated(const CollectedSample &previous, const Changes &changes,
                                   char decimalMark);
    // Updated, made in the storage of `previous` where the caller gives the
    // only reference to it (a collection is always made as a
    // make_shared<CollectedSample>), else in a copy: no copy of 10^7 values
    // for one text typed.
    static std::shared_ptr<const CollectedSample>
    Update(std::shared_ptr<const CollectedSample> previous, const Changes &changes,
           char decimalMark);

private:
    void apply(const Changes &changes, char decimalMark);
    void shift(const RowEdits::Shift &shift);
};
