#pragma once

#include "analysis/DataFileSamples.h"
#include "threads/BackgroundWork.h"

#include <optional>
#include <vector>

// What a batch form's load hands on, used to sort X's values on a worker
// while Y is still being read (the load leaves processors idle), so that
// the rank test after the load has one sort less to wait for. Nothing is
// sorted when X holds an invalid value or the samples come whole (a text
// file of columns).
//   data file X {3, 1, 2}, Y {…} → takeSortedX() {1, 2, 3}
//   X row 2 invalid              → takeSortedX() empty (nullopt)
class SortingWhileLoading final : public SampleLinesSink
{
public:
    void begin(int, QByteArrayView) override {}
    void rows(int, int32_t, LineBatch, const SampleValues &) override {}
    void inOrder(int, int32_t, int32_t) override {}
    void end(int sample, const SampleValues &values, bool valid) override;

    // X's values as SortedValues gives them, once sorted (rethrowing what
    // the sort threw), or nullopt when they were not sorted here.
    std::optional<std::vector<long double>> takeSortedX();

private:
    std::optional<std::vector<long double>> sortedX_;
    std::optional<BackgroundWork> sorting_; // writes sortedX_: goes first
};
