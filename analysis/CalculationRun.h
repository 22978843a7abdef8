#pragma once

#include "analysis/SampleCollection.h"

#include <functional>

class LineFile;
struct SampleData;

// The two halves of a calculation that the window and the command line share.

// Collects the X sheet into valuesX, then the Y sheet into valuesY. False at
// the first invalid row, once its message has been shown; Y is not collected
// when the row is in X.
//   X {"1", "2"}, Y {"3"} → true, valuesX {_, 1, 2}, valuesY {_, 3}
//   X {"1", "abc"}        → false after "Error ===>  Cells[1,2] = abc"
bool CollectSamples(const SampleData &data, SampleValues &valuesX, SampleValues &valuesY,
                    char decimalMark, MessageBox &messageBox);

// Creates the report file bound to file, runs whenCreated (the window shows
// its status there), writes the results report of the collected values with
// the data's variable names, and closes the file. Throws as the file layer
// and the statistics do; the file is then left as a stopped run leaves it.
void WriteReportFile(LineFile &file, const SampleData &data, const SampleValues &valuesX,
                     const SampleValues &valuesY, char decimalMark,
                     const std::function<void()> &whenCreated = {});
