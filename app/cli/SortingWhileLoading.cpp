#include "app/cli/SortingWhileLoading.h"

void SortingWhileLoading::end(int sample, const SampleValues &values, bool valid)
{
    if (sample != 0 || !valid)
        return;
    // The values stay in their place for the rest of the load and after it.
    summarizing_.emplace([this, &values] {
        summaryX_ = SummarizeSorting(values, static_cast<int32_t>(values.size()) - 1, confidence_);
    });
}

std::optional<SortedSummary> SortingWhileLoading::takeSummaryX()
{
    if (!summarizing_)
        return std::nullopt;
    summarizing_->wait();
    summarizing_.reset();
    return std::move(summaryX_);
}
