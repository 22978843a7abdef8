#include "app/cli/SortingWhileLoading.h"

#include "estimation/SortedValues.h"

void SortingWhileLoading::end(int sample, const SampleValues &values, bool valid)
{
    if (sample != 0 || !valid)
        return;
    // The values stay in their place for the rest of the load and after it.
    sorting_.emplace([this, &values] {
        sortedX_ = SortedValues(values, static_cast<int32_t>(values.size()) - 1);
    });
}

std::optional<std::vector<long double>> SortingWhileLoading::takeSortedX()
{
    if (!sorting_)
        return std::nullopt;
    sorting_->wait();
    sorting_.reset();
    return std::move(sortedX_);
}
