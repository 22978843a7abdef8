#pragma once

#include "sheets/SampleData.h"
#include "textio/LineFile.h"

// The data file: both variable names and the value texts of both sheets,
// one per line (CP932, CR LF), in this order:
//   name X, nx, nx value texts, name Y, ny, ny value texts
// Values are stored exactly as the sheets hold them and never parsed.

// Writes the data file through a LineFile already assigned to its name.
//   X "Ｘ変数" {"12.5", "13"}, Y "Ｙ変数" with no rows
//     → "Ｘ変数" "2" "12.5" "13" "Ｙ変数" "0"
void SaveDataFile(LineFile &file, const SampleData &data);

// Reads the data file assigned to file into new sheets and returns them.
// Each count n gives its sheet the state current's would reach with row
// count n + 1 under the sheet's own rules (its texts are all replaced, so
// none is copied), so a count of 0 or less leaves the header row alone (header
// ordinary) and the current cell moves only as those rules move it. Past the
// end of the file a line reads empty and a count 0: a short file loads
// silently, and surplus lines are read as whatever comes next.
//   "A" "2" "1" "2" "B" "0" → X "A" {"1", "2"}; Y "B", header row alone
//   "A" "1" "1" "2" "1" "7" → X "A" {"1"}; Y "2" {"7"}
// Throws EInOutError (missing file 2, a count that is not a number 106),
// ETooManyRows (a count above SampleSheet::MaxObservations, before any row
// is made) or EOutOfMemory (During::Load) where the memory runs out;
// current is never changed, so a failed load changes nothing.
SampleData LoadDataFile(LineFile &file, const SampleData &current);
