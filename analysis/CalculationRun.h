#pragma once

#include "analysis/SampleCollection.h"

#include <QByteArray>

#include <functional>
#include <optional>

class LineFile;
struct SampleData;

// The two halves of a calculation that the window and the command line share.

// Collects the X sheet into valuesX, then the Y sheet into valuesY, and gives
// the message for the first invalid row, for the caller to show; Y is not
// collected when the row is in X.
//   X {"1", "2"}, Y {"3"} → nothing, valuesX {_, 1, 2}, valuesY {_, 3}
//   X {"1", "abc"}        → "Error ===>  Cells[1,2] = abc"
std::optional<QByteArray> CollectSamples(const SampleData &data, SampleValues &valuesX,
                                         SampleValues &valuesY, char decimalMark);

// Creates the report file bound to file, runs whenCreated (the window shows
// its status there), writes the results report of the collected values with
// the data's variable names, and closes the file. Throws as the file layer
// and the statistics do; the file is then left as a stopped run leaves it.
void WriteReportFile(LineFile &file, const SampleData &data, const SampleValues &valuesX,
                     const SampleValues &valuesY, char decimalMark,
                     const std::function<void()> &whenCreated = {});
