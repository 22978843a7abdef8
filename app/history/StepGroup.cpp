/*
 * Runs its steps forwards for redo and backwards for undo, so each is undone in the state its own
 * redo left.
 */
#include "app/history/StepGroup.h"

#include <utility>

StepGroup::StepGroup(const QString &text, std::vector<std::unique_ptr<HistoryStep>> steps)
    : HistoryStep(text), steps_(std::move(steps))
{
}

void StepGroup::undo()
{
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
        (*step)->undo();
}

void StepGroup::redo()
{
    for (const auto &step : steps_)
        step->redo();
}

size_t StepGroup::HeldBytes() const
{
    // Summed afresh, as a step's share can change once done.
    size_t total = 0;
    for (const auto &step : steps_)
        total += step->HeldBytes();
    return total;
}
