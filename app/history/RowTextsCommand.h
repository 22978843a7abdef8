#pragma once

#include "app/history/HistoryStep.h"
#include "sheets/SampleSheet.h"

class SheetTableModel;

// New texts for some cells of a sheet at once (the sheet's digits made
// half-width): redo puts them in and keeps the old ones, undo puts those
// back; the current cell stays. Both are the same swap.
//   "１２" "3" "－１", rows {1, 3} ← {"12", "-1"}: redo → "12" "3" "-1";  undo → as before
class RowTextsCommand : public HistoryStep
{
public:
    RowTextsCommand(const QString &text, SheetTableModel &model, SampleSheet::RowTexts texts);

    void undo() override;
    void redo() override;
    size_t HeldBytes() const override;

private:
    SheetTableModel &model_;
    SampleSheet::RowTexts texts_; // the texts not in the sheet now
};
