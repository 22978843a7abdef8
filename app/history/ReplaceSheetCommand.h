#pragma once

#include "app/history/HistoryStep.h"
#include "sheets/SampleSheet.h"

class SheetTableModel;

// One sheet replaced whole (emptied, or a column pasted in its place): redo
// and undo exchange the sheet shown with the one held, current cell and
// fixed header row included, so the step holds the memory of the sheet that
// is not shown, as a load does.
//   a b c ← {"x"}: redo → x;  undo → a b c
class ReplaceSheetCommand : public HistoryStep
{
public:
    ReplaceSheetCommand(SheetTableModel &model, SampleSheet replacement, const QString &text);

    void undo() override;
    void redo() override;
    size_t HeldBytes() const override;

private:
    SheetTableModel &model_;
    SampleSheet held_;
};
