#pragma once

#include "app/picture/PictureData.h"
#include "app/results/CollectedSample.h"
#include "app/results/ResultsState.h"
#include "estimation/Estimate.h"

#include <QByteArray>

#include <atomic>
#include <memory>
#include <optional>

class SampleSheet;

// One update of the results: the sheets that changed since the last one,
// each a copy of its own, are collected, or, where some of its rows took
// new texts, came or went, its last collection is updated with those; a sheet that
// did not change brings its last collection, with what the estimates and
// the picture made of it alone. Then come the estimates and the picture's
// data. It holds nothing of the window, so it may run on any thread.
//   X "1" "2" "3", Y "2" "4" "6"   → estimates, t ≈ −1.549
//   X "1" "abc"                    → invalid X row 2 (Y is not collected)
//   paired, X "1" "2" "3", Y "2" "4" → the pairs (1, 2), (2, 4), one row left out
class ResultsRun
{
public:
    // What the estimates and the picture make of one sample alone.
    struct SampleFigures
    {
        long double confidence = 0.95L;
        SampleSummary summary;
        PictureSample picture;
    };

    struct Side
    {
        std::shared_ptr<const SampleSheet> sheet;         // to collect, or
        std::shared_ptr<const CollectedSample> collected; // as collected before,
        std::optional<CollectedSample::Changes> changes;  // with what became of it since
        std::shared_ptr<const SampleFigures> figures;     // of collected, where made
        std::optional<int> newEntryRow;
        QByteArray name;
    };

    struct Outcome
    {
        std::shared_ptr<const ResultsState> state;
        std::shared_ptr<const CollectedSample> x, y;             // null where not collected
        std::shared_ptr<const SampleFigures> figuresX, figuresY; // null where not made
    };

    // paired: row i of X with row i of Y, once both are collected as 計算
    // collects them. confidence: of the intervals, 0 < C < 1.
    ResultsRun(Side x, Side y, char decimalMark, bool paired = false,
               long double confidence = 0.95L);

    // Never throws: a failure is the state's. Once only: a collection it
    // updates may be changed where it lies.
    Outcome operator()();

    // The state of figures (no invalid value, no failure) with the
    // alternatives to the t test added, from the samples it was made of;
    // the drawing stops once *stop is true, and what it gave is not to be
    // shown (null where it stopped before the drawing). The samples are
    // let go once copied, so that an update may change them where it holds
    // them alone. Throws what EstimateAlternatives throws (out of memory).
    static std::shared_ptr<const ResultsState>
    WithAlternatives(const ResultsState &state, std::shared_ptr<const CollectedSample> x,
                     std::shared_ptr<const CollectedSample> y, const std::atomic<bool> *stop);

private:
    Outcome run();

    Side x_;
    Side y_;
    char decimalMark_;
    bool paired_;
    long double confidence_;
};
