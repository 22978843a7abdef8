#include "sheets/TwoColumns.h"

#include "sheets/ColumnLayout.h"

TwoColumns TwoColumns::FromFields(const std::vector<QByteArray> &first,
                                  const std::vector<QByteArray> &second, const NumberTest &isNumber)
{
    TextTable table;
    table.columns = {first, second};
    table.columns[1].resize(first.size());
    return ColumnLayout::Apply(table, ColumnLayout::Of(table, isNumber).proposal);
}

SampleData TwoColumns::Applied(const SampleData &current) const
{
    SampleData data;
    data.sheetX = current.sheetX.WithValues(x);
    data.sheetY = current.sheetY.WithValues(y);
    data.nameX = nameX.value_or(current.nameX);
    data.nameY = nameY.value_or(current.nameY);
    return data;
}
