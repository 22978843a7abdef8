#pragma once

#include "analysis/SampleCollection.h"

#include <QByteArrayView>

class LineFile;
struct SampleData;

// Writes the results report into an open LineFile, evaluating the statistics
// on the way: data blocks, group A, the per-sample lines (group B each just
// before its line), group C, the t line. Stops at the first failure.
// values[1 … n] hold the samples, n = size − 1.
void WriteResultsReport(LineFile &file, QByteArrayView nameX, const SampleValues &valuesX,
                        QByteArrayView nameY, const SampleValues &valuesY, char decimalMark);

// The same for values just collected from the data's sheets (CollectSamples),
// which have not changed since, with the data's variable names. The bytes are
// the same; a data line whose cell text is already its value's general form
// (TypedAsPrinted, as "51.2345" is) takes that text as it stands instead of
// forming it again.
void WriteResultsReport(LineFile &file, const SampleData &data, const SampleValues &valuesX,
                        const SampleValues &valuesY, char decimalMark);
