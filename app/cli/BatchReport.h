#pragma once

#include "analysis/DataFileSamples.h"
#include "analysis/LoadingReport.h"
#include "app/cli/BatchForm.h"
#include "textio/LineFile.h"

#include <QByteArray>
#include <QString>

#include <optional>

// ttest --report DATAFILE REPORTFILE: the results report of a data file,
// without a window, byte for byte what 計算 writes after 読出 of the file.
// It follows the batch forms' skeleton (BatchForm): "-" as the report's name
// is standard output, streamed; any other REPORTFILE must be a regular file
// or a new name. A report file is written while the data file is read
// (LoadingReport); standard output gets the report only once every value
// is known to be a number, so a failed load writes nothing there.
//
// A failure ends the run where it happens, as in the window: a report file
// is then left as it was (a new name gets no file), while standard output
// may already hold the first lines of the report (a pipe takes nothing back).
// Its line names the file it concerns, as the command line named it, before
// the text the window would show:
//   data file "Ｘ変数" "3" "1" "2" "3" "Ｙ変数" "3" "2" "4" "6" → true, the example report
//   row 3 of X holding abc → false, "ttest: a.dat: Error ===>  Cells[1,3] = abc"
//   a missing data file    → false, "ttest: a.dat: ファイルが見つかりません."
//   a report in a missing folder → false, "ttest: no/r.txt: ファイル名の指定が間違っています."
// A report file that is the data file under any name (a hard link too, or
// standard output appending to it) is refused before anything is read or
// written, so the data file stays as it was:
//   --report a.dat a.dat   → false, "ttest: a.dat: 計算結果をデータファイルに書くことはできません:
//   a.dat"
class BatchReport
{
public:
    BatchReport(QString dataFile, QString reportFile, char decimalMark);

    // True when the report is complete and closed. The data, and the report
    // file's and its writer's buffers, stay until the object goes, so that a
    // program that exits at once after a complete report (std::_Exit) leaves
    // them to the system to take back, which it does faster than freeing
    // 2 × 10^7 cells one by one and unmapping each buffer.
    bool Run();
    // After a failed run, the line for standard error (without its line
    // end): "ttest: ", the file, ": ", then the invalid-value message as
    // collection gives it, or any other failure as the default error box
    // words it (the system's own texts straight from the locale's encoding).
    const QString &failureLine() const { return form_.failureLine(); }
    // The line for standard error, before the outcome's, when a rewrite of
    // the report file in place was killed and left the copy of its old
    // contents (see OldContentsNotice): "ttest: ", the file, ": ", the notice.
    // Empty otherwise.
    const QString &noticeLine() const { return noticeLine_; }
    // The columns of a text file of columns (--x, --y, --group …).
    void SetColumns(ColumnOptions columns) { form_.setColumns(std::move(columns)); }

private:
    bool toFile();
    bool writeFile();
    bool toStandardOutput();

    QString reportFile_;
    QString noticeLine_;
    BatchForm form_;
    DataFileSamples samples_;
    std::optional<LineFile> report_;
    std::optional<LoadingReport> writer_; // writes into *report_
};
