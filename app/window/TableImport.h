#pragma once

#include "sheets/ColumnChoice.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>

class Platform;
struct SampleData;
struct TextTable;
class WindowHistory;

// A block of rows (a paste of columns, a CSV or TSV file) into both sheets
// as one step of the history, read as ColumnLayout proposes. Where the
// layout is in doubt the column chooser asks first, set to the proposal, or
// to the choice last made for a block of the same first row; a cancel
// changes nothing. What the reading left out or took as names is told in
// the status line.
//   "ID,群,値" rows, Return in the chooser → X, Y the values of the groups;
//     status "1 行目を名前にしました。3 列のうち 群 と 値 を読み込みました。Ctrl+Z で元に戻せます"
class TableImport
{
public:
    using Status = std::function<void(const QString &text)>;
    // decimalMark: the window's, read whenever a block is read.
    TableImport(Platform &platform, WindowHistory &history, const SampleData &data,
                const char &decimalMark, Status status);

    // True when the sheets took the block. Throws ETooManyRows for a column
    // longer than a sheet holds.
    bool Take(const TextTable &table, const QString &stepName);

private:
    Platform &platform_;
    WindowHistory &history_;
    const SampleData &data_;
    const char &decimalMark_;
    Status status_;
    // The choices made in this run, by the first row of their block.
    std::map<QByteArray, ColumnChoice> remembered_;
};
