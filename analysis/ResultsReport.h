#pragma once

#include "analysis/SampleCollection.h"

#include <QByteArrayView>

class LineFile;

// Writes the results report into an open LineFile, evaluating the statistics
// on the way: data blocks, group A, the per-sample lines (group B each just
// before its line), group C, the t line. Stops at the first failure.
// values[1 … n] hold the samples, n = size − 1.
void WriteResultsReport(LineFile &file, QByteArrayView nameX, const SampleValues &valuesX,
                        QByteArrayView nameY, const SampleValues &valuesY, char decimalMark);
