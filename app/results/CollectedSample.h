#pragma once

#include "analysis/SampleCollection.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

class SampleSheet;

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

    static CollectedSample Of(const SampleSheet &sheet, std::optional<int> newEntryRow,
                              char decimalMark);
};
