/*
 * Turns two sides into one Outcome, first collecting X and then Y, and ending early with a state
 * that names the invalid value if either has one. Paired samples are then estimated from their
 * common rows, while separate samples go through figures made of each alone. The collections and
 * figures go back in the Outcome beside the state, so that the caller can give them to a later
 * run. WithAlternatives is a later step on a finished state and uses no run object.
 */
#include "app/results/ResultsRun.h"

#include "app/picture/PairedPicture.h"
#include "estimation/PairedEstimates.h"
#include "sheets/SampleSheet.h"
#include "textio/ErrorBoxText.h"

ResultsRun::ResultsRun(Side x, Side y, char decimalMark, bool paired, long double confidence)
    : x_(std::move(x)), y_(std::move(y)), decimalMark_(decimalMark), paired_(paired),
      confidence_(confidence)
{
}

ResultsRun::Outcome ResultsRun::operator()()
{
    try {
        return run();
    } catch (const std::exception &failure) {
        // Out of memory, most likely: the window says so instead of figures.
        auto state = std::make_shared<ResultsState>();
        state->failure = ErrorBoxText(failure);
        // The collections and figures are null even where a side was already done, since run's own
        // outcome is lost with the exception.
        return Outcome{std::move(state), nullptr, nullptr, nullptr, nullptr};
    }
}

ResultsRun::Outcome ResultsRun::run()
{
    auto collect = [this](Side &side) {
        // A side with a collection and no changes is used as it is, one with changes is updated,
        // and one without a collection must bring a sheet, which is read in full.
        if (side.collected && !side.changes)
            return side.collected;
        // Moving gives up this run's reference, so the update can find itself the only owner. It
        // leaves side.collected null, which is why a run works only once.
        if (side.collected)
            return CollectedSample::Update(std::move(side.collected), *side.changes, decimalMark_);
        return std::shared_ptr<const CollectedSample>(std::make_shared<CollectedSample>(
            CollectedSample::Of(*side.sheet, side.newEntryRow, decimalMark_)));
    };
    // A sample that stayed brings what was made of it alone.
    auto figuresOf = [this](const Side &side,
                            const std::shared_ptr<const CollectedSample> &sample) {
        // The same values at another confidence need new figures, because the summary is computed
        // for that confidence.
        if (side.figures && !side.changes && sample == side.collected &&
            side.figures->confidence == confidence_)
            return side.figures;
        auto figures = std::make_shared<SampleFigures>();
        figures->confidence = confidence_;
        figures->summary = SummarizeSample(sample->values, sample->n, confidence_);
        figures->picture = MakePictureSample(figures->summary.estimates, sample->values);
        return std::shared_ptr<const SampleFigures>(std::move(figures));
    };
    Outcome outcome;
    auto state = std::make_shared<ResultsState>();
    state->decimalMark = decimalMark_;
    outcome.x = collect(x_);
    // As 計算: Y is not looked at while X holds a value that is not a number.
    if (outcome.x->invalidRow) {
        // Y's changes are still read into the collection the update was
        // given, which is not to be lost; what it holds is not told.
        if (y_.collected && y_.changes)
            outcome.y = collect(y_);
        // The first field tells the side: true for X, false for Y below.
        state->invalid = InvalidValue{true, *outcome.x->invalidRow, outcome.x->message};
        outcome.state = std::move(state);
        return outcome;
    }
    outcome.y = collect(y_);
    if (outcome.y->invalidRow) {
        state->invalid = InvalidValue{false, *outcome.y->invalidRow, outcome.y->message};
        outcome.state = std::move(state);
        return outcome;
    }
    state->nameX = x_.name;
    state->nameY = y_.name;
    if (paired_) {
        // Only complete pairs count, here and in the plain estimates: X 1 2 3 with Y 2 4 gives n =
        // 2 on both sides and a mean of X of 1.5, not 2. Which rows count depends on both sides,
        // so no figures of one sample alone are made, and those in the outcome stay null.
        const PairedValues pairs =
            PairRows(outcome.x->values, outcome.x->n, outcome.y->values, outcome.y->n);
        state->estimates = Estimate(pairs.x, pairs.n, pairs.y, pairs.n, confidence_);
        state->paired = EstimatePaired(pairs, confidence_);
        state->picture = MakePairedPictureData(state->estimates, *state->paired, pairs, x_.name,
                                               y_.name, decimalMark_);
        outcome.state = std::move(state);
        return outcome;
    }
    outcome.figuresX = figuresOf(x_, outcome.x);
    outcome.figuresY = figuresOf(y_, outcome.y);
    // The summaries are enough for the t test: X 1 2 3 has mean 2 and variance 1, Y 2 4 6 has mean
    // 4 and variance 4, so the pooled variance is 2.5, the standard error 1.291 and t = −2 / 1.291
    // ≈ −1.549.
    state->estimates =
        EstimateFromSummaries(outcome.figuresX->summary, outcome.figuresY->summary, confidence_);
    state->picture = MakePictureData(state->estimates, x_.name, y_.name, outcome.figuresX->picture,
                                     outcome.figuresY->picture, decimalMark_);
    outcome.state = std::move(state);
    return outcome;
}

std::shared_ptr<const ResultsState>
ResultsRun::WithAlternatives(const ResultsState &state, std::shared_ptr<const CollectedSample> x,
                             std::shared_ptr<const CollectedSample> y,
                             const std::atomic<bool> *stop)
{
    // The given state is shared and const, so the additions go into a copy.
    auto complete = std::make_shared<ResultsState>(state);
    std::vector<long double> valuesX = ValuesOf(x->values, x->n);
    x.reset();
    // An update waits for Y to be let go.
    if (*stop)
        return nullptr;
    std::vector<long double> valuesY = ValuesOf(y->values, y->n);
    y.reset();
    EstimateAlternatives(complete->estimates, std::move(valuesX), std::move(valuesY),
                         ResampleSettings{}, stop);
    // The picture was made before there were replicates, so their shape is added to it here.
    complete->picture.bootstrap = BootstrapShapeOf(complete->estimates.bootstrap.replicates);
    complete->withAlternatives = true;
    return complete;
}
