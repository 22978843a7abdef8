#include "app/history/EntryRowCommand.h"

#include "app/grid/SheetTableModel.h"

#include <utility>

EntryRowCommand::EntryRowCommand(SheetTableModel &model, int row, QByteArray text)
    : QUndoCommand(QStringLiteral("入力")), model_(model), row_(row), text_(std::move(text))
{
}

void EntryRowCommand::undo()
{
    model_.EraseValueAt(row_, {1, row_ - 1});
}

void EntryRowCommand::redo()
{
    if (std::exchange(typed_, false))
        return;
    model_.InsertValueAt(row_, text_, {1, row_});
}
