#pragma once

#include "sheets/SampleSheet.h"

#include <QByteArray>

// Everything the user's data consists of: both sample sheets and the names
// of their variables (CP932). The window shows one SampleData; a load builds
// a new one and swaps it in only when the whole file has been read.
struct SampleData
{
    // Sheets with headers "   X  =" and "   Y  =", names "Ｘ変数" and "Ｙ変数".
    SampleData();

    SampleSheet sheetX;
    SampleSheet sheetY;
    QByteArray nameX;
    QByteArray nameY;
    // What the values measure, for the value axis of the results picture:
    // the value column's header of a block read as groups and values
    // (反応時間(ms)), empty when there is none. The data file has no line
    // for it, so a load brings none.
    QByteArray valueTitle;
};
