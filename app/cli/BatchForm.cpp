/*
 * Runs the steps common to the batch forms and turns each failure into a line kept in
 * failureLine_. A form calls refuseOutput first, which also clears an earlier line, then load, and
 * hands failedWork whatever its own writing threw. The bool tells the form whether to go on.
 */
#include "app/cli/BatchForm.h"

#include "analysis/ReportOnDataFile.h"
#include "app/cli/BatchFailureLine.h"
#include "sheets/TwoColumnText.h"
#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"
#include "textio/FileIdentity.h"
#include "textio/LineFile.h"
#include "textio/SystemErrors.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

BatchForm::BatchForm(QString dataFile, QString output, char decimalMark)
    : dataFile_(std::move(dataFile)), output_(std::move(output)), decimalMark_(decimalMark)
{
}

// The result is false in every case, so a caller can set the line and stop in one return
// statement.
bool BatchForm::fail(const QString &file, const QString &text)
{
    failureLine_ = BatchFailureLine(file, text);
    return false;
}

bool BatchForm::refuseOutput()
{
    failureLine_.clear();
    // Standard output has no name to compare, so it is identified by its open descriptor; that is
    // how a redirection into the data file is noticed.
    const FileIdentity target = toStandardOutput() ? FileIdentity::OfDescriptor(STDOUT_FILENO)
                                                   : FileIdentity::OfName(output_);
    if (target.SameFileAs(FileIdentity::OfName(dataFile_)))
        return fail(output_, FromCp932(ReportOnDataFileText(output_)));
    // The output's own open refuses one that takes the name meanwhile.
    struct stat status;
    // A name that stat cannot find passes, since the report may be a new file. Standard output is
    // exempt because it may well be a pipe or a terminal.
    if (!toStandardOutput() && stat(QFile::encodeName(output_).constData(), &status) == 0 &&
        !S_ISREG(status.st_mode))
        return fail(output_, FromCp932(ErrorBoxText(EInOutError(EInOutError::NotARegularFile))));
    return true;
}

bool BatchForm::readsTextFile() const
{
    return TwoColumnText::IsTextFileName(dataFile_);
}

bool BatchForm::load(DataFileSamples &samples, SampleLinesSink *sink)
{
    try {
        if (readsTextFile()) {
            if (const std::optional<QString> unchosen =
                    LoadTextFileSamples(dataFile_, decimalMark_, columns_, samples))
                return fail(dataFile_, *unchosen);
        } else {
            LineFile data;
            AssignLineFile(data, dataFile_);
            LoadDataFileSamples(data, decimalMark_, samples, sink);
        }
    } catch (const std::exception &failure) {
        return fail(dataFile_, ErrorBoxUnicodeText(failure));
    }
    // An invalid value is not thrown but left in samples, so a load that ended without an
    // exception still has to be checked here.
    if (samples.invalid)
        return fail(dataFile_, FromCp932(*samples.invalid));
    return true;
}

// failure must hold an exception, as rethrowing a null pointer is undefined. One not derived from
// std::exception passes both handlers and leaves this method.
bool BatchForm::failedWork(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(std::move(failure));
    } catch (const EInOutError &error) {
        return fail(output_, ErrorBoxUnicodeText(error));
    } catch (const std::exception &error) {
        return fail(dataFile_, ErrorBoxUnicodeText(error));
    }
}
