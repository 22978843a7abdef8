#pragma once

#include "reals/ExtendedArray.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class SampleSheet;

// ValuesX or ValuesY: element i (1 ≤ i ≤ n) holds observation row i; element 0
// is never used.
using SampleValues = ExtendedArray;

// Converts rows 1 … RowCount − 1 of the sheet's value column into values
// (length n + 1), and gives the first row whose text is not a number, if
// any. Rows are converted in parallel blocks; the row given is the one a
// top-to-bottom scan stops at, and no value after it is relied upon.
//   "1" "x" "3" "y" → row 2
std::optional<int> ConvertSample(const SampleSheet &sheet, SampleValues &values, char decimalMark);

// The message for an invalid row r, with its text read from the sheet anew.
// A text of more than InvalidTextShown CP932 characters is cut after that
// many, on a character's end, and marked "…", so that the message stays short
// to show whatever the text's length.
//   row 3 holding abc → "Error ===>  Cells[1,3] = abc"
//   row 1 holding 300 "x" → "Error ===>  Cells[1,1] = " + 256 "x" + "…"
constexpr int InvalidTextShown = 256;
QByteArray InvalidRowMessage(const SampleSheet &sheet, int row);
// The same message for row r holding text, wherever the text is kept.
//   (3, "abc") → "Error ===>  Cells[1,3] = abc"
QByteArray InvalidValueMessage(int row, QByteArrayView text);

// Collects the sheet into values as ConvertSample does, and gives the message
// for its first invalid row, for the caller to show; nothing when every row
// is a number.
//   "1" "2"   → nothing, values {_, 1, 2}
//   "1" "abc" → "Error ===>  Cells[1,2] = abc"
std::optional<QByteArray> CollectSample(const SampleSheet &sheet, SampleValues &values,
                                        char decimalMark);
