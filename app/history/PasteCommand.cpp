#include "app/history/PasteCommand.h"

#include "app/grid/TStringGrid.h"

#include <utility>

PasteCommand::PasteCommand(TStringGrid &grid, std::function<void()> restore,
                           std::function<void()> pasteAgain)
    : grid_(grid), restore_(std::move(restore)), pasteAgain_(std::move(pasteAgain))
{
}

void PasteCommand::undo()
{
    done_ = false;
    restore_();
    grid_.SyncFromSheet();
}

void PasteCommand::redo()
{
    // Pushed after the paste, which already did it.
    if (std::exchange(done_, false))
        return;
    pasteAgain_();
    grid_.SyncFromSheet();
}
