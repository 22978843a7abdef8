/*
 * Builds a copy of the sheet data with a block's columns and names laid over the current ones.
 */
#include "sheets/TwoColumns.h"

SampleData TwoColumns::Applied(const SampleData &current) const
{
    SampleData data;
    data.sheetX = current.sheetX.WithValues(x);
    data.sheetY = current.sheetY.WithValues(y);
    data.nameX = nameX.value_or(current.nameX);
    data.nameY = nameY.value_or(current.nameY);
    data.valueTitle = nameX || nameY ? valueTitle : current.valueTitle;
    return data;
}
