#pragma once

#include "analysis/DataFileSamples.h"
#include "app/cli/TextFileSamples.h"

#include <QString>

#include <exception>
#include <functional>

// The skeleton the batch forms (--report, --summary, --plot) share, so that
// each refuses the same things in the same order and names the same file for
// each failure:
//  1. refuseOutput: the output (a file name, or "-" for standard output) is
//     refused when it is the data file under any name, a hard link too, or
//     standard output appending to it; an output file when it is a folder, a
//     device or a pipe. Both before the data file is read, so nothing waits.
//  2. load: the data file as the window loads and collects it
//     (LoadDataFileSamples), or a text file of columns (.csv, .tsv) as the
//     window reads it with the columns chosen (LoadTextFileSamples); a
//     failure, or the first invalid value, names the data file.
//  3. the form's own work (failedWork): an EInOutError names the output, the
//     only file open by then; any other failure, made by the data, names the
//     data file.
// A failure line is "ttest: ", the file as the command line named it, ": ",
// the text the window would show:
//   --plot a.dat fifo.png        → "ttest: fifo.png: 通常のファイルではありません（…）."
//   --summary a.dat >> a.dat     → "ttest: -: 計算結果をデータファイルに書くことはできません: -"
//   row 3 of X holding abc       → "ttest: a.dat: Error ===>  Cells[1,3] = abc"
class BatchForm
{
public:
    // output: "-" for standard output.
    BatchForm(QString dataFile, QString output, char decimalMark);

    const QString &dataFile() const { return dataFile_; }
    const QString &output() const { return output_; }
    bool toStandardOutput() const { return output_ == QStringLiteral("-"); }
    char decimalMark() const { return decimalMark_; }
    // The columns of a text file; a data file has none to choose.
    void setColumns(ColumnOptions columns) { columns_ = std::move(columns); }
    bool readsTextFile() const;

    // Each gives false, the failure line set, when the run is to stop.
    bool refuseOutput();
    // A text file's samples come whole: the sink sees none of them.
    bool load(DataFileSamples &samples, SampleLinesSink *sink = nullptr);
    bool failedWork(std::exception_ptr failure);
    bool fail(const QString &file, const QString &text);

    const QString &failureLine() const { return failureLine_; }

private:
    QString dataFile_;
    QString output_;
    char decimalMark_;
    ColumnOptions columns_;
    QString failureLine_;
};
