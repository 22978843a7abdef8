/*
 * Swaps texts_ with the cells' texts, so each call leaves in texts_ what the next one needs.
 */
#include "app/history/RowTextsCommand.h"

#include "app/grid/SheetTableModel.h"

#include <utility>

RowTextsCommand::RowTextsCommand(const QString &text, SheetTableModel &model,
                                 SampleSheet::RowTexts texts)
    : HistoryStep(text), model_(model), texts_(std::move(texts))
{
}

void RowTextsCommand::undo()
{
    model_.SwapValues(texts_);
}

void RowTextsCommand::redo()
{
    model_.SwapValues(texts_);
}

size_t RowTextsCommand::HeldBytes() const
{
    // Rows {1, 3} with "12" and "-1" give 58 + 58 + 2 * sizeof(int).
    return TextBytes(texts_.texts) + texts_.rows.size() * sizeof(int);
}
