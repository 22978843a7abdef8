#include "app/results/LiveResults.h"

#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"
#include "sheets/SampleData.h"
#include "textio/ErrorBoxText.h"

#include <QLineEdit>
#include <QMetaObject>

LiveResults::LiveResults(ResultsSource source, QObject *parent)
    : QObject(parent), source_(std::move(source))
{
    timer_.setSingleShot(true);
    timer_.setInterval(GatherMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &LiveResults::start);

    const std::pair<TStringGrid *, int> grids[] = {{&source_.gridX, X}, {&source_.gridY, Y}};
    for (const auto &[grid, side] : grids) {
        SheetTableModel *model = &grid->sheetModel();
        auto mark = [this, side = side] { changed(side); };
        connect(model, &QAbstractItemModel::dataChanged, this, mark);
        connect(model, &QAbstractItemModel::rowsInserted, this, mark);
        connect(model, &QAbstractItemModel::rowsRemoved, this, mark);
        connect(model, &QAbstractItemModel::modelReset, this, mark);
    }
    // The names' texts reach the data as they are edited, undone or loaded.
    for (QLineEdit *box : {&source_.nameBoxX, &source_.nameBoxY})
        connect(box, &QLineEdit::textChanged, this, &LiveResults::schedule);
}

LiveResults::~LiveResults()
{
    // An update no worker has begun is not made at all.
    if (abandoned_)
        *abandoned_ = true;
    running_.reset();
}

void LiveResults::SetFollowing(bool following)
{
    if (following == following_)
        return;
    following_ = following;
    if (following_)
        schedule();
    else
        timer_.stop();
}

void LiveResults::UpdateNow()
{
    if (running_)
        return;
    timer_.stop();
    try {
        take(nextRun()());
    } catch (const std::exception &failure) {
        failed(failure);
    }
}

void LiveResults::CheckDecimalMark()
{
    if (source_.decimalMark() != collectedMark_) {
        dirty_ = {true, true};
        schedule();
    }
}

void LiveResults::changed(int side)
{
    dirty_[static_cast<size_t>(side)] = true;
    schedule();
}

void LiveResults::schedule()
{
    if (!following_)
        return;
    if (running_) {
        again_ = true;
        return;
    }
    // Not restarted by each change: steady typing still shows its figures.
    if (!timer_.isActive())
        timer_.start();
}

ResultsRun::Side LiveResults::sideToRun(int side)
{
    const auto index = static_cast<size_t>(side);
    const TStringGrid &grid = side == X ? source_.gridX : source_.gridY;
    ResultsRun::Side run;
    run.name = side == X ? source_.data.nameX : source_.data.nameY;
    if (!dirty_[index] && collected_[index]) {
        run.collected = collected_[index];
        return run;
    }
    // A copy the main window may go on changing under.
    run.sheet = std::make_shared<const SampleSheet>(grid.sheet());
    run.newEntryRow = grid.NewEntryRow();
    dirty_[index] = false;
    return run;
}

ResultsRun LiveResults::nextRun()
{
    const char mark = source_.decimalMark();
    if (mark != collectedMark_)
        dirty_ = {true, true};
    collectedMark_ = mark;
    again_ = false;
    return ResultsRun(sideToRun(X), sideToRun(Y), mark);
}

void LiveResults::start()
{
    if (!following_ || running_)
        return;
    try {
        outcome_ = std::make_shared<ResultsRun::Outcome>();
        abandoned_ = std::make_shared<std::atomic<bool>>(false);
        // Its end reaches this object as an event; one posted while this
        // object goes is dropped with it.
        running_.emplace([this, run = nextRun(), outcome = outcome_, abandoned = abandoned_] {
            if (*abandoned)
                return;
            *outcome = run();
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
    dirty_ = {true, true};
    emit updated();
}

void LiveResults::finished()
{
    running_.reset();
    const std::shared_ptr<ResultsRun::Outcome> outcome = std::move(outcome_);
    take(*outcome);
}

void LiveResults::take(const ResultsRun::Outcome &outcome)
{
    // A sheet changed during the run keeps its mark and is collected again.
    if (outcome.x && !dirty_[X])
        collected_[X] = outcome.x;
    if (outcome.y && !dirty_[Y])
        collected_[Y] = outcome.y;
    state_ = outcome.state;
    emit updated();
    if (again_ || dirty_[X] || dirty_[Y])
        schedule();
}
