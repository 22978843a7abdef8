#include "app/cli/CollectedDataFile.h"

#include "analysis/CalculationRun.h"
#include "datafile/DataFile.h"
#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"
#include "textio/LineFile.h"

#include <exception>

std::optional<QString> LoadAndCollect(const QString &dataFile, char decimalMark,
                                      CollectedDataFile &collected)
{
    try {
        LineFile data;
        AssignLineFile(data, dataFile);
        collected.data = LoadDataFile(data, SampleData());
        if (std::optional<QByteArray> invalid =
                CollectSamples(collected.data, collected.valuesX, collected.valuesY, decimalMark))
            return FromCp932(*invalid);
        return std::nullopt;
    } catch (const std::exception &failure) {
        return ErrorBoxUnicodeText(failure);
    }
}
