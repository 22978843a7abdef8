#pragma once

#include "app/history/HistoryStep.h"

#include <QUndoCommand>

#include <memory>
#include <optional>

// An entry of the window's QUndoStack, running a step it shares. QUndoStack
// drops its oldest entries by count only and cannot hand one back, so the
// history drops them by bytes by clearing the stack and pushing the steps it
// keeps again, in entries that are done already: their push runs nothing.
//   StackEntry(step)         push → step->redo(), its HeldBytes counted then
//   StackEntry(step, bytes)  push → nothing;  undo → step->undo()
class StackEntry : public QUndoCommand
{
public:
    // A new step, which the stack's push does.
    explicit StackEntry(std::shared_ptr<HistoryStep> step);
    // A step that is done and holds heldBytes.
    StackEntry(std::shared_ptr<HistoryStep> step, size_t heldBytes);

    void undo() override;
    void redo() override;

    const std::shared_ptr<HistoryStep> &step() const { return step_; }
    // What the step holds, counted once, when it was first done: it holds
    // the same again whenever it is done.
    size_t HeldBytes() const { return heldBytes_.value_or(0); }

private:
    std::shared_ptr<HistoryStep> step_;
    std::optional<size_t> heldBytes_;
    bool pushedDone_;
};
