#include "app/history/RowCommand.h"

#include "app/grid/TStringGrid.h"

#include <utility>

RowCommand::RowCommand(TStringGrid &grid, Kind kind, int row, QByteArray text,
                       SampleSheet::Cell currentBefore)
    : grid_(grid), kind_(kind), row_(row), text_(std::move(text)), current_(currentBefore)
{
}

void RowCommand::putIn()
{
    grid_.InsertValueAt(row_, text_, current_);
}

void RowCommand::takeOut()
{
    grid_.EraseValueAt(row_, current_);
}

void RowCommand::undo()
{
    done_ = false;
    if (kind_ == Kind::Insertion)
        takeOut();
    else
        putIn();
}

void RowCommand::redo()
{
    // Pushed after the button, which already did it.
    if (std::exchange(done_, false))
        return;
    if (kind_ == Kind::Insertion)
        putIn();
    else
        takeOut();
}
