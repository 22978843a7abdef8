#include "app/cli/BatchReport.h"

#include "analysis/CalculationRun.h"
#include "analysis/ReportOnDataFile.h"
#include "app/cli/CollectedDataFile.h"
#include "textio/ErrorBoxText.h"
#include "textio/FileIdentity.h"
#include "textio/LineFile.h"

#include <unistd.h>

BatchReport::BatchReport(QString dataFile, QString reportFile, char decimalMark)
    : dataFile_(std::move(dataFile)), reportFile_(std::move(reportFile)), decimalMark_(decimalMark)
{
}

bool BatchReport::Run()
{
    failureText_.clear();
    const bool toStandardOutput = reportFile_ == QStringLiteral("-");
    // Standard output too may be the data file (ttest --report a - >> a).
    const FileIdentity target = toStandardOutput ? FileIdentity::OfDescriptor(STDOUT_FILENO)
                                                 : FileIdentity::OfName(reportFile_);
    if (target.SameFileAs(FileIdentity::OfName(dataFile_))) {
        failureText_ = ReportOnDataFileText(reportFile_);
        return false;
    }
    CollectedDataFile collected;
    if (std::optional<QByteArray> failure = LoadAndCollect(dataFile_, decimalMark_, collected)) {
        failureText_ = std::move(*failure);
        return false;
    }
    try {
        LineFile report;
        if (toStandardOutput)
            AssignOutputDescriptor(report, STDOUT_FILENO);
        else
            AssignLineFile(report, reportFile_);
        WriteReportFile(report, collected.data, collected.valuesX, collected.valuesY, decimalMark_);
        return true;
    } catch (const std::exception &failure) {
        failureText_ = ErrorBoxText(failure);
        return false;
    }
}
