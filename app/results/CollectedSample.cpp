#include "app/results/CollectedSample.h"

#include "sheets/SampleSheet.h"

CollectedSample CollectedSample::Of(const SampleSheet &sheet, std::optional<int> newEntryRow,
                                    char decimalMark)
{
    CollectedSample sample;
    std::optional<int> row = ConvertSample(sheet, sample.values, decimalMark);
    sample.n = sheet.RowCount() - 1;
    const int last = sheet.RowCount() - 1;
    // The first row that does not convert is the empty new-entry row only
    // when every row above it converted.
    if (row && newEntryRow == row && *row == last && sheet.Value(last).isEmpty()) {
        row.reset();
        --sample.n;
    }
    if (row) {
        sample.invalidRow = row;
        sample.message = InvalidRowMessage(sheet, *row);
    }
    return sample;
}
