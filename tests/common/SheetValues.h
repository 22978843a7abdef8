#pragma once

#include "sheets/SampleSheet.h"

#include <QByteArrayList>

// The value texts of rows 1 … RowCount − 1, top to bottom, as the sheet
// holds them (CP932).
inline QByteArrayList SheetValues(const SampleSheet &sheet)
{
    QByteArrayList values;
    for (int row = 1; row < sheet.RowCount(); ++row)
        values << sheet.Cells(1, row);
    return values;
}
