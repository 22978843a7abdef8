#pragma once

#include "app/history/HistoryStep.h"

#include <memory>
#include <vector>

// Several steps that the user made as one (a paste that also names the
// sheet): redo does them in order, undo undoes them in reverse, and the
// group holds what they hold. Only the first may fail, so a failed redo
// leaves nothing done.
//   {paste, name}: redo → paste, name;  undo → name undone, paste undone
class StepGroup : public HistoryStep
{
public:
    StepGroup(const QString &text, std::vector<std::unique_ptr<HistoryStep>> steps);

    void undo() override;
    void redo() override;
    size_t HeldBytes() const override;

private:
    std::vector<std::unique_ptr<HistoryStep>> steps_;
};
