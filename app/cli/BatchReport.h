#pragma once

#include "analysis/SampleCollection.h"
#include "sheets/SampleData.h"

#include <QByteArray>
#include <QString>

// ttest --report DATAFILE REPORTFILE: the results report of a data file,
// without a window. It loads the file as 読出 does into sheets in their
// start-up state, collects both samples as 計算 does, and writes the report
// through the same core run, so its bytes are the window's. "-" as the
// report's name is standard output, streamed.
//
// A failure ends the run where it happens, as in the window: a report file
// is then left as it was (a new name gets no file), while standard output
// may already hold the first lines of the report (a pipe takes nothing back).
//   data file "Ｘ変数" "3" "1" "2" "3" "Ｙ変数" "3" "2" "4" "6" → true, the example report
//   row 3 of X holding abc → false, "Error ===>  Cells[1,3] = abc"
//   a missing data file    → false, "ファイルが見つかりません."
// A report file that is the data file under any name (a hard link too, or
// standard output appending to it) is refused before anything is read or
// written, so the data file stays as it was:
//   --report a.dat a.dat   → false, "計算結果をデータファイルに書くことはできません: a.dat"
class BatchReport
{
public:
    BatchReport(QString dataFile, QString reportFile, char decimalMark);

    // True when the report is complete and closed. The data stay loaded
    // until the object goes, so that a program that exits at once after a
    // complete report (std::_Exit) leaves them to the system to take back,
    // which it does faster than freeing 2 × 10^7 cells one by one.
    bool Run();
    // After a failed run, the CP932 text the window would show for it: the
    // invalid-value message as collection gives it, any other failure as the
    // default error box words it.
    const QByteArray &failureText() const { return failureText_; }

private:
    QString dataFile_;
    QString reportFile_;
    char decimalMark_;
    QByteArray failureText_;
    SampleData loaded_;
    SampleValues valuesX_;
    SampleValues valuesY_;
};
