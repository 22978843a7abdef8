#pragma once

#include "analysis/DataFileSamples.h"

#include <QString>
#include <QStringList>

#include <optional>

// The columns the command line names for a text file (--x, --y, --group,
// --value, --levels): each by its header or by its number from 1.
struct ColumnOptions
{
    QString x;
    QString y;
    QString group;
    QString value;
    QStringList levels;

    bool any() const { return !x.isEmpty() || !group.isEmpty(); }
};

// The samples of a text file of columns (CSV, TSV) as the window takes them
// from the same file and the same choice: read as TextFileImport reads it,
// laid out by ColumnLayout (options naming the layout; without them, the
// layout proposed, which must then be in no doubt), put into sheets in their
// start-up state and collected as 計算 collects them. Gives the message for
// a choice that cannot be made, which names the columns found and the
// options to pass; nothing when samples holds the data (whose invalid says
// whether a value is not a number). Throws as the text file's read does.
//   "ID,群,値" "1,A,5" … no options → "列の選び方を決められません。列: 1 ID, 2 群,
//     3 値。--x 列 --y 列 か --group 列 --value 列 [--levels 群,群] で選んでください"
//   the same, --group 群 --value 3 → nameX A, valuesX the values of A …
std::optional<QString> LoadTextFileSamples(const QString &fileName, char decimalMark,
                                           const ColumnOptions &options, DataFileSamples &samples);
