/*
 * Swaps the held sheet with the model's, so undo and redo make the same call and must alternate.
 */
#include "app/history/ReplaceSheetCommand.h"

#include "app/grid/SheetTableModel.h"

#include <utility>

ReplaceSheetCommand::ReplaceSheetCommand(SheetTableModel &model, SampleSheet replacement,
                                         const QString &text)
    : HistoryStep(text), model_(model), held_(std::move(replacement))
{
}

void ReplaceSheetCommand::undo()
{
    model_.SwapSheet(held_);
}

void ReplaceSheetCommand::redo()
{
    model_.SwapSheet(held_);
}

size_t ReplaceSheetCommand::HeldBytes() const
{
    // After redo this measures the replaced sheet, not the replacement.
    return SheetBytes(held_);
}
