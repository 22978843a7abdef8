/*
 * Runs one summary from loading to finished bytes, leaving the caller only the writing. Run loads
 * the samples through the batch form, turns them into paired or independent estimates, and renders
 * these as JSON, an APA line or plain text. JSON is stored as it is made, while the other two pass
 * through the terminal codeset. A false result leaves the output empty and the reason with the
 * form, so output is read after success and failureLine after failure.
 */
#include "app/cli/BatchSummary.h"

#include "app/cli/ApaSentence.h"
#include "app/cli/SortingWhileLoading.h"
#include "app/cli/SummaryJson.h"
#include "app/cli/SummaryText.h"
#include "app/cli/TerminalText.h"
#include "estimation/Estimate.h"
#include "estimation/PairedEstimates.h"

#include <exception>

BatchSummary::BatchSummary(QString dataFile, char decimalMark, long double confidence,
                           SummaryFormat format, QByteArray terminalCodeset, bool paired,
                           ResampleSettings resampling)
    : form_(std::move(dataFile), QStringLiteral("-"), decimalMark), confidence_(confidence),
      resampling_(resampling), format_(format), terminalCodeset_(std::move(terminalCodeset)),
      paired_(paired)
{
}

bool BatchSummary::Run()
{
    // Clearing first means a second Run that fails cannot leave the bytes of an earlier success
    // behind.
    output_.clear();
    DataFileSamples samples;
    SortingWhileLoading sorting(confidence_);
    // The order matters: a refused output ends the run before the file is loaded. A paired run
    // passes no sorter, since only the independent branch takes the summary of X from it.
    if (!form_.refuseOutput() || !form_.load(samples, paired_ ? nullptr : &sorting))
        return false;
    // Only the memory or the threads can fail the estimates.
    try {
        // Element 0 of the value lists is a placeholder and the samples start at index 1, so {_,
        // 1, 2} has size 3 and n = 2.
        const auto nx = static_cast<int32_t>(samples.valuesX.size() - 1);
        const auto ny = static_cast<int32_t>(samples.valuesY.size() - 1);
        if (paired_) {
            const PairedValues pairs = PairRows(samples.valuesX, nx, samples.valuesY, ny);
            const Estimates kept = Estimate(pairs.x, pairs.n, pairs.y, pairs.n, confidence_);
            const PairedEstimates estimates = EstimatePaired(pairs, confidence_);
            if (format_ == SummaryFormat::Json)
                output_ = PairedSummaryJson(kept, estimates, samples.nameX, samples.nameY);
            else if (format_ == SummaryFormat::Apa)
                output_ = Utf8ToTerminalText((ApaSentence::Paired(estimates, {}) + u'\n').toUtf8(),
                                             terminalCodeset_);
            else
                output_ = Utf8ToTerminalText(PairedSummaryText(kept, estimates, samples.nameX,
                                                               samples.nameY, form_.decimalMark()),
                                             terminalCodeset_);
            return true;
        }
        const Estimates estimates =
            EstimateWithAlternatives(samples.valuesX, nx, samples.valuesY, ny, confidence_,
                                     BatchResampling(resampling_, nx, ny), sorting.takeSummaryX());
        const QByteArray &nameX = samples.nameX;
        const QByteArray &nameY = samples.nameY;
        if (format_ == SummaryFormat::Json)
            output_ = SummaryJson(estimates, nameX, nameY);
        else if (format_ == SummaryFormat::Apa)
            output_ = Utf8ToTerminalText((ApaSentence::Independent(estimates, {}) + u'\n').toUtf8(),
                                         terminalCodeset_);
        else
            output_ = Utf8ToTerminalText(SummaryText(estimates, nameX, nameY, form_.decimalMark()),
                                         terminalCodeset_);
        return true;
    } catch (...) {
        return form_.failedWork(std::current_exception());
    }
}
