#pragma once

#include "textio/Extended.h"

#include <vector>

class SampleSheet;
class MessageBox;

// ValuesX or ValuesY: element i (1 ≤ i ≤ n) holds observation row i; element 0
// is never used.
using SampleValues = std::vector<Extended>;

// Collects rows 1 … RowCount − 1 of the sheet's value column into values
// (length n + 1). On the first invalid row r shows
// "Error ===>  Cells[1," r "] = " text, and returns false once the box is
// closed; later rows are not read.
bool CollectSample(const SampleSheet &sheet, SampleValues &values, char decimalMark,
                   MessageBox &messageBox);
