#pragma once

#include "analysis/DataFileSamples.h"
#include "estimation/Estimate.h"
#include "threads/BackgroundWork.h"

#include <optional>

// What a batch form's load hands on, used to sort and summarize X's values
// (SummarizeSorting) on the workers while Y is still being read (the load
// leaves processors idle), so that the estimates after the load have only
// Y's part and the rank test to wait for. Nothing is taken when X holds an
// invalid value or the samples come whole (a text file of columns).
//   data file X {3, 1, 2}, Y {…} → takeSummaryX() sorted {1, 2, 3}, median 2
//   X row 2 invalid              → takeSummaryX() empty (nullopt)
class SortingWhileLoading final : public SampleLinesSink
{
public:
    explicit SortingWhileLoading(long double confidence) : confidence_(confidence) {}

    void begin(int, QByteArrayView) override {}
    void rows(int, int32_t, LineBatch, const SampleValues &) override {}
    void inOrder(int, int32_t, int32_t) override {}
    void end(int sample, const SampleValues &values, bool valid) override;

    // X's summary and sort as SummarizeSorting gives them, once taken
    // (rethrowing what that threw), or nullopt when not taken here.
    std::optional<SortedSummary> takeSummaryX();

private:
    long double confidence_;
    std::optional<SortedSummary> summaryX_;
    std::optional<BackgroundWork> summarizing_; // writes summaryX_: goes first
};
