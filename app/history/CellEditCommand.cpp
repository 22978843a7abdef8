/*
 * Writes one of two kept texts to the same cell through the same model call, so undo and redo
 * differ only in the text.
 */
#include "app/history/CellEditCommand.h"

#include "app/grid/SheetTableModel.h"

#include <utility>

CellEditCommand::CellEditCommand(SheetTableModel &model, int row, QByteArray before,
                                 QByteArray after)
    : HistoryStep(QStringLiteral("入力")), model_(model), row_(row), before_(std::move(before)),
      after_(std::move(after))
{
}

void CellEditCommand::undo()
{
    model_.SetValueAt(row_, before_, {1, row_});
}

void CellEditCommand::redo()
{
    model_.SetValueAt(row_, after_, {1, row_});
}

size_t CellEditCommand::HeldBytes() const
{
    // Both texts stay held, whichever one the cell shows.
    return TextBytes(before_) + TextBytes(after_);
}
