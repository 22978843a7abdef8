#pragma once

#include "sheets/SampleData.h"
#include "tests/common/SheetValues.h"

#include <QByteArrayList>

// Both sheets holding exactly the given value texts; a list with no texts
// leaves its sheet with the header row alone.
//   MakeData("A", {"1", "2"}, "B", {}) → X rows 1, 2; Y header row only
inline SampleData MakeData(const QByteArray &nameX, const QByteArrayList &xs,
                           const QByteArray &nameY, const QByteArrayList &ys)
{
    SampleData data;
    data.nameX = nameX;
    data.nameY = nameY;
    const auto fill = [](SampleSheet &sheet, const QByteArrayList &values) {
        sheet.SetRowCount(values.size() + 1);
        for (int row = 1; row <= values.size(); ++row)
            sheet.SetValue(row, values.at(row - 1));
    };
    fill(data.sheetX, xs);
    fill(data.sheetY, ys);
    return data;
}
