/*
 * Turns a data file into two collected samples, reporting both a thrown load failure and an
 * invalid value as a returned text.
 */
#include "app/cli/CollectedDataFile.h"

#include "analysis/CalculationRun.h"
#include "datafile/DataFile.h"
#include "textio/ErrorBoxText.h"
#include "textio/LineFile.h"

#include <exception>

std::optional<QByteArray> LoadAndCollect(const QString &dataFile, char decimalMark,
                                         CollectedDataFile &collected)
{
    // An invalid value comes back as CollectSamples' own result; only exceptions are worded here,
    // and none derived from std::exception leaves.
    try {
        LineFile data;
        AssignLineFile(data, dataFile);
        collected.data = LoadDataFile(data, SampleData());
        return CollectSamples(collected.data, collected.valuesX, collected.valuesY, decimalMark);
    } catch (const std::exception &failure) {
        return ErrorBoxText(failure);
    }
}
