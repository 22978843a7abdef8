#include "app/history/CellEditCommand.h"

#include "app/grid/TStringGrid.h"

#include <utility>

CellEditCommand::CellEditCommand(TStringGrid &grid, int row, QByteArray before, QByteArray after)
    : grid_(grid), row_(row), before_(std::move(before)), after_(std::move(after))
{
}

void CellEditCommand::undo()
{
    grid_.SetValueAt(row_, before_, {1, row_});
    done_ = false;
}

void CellEditCommand::redo()
{
    // Pushed after the typing, which already did it.
    if (!std::exchange(done_, false))
        grid_.SetValueAt(row_, after_, {1, row_});
}
