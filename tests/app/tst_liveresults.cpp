#include "app/document/SampleDocument.h"
#include "app/history/PasteCommand.h"
#include "app/results/LiveResults.h"
#include "estimation/Estimate.h"

#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Side = SampleDocument::Side;

// The live results of a document, with an update that fails when asked to,
// as one that runs out of memory on its worker does.
class FailingResults : public LiveResults
{
public:
    using LiveResults::LiveResults;
    mutable std::atomic<bool> failNext{false};

protected:
    ResultsRun::Outcome compute(ResultsRun &run) const override
    {
        if (!failNext.exchange(false))
            return LiveResults::compute(run);
        auto state = std::make_shared<ResultsState>();
        state->failure = "メモリが足りません";
        return ResultsRun::Outcome{std::move(state), nullptr, nullptr, nullptr, nullptr};
    }
};

// The side's sheet with these value texts in rows 1 …, in one change (as a
// load or a replacing paste makes it).
void fill(SampleDocument &document, Side side, const std::vector<QByteArray> &texts)
{
    SampleSheet sheet = document.sheet(side).WithValues(texts);
    document.model(side).SwapSheet(sheet);
}

double figure(const Figure &f)
{
    return f ? static_cast<double>(*f) : std::nan("");
}

// Every first-step figure of the estimates, to compare bit for bit.
std::vector<Figure> figuresOf(const Estimates &e)
{
    std::vector<Figure> all;
    for (const SampleEstimates *s : {&e.x, &e.y})
        all.insert(all.end(), {s->mean, s->variance, s->sd, s->se, s->ciLow, s->ciHigh, s->min,
                               s->q1, s->median, s->q3, s->max, Figure(s->n)});
    for (const TestEstimates *t : {&e.student, &e.welch})
        all.insert(all.end(), {t->t, t->df, t->pTwoSided, t->pLess, t->pGreater, t->difference,
                               t->se, t->ciLow, t->ciHigh});
    const EffectEstimates &d = e.effect;
    all.insert(all.end(), {d.cohenD, d.cohenDCiLow, d.cohenDCiHigh, d.hedgesG, d.hedgesGCiLow,
                           d.hedgesGCiHigh});
    const CheckEstimates &c = e.checks;
    all.insert(all.end(), {c.f, c.fDf1, c.fDf2, c.fP, c.leveneW, c.leveneP, c.brownForsytheW,
                           c.brownForsytheP, c.shapiroXW, c.shapiroXP, c.shapiroYW, c.shapiroYP});
    return all;
}

bool sameBits(const Figure &a, const Figure &b)
{
    // The 80 bits of the value; the padding of the 16 bytes is not compared.
    return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, 10) == 0);
}

bool samePicture(const PictureSample &a, const PictureSample &b)
{
    return a.dots == b.dots && a.density == b.density && a.outliers == b.outliers;
}

QByteArray randomText(std::mt19937 &random)
{
    switch (random() % 20) {
    case 0:
        return "abc";
    case 1:
        return "";
    case 2:
        return QByteArray::number(static_cast<int>(random() % 2000) - 1000) + "e-2";
    default:
        return QByteArray::number(random() % 100) + "." + QByteArray::number(random() % 1000);
    }
}

} // namespace

// The results follow the document alone, with no window: each side is
// collected afresh whenever it changed or was not collected, whatever else
// the update did.
class TstLiveResults : public QObject
{
    Q_OBJECT

    std::unique_ptr<SampleDocument> document;
    std::unique_ptr<FailingResults> live;

    // The state once the results have caught up with the document; an empty
    // one, which fails what follows, if they never do.
    const ResultsState &caughtUp()
    {
        static const ResultsState none;
        [&] { QTRY_VERIFY(live->IsCurrent() && !live->IsUpdating()); }();
        return live->state() ? *live->state() : none;
    }

private slots:
    void init()
    {
        document = std::make_unique<SampleDocument>();
        fill(*document, Side::X, {"1", "2", "3"});
        fill(*document, Side::Y, {"2", "4", "6"});
        live = std::make_unique<FailingResults>(*document);
        live->SetFollowing(true);
        // The example's t, −2 / √(10/6) = −1.549.
        QCOMPARE(QString::number(figure(caughtUp().estimates.student.t), 'f', 3),
                 QStringLiteral("-1.549"));
    }

    void cleanup()
    {
        live.reset();
        document.reset();
    }

    // X {5, 1}, Y {10, 20} in one update: t = (3 − 15) / √29 = −2.228.
    void bothSheetsChangedInOneUpdate()
    {
        fill(*document, Side::X, {"5", "1"});
        fill(*document, Side::Y, {"10", "20"});
        const ResultsState &state = caughtUp();
        QVERIFY(!state.invalid);
        QCOMPARE(figure(state.estimates.x.mean), 3.0);
        QCOMPARE(state.estimates.y.n, 2);
        QCOMPARE(figure(state.estimates.y.mean), 15.0);
        QCOMPARE(QString::number(figure(state.estimates.student.t), 'f', 3),
                 QStringLiteral("-2.228"));
    }

    // The rank-sum test and the resampling come as a second step, for the
    // data shown: W of the example is 1.5 (R), then a change gives them up
    // and they come again for X {1, 2, 3, 10} (W 0 + 0.5 + 1 + 3 = 4.5, by
    // hand), over samples large enough to be still drawing.
    void theAlternativesComeAfterTheRest()
    {
        QTRY_VERIFY(!live->AlternativesPending());
        QCOMPARE(figure(live->state()->estimates.mannWhitney.w), 1.5);
        std::vector<QByteArray> many;
        for (int i = 0; i < 20000; ++i)
            many.push_back(QByteArray::number(i % 97));
        fill(*document, Side::Y, many);
        QTRY_VERIFY(live->IsCurrent() && !live->IsUpdating());
        fill(*document, Side::X, {"1", "2", "3", "10"});
        fill(*document, Side::Y, {"2", "4", "6"});
        QTRY_VERIFY(live->IsCurrent() && !live->IsUpdating() && !live->AlternativesPending());
        const Estimates &e = live->state()->estimates;
        QCOMPARE(e.x.n, 4);
        QCOMPARE(figure(e.mannWhitney.w), 4.5);
        QCOMPARE(e.bootstrap.replicates.size(), size_t{5000});
    }

    // Not followed (結果 closed), the second step is given up rather than
    // drawn to its end over samples large enough to be still drawing, and is
    // drawn whole once followed again.
    void theAlternativesStopWhenNotFollowed()
    {
        QTRY_VERIFY(!live->AlternativesPending());
        std::vector<QByteArray> many;
        for (int i = 0; i < 200000; ++i)
            many.push_back(QByteArray::number(i % 97));
        fill(*document, Side::Y, many);
        QTRY_VERIFY(live->IsCurrent() && !live->IsUpdating());
        QVERIFY(live->AlternativesPending());
        live->SetFollowing(false);
        QTRY_VERIFY(!live->IsWorking());
        QVERIFY(live->AlternativesPending());
        live->SetFollowing(true);
        QTRY_VERIFY_WITH_TIMEOUT(!live->AlternativesPending(), 60000);
        QCOMPARE(live->state()->estimates.bootstrap.replicates.size(), size_t{5000});
    }

    // The paste of "5⇥10" / "abc⇥20": the update stops at X's row 2 without
    // collecting Y, and once X is put right Y is collected as it is now.
    void anUpdateStoppedAtX()
    {
        fill(*document, Side::X, {"5", "abc"});
        fill(*document, Side::Y, {"10", "20"});
        const ResultsState &stopped = caughtUp();
        QVERIFY(stopped.invalid);
        QVERIFY(stopped.invalid->inX);
        QCOMPARE(stopped.invalid->row, 2);

        document->model(Side::X).SetValueAt(2, "1", {1, 2});
        const ResultsState &state = caughtUp();
        QVERIFY(!state.invalid);
        QCOMPARE(state.estimates.y.n, 2);
        QCOMPARE(figure(state.estimates.y.mean), 15.0);
        QCOMPARE(QString::number(figure(state.estimates.student.t), 'f', 3),
                 QStringLiteral("-2.228"));
    }

    // An update that failed on its worker collected nothing: the next one
    // collects both sides, though only X changed since.
    void aFailureInTheWorker()
    {
        live->failNext = true;
        fill(*document, Side::X, {"5", "6"});
        fill(*document, Side::Y, {"10", "20"});
        QCOMPARE(caughtUp().failure, QByteArray("メモリが足りません"));

        document->model(Side::X).SetValueAt(2, "1", {1, 2});
        const ResultsState &state = caughtUp();
        QVERIFY(state.failure.isEmpty());
        QCOMPARE(figure(state.estimates.y.mean), 15.0);
        QCOMPARE(QString::number(figure(state.estimates.student.t), 'f', 3),
                 QStringLiteral("-2.228"));
    }

    // A paste into Y and its undoing, as the history's step makes them.
    void undoOfAPaste()
    {
        QUndoStack steps;
        steps.push(new PasteCommand(document->model(Side::Y), 1, {"10", "20", "30"}));
        QCOMPARE(figure(caughtUp().estimates.y.mean), 20.0);
        steps.undo();
        const ResultsState &state = caughtUp();
        QCOMPARE(state.estimates.y.n, 3);
        QCOMPARE(figure(state.estimates.y.mean), 4.0);
        steps.redo();
        QCOMPARE(figure(caughtUp().estimates.y.mean), 20.0);
    }

    void typingMatchesAFullComputation_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("small samples") << 300;
        // Past the size where the quartiles are bracketed, not selected from a copy.
        QTest::newRow("large samples") << 70000;
    }

    // Texts typed over rows one by one or in bursts, rows inserted and
    // deleted, pastes that grow the sheet and their undoing, the new-entry
    // row opened, the confidence changed: each time the results caught up
    // they are, figure for figure and bit for bit, what collecting the
    // sheets afresh and estimating them whole gives.
    void typingMatchesAFullComputation()
    {
        QFETCH(int, rows);
        std::mt19937 random(33);
        for (const Side side : {Side::X, Side::Y}) {
            std::vector<QByteArray> texts;
            for (int i = 0; i < rows + (side == Side::Y ? 7 : 0); ++i)
                texts.push_back(QByteArray::number(40 + i % 23) + "." +
                                QByteArray::number(random() % 100));
            fill(*document, side, texts);
        }
        int compared = 0;
        // The last step's paste, while nothing came after it.
        QUndoStack pastes;
        for (int step = 0; step < 160; ++step) {
            const Side side = random() % 4 == 0 ? Side::Y : Side::X;
            SheetTableModel &model = document->model(side);
            const int last = document->sheet(side).RowCount() - 1;
            const int row = 1 + static_cast<int>(random() % static_cast<unsigned>(last));
            const auto choice = random() % 15;
            if (choice != 8)
                pastes.clear();
            switch (choice) {
            case 3:
            case 4:
            case 5:
                // A value that is not a number put right, as the user does next.
                for (const Side wrong : {Side::X, Side::Y}) {
                    const std::optional<int> invalid =
                        CollectedSample::Of(document->sheet(wrong), document->NewEntryRow(wrong),
                                            '.')
                            .invalidRow;
                    if (invalid) {
                        document->model(wrong).SetValue(*invalid, "7.5");
                        break;
                    }
                }
                break;
            case 0:
                model.InsertValueAt(row, randomText(random), {1, row});
                break;
            case 1:
                if (last >= 3)
                    model.EraseValueAt(row, {1, row});
                break;
            case 2:
                model.SetValue(last, "");
                model.SetNewEntryRow(last);
                break;
            case 6:
                live->SetConfidence(live->confidence() == 0.95L ? 0.9L : 0.95L);
                break;
            case 7: {
                // Over the last rows and past them, or over rows anywhere.
                std::vector<QByteArray> texts(1 + random() % 6u);
                for (QByteArray &text : texts)
                    text = randomText(random);
                const int from = random() % 2 == 0 ? std::max(1, last - 2) : row;
                pastes.push(new PasteCommand(model, from, std::move(texts)));
                break;
            }
            case 8:
                if (pastes.canUndo())
                    pastes.undo();
                break;
            case 9:
                // Return on the last row: an empty row below it, open for entry.
                model.InsertValueAt(last + 1, "", {1, last + 1});
                model.SetNewEntryRow(last + 1);
                break;
            default:
                model.SetValue(row, randomText(random));
            }
            if (random() % 3 != 0)
                continue;
            const ResultsState &state = caughtUp();
            const CollectedSample x =
                CollectedSample::Of(document->sheet(Side::X), document->NewEntryRow(Side::X), '.');
            const CollectedSample y =
                CollectedSample::Of(document->sheet(Side::Y), document->NewEntryRow(Side::Y), '.');
            QCOMPARE(state.invalid.has_value(), x.invalidRow || y.invalidRow);
            if (state.invalid) {
                QCOMPARE(state.invalid->inX, x.invalidRow.has_value());
                QCOMPARE(state.invalid->row, x.invalidRow ? *x.invalidRow : *y.invalidRow);
                QCOMPARE(state.invalid->message, x.invalidRow ? x.message : y.message);
                continue;
            }
            const Estimates whole = Estimate(x.values, x.n, y.values, y.n, live->confidence());
            const std::vector<Figure> expected = figuresOf(whole);
            const std::vector<Figure> shown = figuresOf(state.estimates);
            for (size_t i = 0; i < expected.size(); ++i)
                QVERIFY2(sameBits(shown[i], expected[i]), qPrintable(QString::number(i)));
            const PictureData picture = MakePictureData(whole, "", "", x.values, y.values, '.');
            QVERIFY(samePicture(state.picture.x, picture.x));
            QVERIFY(samePicture(state.picture.y, picture.y));
            ++compared;
        }
        // The sequence holds stretches of valid samples to compare.
        QVERIFY(compared >= 5);
    }

    // A name shows in the state without its sheet being read again.
    void aNameChange()
    {
        document->SetName(Side::Y, "身長");
        QCOMPARE(caughtUp().nameY, QByteArray("身長"));
    }
};

QTEST_GUILESS_MAIN(TstLiveResults)
#include "tst_liveresults.moc"
