#include "app/cli/BatchReport.h"

#include "analysis/CalculationRun.h"
#include "analysis/ReportOnDataFile.h"
#include "app/cli/BatchFailureLine.h"
#include "app/cli/CollectedDataFile.h"
#include "datafile/OldContentsNotice.h"
#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"
#include "textio/FileIdentity.h"
#include "textio/LineFile.h"
#include "textio/SystemErrors.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

BatchReport::BatchReport(QString dataFile, QString reportFile, char decimalMark)
    : dataFile_(std::move(dataFile)), reportFile_(std::move(reportFile)), decimalMark_(decimalMark)
{
}

bool BatchReport::fail(const QString &file, const QString &text)
{
    failureLine_ = BatchFailureLine(file, text);
    return false;
}

bool BatchReport::Run()
{
    failureLine_.clear();
    noticeLine_.clear();
    const bool toStandardOutput = reportFile_ == QStringLiteral("-");
    // Standard output too may be the data file (ttest --report a - >> a).
    const FileIdentity target = toStandardOutput ? FileIdentity::OfDescriptor(STDOUT_FILENO)
                                                 : FileIdentity::OfName(reportFile_);
    if (target.SameFileAs(FileIdentity::OfName(dataFile_)))
        return fail(reportFile_, FromCp932(ReportOnDataFileText(reportFile_)));
    // A device or a pipe is refused before the data is read, not after; the
    // report's own open refuses one that takes the name meanwhile.
    struct stat status;
    if (!toStandardOutput && stat(QFile::encodeName(reportFile_).constData(), &status) == 0 &&
        !S_ISREG(status.st_mode))
        return fail(reportFile_,
                    FromCp932(ErrorBoxText(EInOutError(EInOutError::NotARegularFile))));
    if (std::optional<QString> failure = LoadAndCollect(dataFile_, decimalMark_, collected_))
        return fail(dataFile_, *failure);
    if (!toStandardOutput)
        if (const std::optional<QByteArray> notice = OldContentsNotice(reportFile_))
            noticeLine_ = BatchFailureLine(reportFile_, FromCp932(*notice));
    try {
        LineFile report;
        if (toStandardOutput)
            AssignOutputDescriptor(report, STDOUT_FILENO);
        else
            AssignLineFile(report, reportFile_, FileKinds::RegularFilesOnly);
        WriteReportFile(report, collected_.data, collected_.valuesX, collected_.valuesY,
                        decimalMark_);
        return true;
    } catch (const EInOutError &failure) {
        // Only the report file is open once the data is collected.
        return fail(reportFile_, ErrorBoxUnicodeText(failure));
    } catch (const std::exception &failure) {
        // The statistics fail on the data, wherever the report has got to.
        return fail(dataFile_, ErrorBoxUnicodeText(failure));
    }
}
