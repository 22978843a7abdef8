#include "app/cli/CollectedDataFile.h"

#include "analysis/CalculationRun.h"
#include "datafile/DataFile.h"
#include "textio/LineFile.h"

std::optional<QByteArray> LoadAndCollect(const QString &dataFile, char decimalMark,
                                         CollectedDataFile &collected)
{
    LineFile data;
    AssignLineFile(data, dataFile);
    collected.data = LoadDataFile(data, SampleData());
    return CollectSamples(collected.data, collected.valuesX, collected.valuesY, decimalMark);
}
