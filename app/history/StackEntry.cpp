#include "app/history/StackEntry.h"

#include <utility>

// The base is initialised first, so step->text() is read before step is moved from.
StackEntry::StackEntry(std::shared_ptr<HistoryStep> step)
    : QUndoCommand(step->text()), step_(std::move(step)), pushedDone_(false)
{
}

StackEntry::StackEntry(std::shared_ptr<HistoryStep> step, size_t heldBytes)
    : QUndoCommand(step->text()), step_(std::move(step)), heldBytes_(heldBytes), pushedDone_(true)
{
}

void StackEntry::undo()
{
    step_->undo();
}

void StackEntry::redo()
{
    if (pushedDone_) {
        // Only the redo made by the push is skipped; after an undo, redo runs the step.
        pushedDone_ = false;
        return;
    }
    step_->redo();
    // Counted after the redo, since a step may gather what it keeps while running.
    if (!heldBytes_)
        heldBytes_ = step_->HeldBytes();
}
