/*
 * Turns undo and redo of a row button into two opposite model calls, picked by kind_.
 */
#include "app/history/RowCommand.h"

#include "app/grid/SheetTableModel.h"

#include <utility>

RowCommand::RowCommand(SheetTableModel &model, Kind kind, int row, QByteArray text,
                       SampleSheet::Cell currentBefore)
    : HistoryStep(kind == Kind::Insertion ? QStringLiteral("行の追加")
                                          : QStringLiteral("行の削除")),
      model_(model), kind_(kind), row_(row), text_(std::move(text)), current_(currentBefore)
{
}

void RowCommand::putIn()
{
    // current_ is the cell from before the button, and takeOut passes the same one.
    model_.InsertValueAt(row_, text_, current_);
}

void RowCommand::takeOut()
{
    model_.EraseValueAt(row_, current_);
}

void RowCommand::undo()
{
    // Undoing a deletion needs text_ to refill the row; undoing an insertion only erases it.
    if (kind_ == Kind::Insertion)
        takeOut();
    else
        putIn();
}

void RowCommand::redo()
{
    if (kind_ == Kind::Insertion)
        putIn();
    else
        takeOut();
}

size_t RowCommand::HeldBytes() const
{
    return TextBytes(text_);
}
