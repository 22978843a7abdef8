#include "analysis/CalculationRun.h"

#include "analysis/ResultsReport.h"
#include "sheets/SampleData.h"
#include "textio/LineFile.h"

bool CollectSamples(const SampleData &data, SampleValues &valuesX, SampleValues &valuesY,
                    char decimalMark, MessageBox &messageBox)
{
    return CollectSample(data.sheetX, valuesX, decimalMark, messageBox) &&
           CollectSample(data.sheetY, valuesY, decimalMark, messageBox);
}

void WriteReportFile(LineFile &file, const SampleData &data, const SampleValues &valuesX,
                     const SampleValues &valuesY, char decimalMark,
                     const std::function<void()> &whenCreated)
{
    OpenForWriting(file);
    if (whenCreated)
        whenCreated();
    WriteResultsReport(file, data.nameX, valuesX, data.nameY, valuesY, decimalMark);
    CloseLineFile(file);
}
