#pragma once

#include "app/results/ResultsRun.h"
#include "app/results/ResultsSource.h"
#include "app/results/ResultsState.h"
#include "threads/BackgroundWork.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

// The results of the main window's data, kept up to date while followed:
// every change of a sheet (typing, a paste, the row buttons, 読出, undo and
// redo, all of which reach the sheets' models) or of a name starts an update
// a moment later, so that a burst of changes makes one. The update runs on one
// of the program's workers from copies of the sheets that changed, so the main window
// does not wait for the collection and the estimates; a change during an
// update makes one more as soon as it ends.
//   typing "1", "2" into X → updated(), state() with X {1, 2}, shortly after
class LiveResults : public QObject
{
    Q_OBJECT

public:
    // The pause that gathers a burst of changes into one update.
    static constexpr int GatherMilliseconds = 30;

    explicit LiveResults(ResultsSource source, QObject *parent = nullptr);
    // Waits for an update still running.
    ~LiveResults() override;

    // Following starts with an update; while not followed, changes cost
    // nothing but a flag.
    void SetFollowing(bool following);
    // The update made at once, on this thread, unless one is running: for a
    // window opening on small samples, which shows its figures from the
    // start.
    void UpdateNow();
    // The decimal mark may have changed: the sheets are read again if so.
    void CheckDecimalMark();
    // The latest results; null before the first update.
    const std::shared_ptr<const ResultsState> &state() const { return state_; }
    // True from a change until its update is shown.
    bool IsUpdating() const { return timer_.isActive() || running_.has_value(); }
    const ResultsSource &source() const { return source_; }

signals:
    void updated();

private:
    static constexpr int X = 0;
    static constexpr int Y = 1;

    void changed(int side);
    void schedule();
    void start();
    void finished();
    ResultsRun nextRun();
    ResultsRun::Side sideToRun(int side);
    void take(const ResultsRun::Outcome &outcome);
    void failed(const std::exception &failure);

    ResultsSource source_;
    bool following_ = false;
    std::array<bool, 2> dirty_{true, true};
    std::array<std::shared_ptr<const CollectedSample>, 2> collected_;
    char collectedMark_ = 0; // the decimal mark of collected_
    bool again_ = false;     // a change came while an update ran
    std::shared_ptr<const ResultsState> state_;
    QTimer timer_;
    // The update on a worker, with its outcome and whether it is still wanted.
    std::optional<BackgroundWork> running_;
    std::shared_ptr<ResultsRun::Outcome> outcome_;
    std::shared_ptr<std::atomic<bool>> abandoned_;
};
