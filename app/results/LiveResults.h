#pragma once

#include "app/document/SampleDocument.h"
#include "app/results/ResultsRun.h"
#include "app/results/ResultsState.h"
#include "threads/BackgroundWork.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

// The results of a document's data, kept up to date while followed: every
// change the document announces starts an update a moment later, so that a
// burst of changes makes one. The update runs on one of the program's
// workers from copies of the sheets it has to collect, so the main window
// does not wait for the collection and the estimates; a change during an
// update makes one more as soon as it ends. A side is collected afresh
// whenever it changed since its last collection, or was not collected (an
// update that stopped at X, or failed); only a side collected at the
// document's present revision is reused. A side whose rows were only
// typed over, put in, taken out or pasted over since its last collection
// (typing, 追加, 削除, a paste, the new-entry row, their undoing) is not
// copied: the texts of the rows that changed, and the rows that came and
// went, go to the update, which brings that collection up to date with
// them.
//   typing "1", "2" into X → updated(), state() with X {1, 2}, shortly after
//   X {5, abc}, Y {10, 20} → invalid X row 2; X row 2 "1" → Y {10, 20}, t −2.228
class LiveResults : public QObject
{
    Q_OBJECT

public:
    // The pause that gathers a burst of changes into one update. The
    // changes of one action (a paste, an undo, Return) come in one turn of
    // the event loop, and those made while an update runs wait for its end
    // anyway, so a short one costs typing nothing.
    static constexpr int GatherMilliseconds = 10;

    explicit LiveResults(SampleDocument &document, QObject *parent = nullptr);
    // Waits for an update still running.
    ~LiveResults() override;

    // Following starts with an update; while not followed, changes cost
    // nothing.
    void SetFollowing(bool following);
    // The update made at once, on this thread, unless one is running: for a
    // window opening on small samples, which shows its figures from the
    // start.
    void UpdateNow();
    // The latest results; null before the first update.
    const std::shared_ptr<const ResultsState> &state() const { return state_; }
    // True from a change until its update is shown.
    bool IsUpdating() const { return timer_.isActive() || running_.has_value(); }
    // True when the latest results are those of the document as it is, in
    // the analysis asked for.
    bool IsCurrent() const;
    // True while the latest results wait for their second step: the
    // rank-sum test, the resampling and the Bayes factor, which come on a
    // worker after the rest (seconds for 10^5 values per sample) and are
    // given up when the data change first.
    bool AlternativesPending() const;
    // True while a worker computes for these results: an update, or the
    // second step.
    bool IsWorking() const { return running_.has_value() || alternatives_.has_value(); }
    // Paired samples (row i of X with row i of Y) or two samples apart; a
    // change is an update a moment later.
    void SetPaired(bool paired);
    bool paired() const { return paired_; }
    // The level of the intervals, 0 < C < 1 (0.95 at first); a change is
    // an update a moment later.
    void SetConfidence(long double confidence);
    long double confidence() const { return confidence_; }
    const SampleDocument &document() const { return document_; }

signals:
    void updated();

protected:
    // One update, on a worker; never throws. Tests replace it to fail.
    virtual ResultsRun::Outcome compute(ResultsRun &run) const { return run(); }

private:
    // X's values, Y's, the names, and the analysis asked for (paired, the
    // confidence), each a count of its changes.
    using Revisions = std::array<uint64_t, 4>;

    void schedule();
    void start();
    void finished();
    ResultsRun nextRun();
    ResultsRun::Side sideToRun(SampleDocument::Side side);
    void take(const ResultsRun::Outcome &outcome, const Revisions &revisions);
    void failed(const std::exception &failure);
    Revisions revisionsNow() const;
    void startAlternatives();
    void alternativesFinished();

    SampleDocument &document_;
    bool following_ = false;
    bool paired_ = false;
    long double confidence_ = 0.95L;
    uint64_t analysisRevision_ = 0;
    // Each side's last collection, the document's revision it was made at,
    // and what the estimates and the picture made of it alone.
    std::array<std::shared_ptr<const CollectedSample>, 2> collected_;
    std::array<std::optional<uint64_t>, 2> collectedAt_;
    std::array<std::shared_ptr<const ResultsRun::SampleFigures>, 2> figures_;
    // The revisions the latest state shows, and those of the running update.
    std::optional<Revisions> shownAt_;
    Revisions runningAt_{0, 0, 0, 0};
    std::shared_ptr<const ResultsState> state_;
    QTimer timer_;
    // The update on a worker, with its outcome and whether it is still wanted.
    std::optional<BackgroundWork> running_;
    std::shared_ptr<ResultsRun::Outcome> outcome_;
    std::shared_ptr<std::atomic<bool>> abandoned_;
    // The second step on a worker, the state it completes, its outcome, and
    // whether it is to stop; wanted: a newer state waits for it to end.
    std::optional<BackgroundWork> alternatives_;
    std::shared_ptr<const ResultsState> alternativesOf_;
    std::shared_ptr<std::shared_ptr<const ResultsState>> alternativesOutcome_;
    std::shared_ptr<std::atomic<bool>> stopAlternatives_;
    bool alternativesWanted_ = false;
};
