/*
 * Does a calculation in two steps: the sheets' texts become values, or the message for the first
 * invalid row, and a separate call then creates and fills the report. A caller can thus stop at an
 * invalid row before a report file exists.
 */
#include "analysis/CalculationRun.h"

#include "analysis/ResultsReport.h"
#include "sheets/SampleData.h"
#include "textio/LineFile.h"

std::optional<QByteArray> CollectSamples(const SampleData &data, SampleValues &valuesX,
                                         SampleValues &valuesY, char decimalMark)
{
    if (const std::optional<int> row = ConvertSample(data.sheetX, valuesX, decimalMark))
        return InvalidRowMessage(data.sheetX, *row);
    if (const std::optional<int> row = ConvertSample(data.sheetY, valuesY, decimalMark))
        return InvalidRowMessage(data.sheetY, *row);
    return std::nullopt;
}

void WriteReportFile(LineFile &file, const SampleData &data, const SampleValues &valuesX,
                     const SampleValues &valuesY, char decimalMark,
                     const std::function<void()> &whenCreated)
{
    OpenForWriting(file);
    // Calling an empty std::function throws std::bad_function_call, so one that was left out is
    // skipped.
    if (whenCreated)
        whenCreated();
    WriteResultsReport(file, data, valuesX, valuesY, decimalMark);
    CloseLineFile(file);
}
