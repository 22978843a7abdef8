#include "app/cli/BatchSummary.h"

#include "app/cli/ApaSentence.h"
#include "app/cli/BatchFailureLine.h"
#include "app/cli/CollectedDataFile.h"
#include "app/cli/SummaryJson.h"
#include "app/cli/SummaryText.h"
#include "app/cli/TerminalText.h"
#include "estimation/Estimates.h"
#include "textio/ErrorBoxText.h"

#include <exception>
#include <optional>

BatchSummary::BatchSummary(QString dataFile, char decimalMark, long double confidence,
                           SummaryFormat format, QByteArray terminalCodeset)
    : dataFile_(std::move(dataFile)), decimalMark_(decimalMark), confidence_(confidence),
      format_(format), terminalCodeset_(std::move(terminalCodeset))
{
}

bool BatchSummary::fail(const QString &text)
{
    failureLine_ = BatchFailureLine(dataFile_, text);
    return false;
}

bool BatchSummary::Run()
{
    output_.clear();
    failureLine_.clear();
    CollectedDataFile collected;
    if (std::optional<QString> failure = LoadAndCollect(dataFile_, decimalMark_, collected))
        return fail(*failure);
    // Only the memory or the threads can fail the estimates.
    try {
        const auto nx = static_cast<int32_t>(collected.valuesX.size() - 1);
        const auto ny = static_cast<int32_t>(collected.valuesY.size() - 1);
        const Estimates estimates =
            Estimate(collected.valuesX, nx, collected.data.nameX, collected.valuesY, ny,
                     collected.data.nameY, confidence_);
        if (format_ == SummaryFormat::Json)
            output_ = SummaryJson(estimates);
        else if (format_ == SummaryFormat::Apa)
            output_ = Utf8ToTerminalText((ApaSentence::Independent(estimates, {}) + u'\n').toUtf8(),
                                         terminalCodeset_);
        else
            output_ = Utf8ToTerminalText(SummaryText(estimates, decimalMark_), terminalCodeset_);
        return true;
    } catch (const std::exception &failure) {
        return fail(ErrorBoxUnicodeText(failure));
    }
}
