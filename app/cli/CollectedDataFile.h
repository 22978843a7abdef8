#pragma once

#include "analysis/SampleCollection.h"
#include "sheets/SampleData.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The samples of a data file as the batch forms take them: loaded as 読出
// loads it into sheets in their start-up state, then collected as 計算
// collects them, X in full before Y.
struct CollectedDataFile
{
    SampleData data;
    SampleValues valuesX;
    SampleValues valuesY;
};

// Loads and collects the file into collected. Gives the CP932 text the
// window would show for a failure: the message for the first invalid row as
// collection words it, a failure to load as the default error box words it;
// nothing when every value is a number.
//   "Ｘ変数" "2" "1" "2" "Ｙ変数" "1" "3" → nothing, valuesX {_, 1, 2}, valuesY {_, 3}
//   row 2 of X holding abc              → "Error ===>  Cells[1,2] = abc"
//   a missing file                      → "ファイルが見つかりません."
std::optional<QByteArray> LoadAndCollect(const QString &dataFile, char decimalMark,
                                         CollectedDataFile &collected);
