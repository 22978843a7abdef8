/*
 * Writes the results report of one data file to a file or to standard output. Run has the output
 * checked, then takes one of two paths. For a file, the report is opened before the load and
 * writer_ receives the data lines as they are read; for standard output, the samples are loaded
 * whole and written afterwards. On both paths form_ keeps the failure line.
 */
#include "app/cli/BatchReport.h"

#include "analysis/LoadingReport.h"
#include "analysis/ResultsReport.h"
#include "app/cli/BatchFailureLine.h"
#include "datafile/OldContentsNotice.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"

#include <unistd.h>

// Members are initialised in the order they are declared, so reportFile_ takes its copy before
// form_ moves the parameter away. Declaring form_ first would leave reportFile_ copying a
// moved-from string.
BatchReport::BatchReport(QString dataFile, QString reportFile, char decimalMark)
    : reportFile_(reportFile), form_(std::move(dataFile), std::move(reportFile), decimalMark)
{
}

bool BatchReport::Run()
{
    if (!form_.refuseOutput())
        return false;
    return form_.toStandardOutput() ? toStandardOutput() : toFile();
}

bool BatchReport::toFile()
{
    if (writeFile())
        return true;
    // Abandoned: a temporary file goes, a file rewritten in place gets its
    // old contents back.
    writer_.reset();
    // Goes after writer_, which writes into *report_ and must not outlive it.
    report_.reset();
    return false;
}

bool BatchReport::writeFile()
{
    if (const std::optional<QByteArray> notice = OldContentsNotice(reportFile_))
        noticeLine_ = BatchFailureLine(reportFile_, FromCp932(*notice));
    LineFile &report = report_.emplace();
    AssignLineFile(report, reportFile_, FileKinds::RegularFilesOnly);
    // Opened first so that the data lines go out as they are read; a failed
    // open is told only after the load, which comes first in the window.
    std::exception_ptr openFailure;
    try {
        OpenForWriting(report);
    } catch (...) {
        openFailure = std::current_exception();
    }
    std::optional<LoadingReport> &writer = writer_;
    // Without a writer, load gets a null sink and the report is written from the samples
    // afterwards.
    if (!openFailure && !form_.readsTextFile())
        writer.emplace(report, form_.decimalMark());
    // A load failure wins over a failed open: with the data file and the report's folder both
    // missing, the line names the data file.
    if (!form_.load(samples_, writer ? &*writer : nullptr))
        return false;
    if (openFailure)
        return form_.failedWork(openFailure);
    try {
        // The writer has already taken the data lines during the load and only has to finish;
        // otherwise the whole report is made here.
        if (writer)
            writer->finish(samples_);
        else
            WriteResultsReport(report, samples_.nameX, samples_.valuesX, samples_.nameY,
                               samples_.valuesY, form_.decimalMark());
        // Closed inside the try, so that an exception from closing also makes the run a failed
        // one.
        CloseLineFile(report);
        return true;
    } catch (...) {
        return form_.failedWork(std::current_exception());
    }
}

bool BatchReport::toStandardOutput()
{
    if (!form_.load(samples_))
        return false;
    try {
        LineFile report;
        AssignOutputDescriptor(report, STDOUT_FILENO);
        OpenForWriting(report);
        WriteResultsReport(report, samples_.nameX, samples_.valuesX, samples_.nameY,
                           samples_.valuesY, form_.decimalMark());
        CloseLineFile(report);
        return true;
    } catch (...) {
        // An EInOutError here is told under the output's name as given, so the line begins "ttest:
        // -: ".
        return form_.failedWork(std::current_exception());
    }
}
