/*
 * Takes a typed row away and puts it back, with redo choosing between writing and inserting.
 */
#include "app/history/EntryRowCommand.h"

#include "app/grid/SheetTableModel.h"

#include <utility>

EntryRowCommand::EntryRowCommand(SheetTableModel &model, int row, QByteArray text)
    : HistoryStep(QStringLiteral("入力")), model_(model), row_(row), text_(std::move(text))
{
}

void EntryRowCommand::undo()
{
    model_.EraseValueAt(row_, {1, row_ - 1});
}

void EntryRowCommand::redo()
{
    // With row_ 2, RowCount() is 3 at the push, so the text is written; after undo it is 2, so the
    // row is inserted.
    if (row_ < model_.sheet().RowCount())
        model_.SetValueAt(row_, text_, {1, row_});
    else
        model_.InsertValueAt(row_, text_, {1, row_});
}

size_t EntryRowCommand::HeldBytes() const
{
    return TextBytes(text_);
}
