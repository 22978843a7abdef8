#include "app/results/LiveResults.h"

#include "textio/ErrorBoxText.h"

#include <QMetaObject>

namespace {

// Each row put in or taken out moves the values below it on the worker;
// past this many the side is read afresh.
constexpr size_t MovesPerUpdate = 8;

size_t indexOf(SampleDocument::Side side)
{
    return side == SampleDocument::Side::X ? 0 : 1;
}

} // namespace

LiveResults::LiveResults(SampleDocument &document, QObject *parent)
    : QObject(parent), document_(document)
{
    timer_.setSingleShot(true);
    timer_.setInterval(GatherMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &LiveResults::start);
    connect(&document_, &SampleDocument::changed, this, &LiveResults::schedule);
}

LiveResults::~LiveResults()
{
    // An update no worker has begun is not made at all.
    if (abandoned_)
        *abandoned_ = true;
    if (stopAlternatives_)
        *stopAlternatives_ = true;
    running_.reset();
    alternatives_.reset();
}

void LiveResults::SetFollowing(bool following)
{
    if (following == following_)
        return;
    following_ = following;
    if (following_) {
        schedule();
        if (IsCurrent())
            startAlternatives();
        return;
    }
    timer_.stop();
    // Closed, the results cost nothing: the second step is given up, and
    // drawn again when followed again.
    if (alternatives_)
        *stopAlternatives_ = true;
}

void LiveResults::UpdateNow()
{
    if (running_)
        return;
    timer_.stop();
    try {
        const Revisions revisions = revisionsNow();
        ResultsRun run = nextRun();
        take(compute(run), revisions);
    } catch (const std::exception &failure) {
        failed(failure);
    }
}

bool LiveResults::IsCurrent() const
{
    return state_ && shownAt_ == revisionsNow();
}

bool LiveResults::AlternativesPending() const
{
    return state_ && !state_->invalid && state_->failure.isEmpty() && !state_->paired &&
           !state_->withAlternatives;
}

LiveResults::Revisions LiveResults::revisionsNow() const
{
    return {document_.revision(SampleDocument::Side::X),
            document_.revision(SampleDocument::Side::Y), document_.namesRevision(),
            analysisRevision_};
}

void LiveResults::schedule()
{
    // A change during an update is seen as it ends.
    if (!following_ || running_ || IsCurrent())
        return;
    // Not restarted by each change: steady typing still shows its figures.
    if (!timer_.isActive())
        timer_.start();
}

ResultsRun::Side LiveResults::sideToRun(SampleDocument::Side side)
{
    const size_t index = indexOf(side);
    ResultsRun::Side run;
    run.name = document_.name(side);
    run.newEntryRow = document_.NewEntryRow(side);
    const std::shared_ptr<const CollectedSample> collected = collected_[index];
    if (collected && collectedAt_[index] == document_.revision(side)) {
        run.collected = collected;
        run.figures = figures_[index];
        return run;
    }
    // Texts typed over some rows, rows put in or taken out: the texts of
    // the rows that may differ alone are read, and the sheet is not copied.
    const SampleSheet &sheet = document_.sheet(side);
    if (collected && collected->notNumbers && sheet.FixedRows() == 1 &&
        collected->values.size() == static_cast<size_t>(collected->rows) + 1) {
        std::optional<RowEdits> edits = document_.ChangesSince(side, *collectedAt_[index]);
        std::vector<int> rows = edits ? edits->rows() : std::vector<int>{};
        if (edits && edits->shifts().size() <= MovesPerUpdate &&
            edits->RowCountAfter(collected->rows + 1) == sheet.RowCount() &&
            (rows.empty() || (rows.front() >= 1 && rows.back() < sheet.RowCount()))) {
            CollectedSample::Changes changes;
            changes.shifts = edits->shifts();
            changes.texts.rows = std::move(rows);
            changes.texts.texts.reserve(changes.texts.rows.size());
            for (const int row : changes.texts.rows)
                changes.texts.texts.push_back(sheet.Value(row).toByteArray());
            changes.newEntryRow = run.newEntryRow;
            // Given up here, so that the update may change it where it lies.
            run.collected = std::move(collected_[index]);
            collectedAt_[index].reset();
            figures_[index].reset();
            run.changes = std::move(changes);
            return run;
        }
    }
    // A copy the main window may go on changing under.
    run.sheet = std::make_shared<const SampleSheet>(sheet);
    return run;
}

ResultsRun LiveResults::nextRun()
{
    return ResultsRun(sideToRun(SampleDocument::Side::X), sideToRun(SampleDocument::Side::Y),
                      document_.decimalMark(), paired_, confidence_);
}

void LiveResults::SetPaired(bool paired)
{
    if (paired == paired_)
        return;
    paired_ = paired;
    ++analysisRevision_;
    schedule();
}

void LiveResults::SetConfidence(long double confidence)
{
    if (confidence == confidence_)
        return;
    confidence_ = confidence;
    ++analysisRevision_;
    schedule();
}

void LiveResults::start()
{
    if (!following_ || running_)
        return;
    // The figures being completed are of data that changed.
    if (stopAlternatives_)
        *stopAlternatives_ = true;
    try {
        runningAt_ = revisionsNow();
        outcome_ = std::make_shared<ResultsRun::Outcome>();
        abandoned_ = std::make_shared<std::atomic<bool>>(false);
        // Its end reaches this object as an event; one posted while this
        // object goes is dropped with it.
        running_.emplace(
            [this, run = nextRun(), outcome = outcome_, abandoned = abandoned_]() mutable {
                if (*abandoned)
                    return;
                *outcome = compute(run);
                QMetaObject::invokeMethod(this, &LiveResults::finished, Qt::QueuedConnection);
            });
    } catch (const std::exception &failure) {
        running_.reset();
        failed(failure);
    }
}

void LiveResults::failed(const std::exception &failure)
{
    // No room for the copies: shown instead of figures, tried again at the
    // next change.
    auto state = std::make_shared<ResultsState>();
    state->failure = ErrorBoxText(failure);
    state_ = std::move(state);
    shownAt_ = revisionsNow();
    emit updated();
}

void LiveResults::finished()
{
    running_.reset();
    const std::shared_ptr<ResultsRun::Outcome> outcome = std::move(outcome_);
    take(*outcome, runningAt_);
}

void LiveResults::take(const ResultsRun::Outcome &outcome, const Revisions &revisions)
{
    // A side the update collected is kept with the revision it was copied
    // at; one it did not collect keeps the collection it had, which is
    // reused only while its revision is the document's.
    if (outcome.x) {
        collected_[0] = outcome.x;
        collectedAt_[0] = revisions[0];
        figures_[0] = outcome.figuresX;
    }
    if (outcome.y) {
        collected_[1] = outcome.y;
        collectedAt_[1] = revisions[1];
        figures_[1] = outcome.figuresY;
    }
    state_ = outcome.state;
    shownAt_ = revisions;
    emit updated();
    startAlternatives();
    schedule();
}

void LiveResults::startAlternatives()
{
    if (!following_ || !AlternativesPending() || !collected_[0] || !collected_[1])
        return;
    if (alternatives_) {
        *stopAlternatives_ = true;
        alternativesWanted_ = true;
        return;
    }
    try {
        alternativesOf_ = state_;
        alternativesOutcome_ = std::make_shared<std::shared_ptr<const ResultsState>>();
        stopAlternatives_ = std::make_shared<std::atomic<bool>>(false);
        alternatives_.emplace([this, base = state_, x = collected_[0], y = collected_[1],
                               outcome = alternativesOutcome_, stop = stopAlternatives_]() mutable {
            try {
                if (!*stop)
                    *outcome =
                        ResultsRun::WithAlternatives(*base, std::move(x), std::move(y), stop.get());
            } catch (const std::exception &) {
                // Out of memory: the first step's figures stay, without these.
            }
            QMetaObject::invokeMethod(this, &LiveResults::alternativesFinished,
                                      Qt::QueuedConnection);
        });
    } catch (const std::exception &) {
        alternatives_.reset();
    }
}

void LiveResults::alternativesFinished()
{
    alternatives_.reset();
    const bool stopped = *stopAlternatives_;
    if (!stopped && *alternativesOutcome_ && state_ == alternativesOf_) {
        state_ = *alternativesOutcome_;
        emit updated();
    }
    alternativesOf_.reset();
    alternativesOutcome_.reset();
    // Stopped for an update still running: its end starts them again.
    if (alternativesWanted_ || (stopped && !running_)) {
        alternativesWanted_ = false;
        startAlternatives();
    }
}
