#pragma once

#include <QUndoCommand>

#include <functional>

class TStringGrid;

// A paste into a sheet, recorded once it is done. The sheet's paste gives
// back what it replaced; undo restores that, redo pastes the same texts
// again (keeping what that replaced in turn). The grid's current cell
// follows the sheet's after each.
//   a b c, row 2 ← x y z → a x y z;  undo → a b c;  redo → a x y z
class PasteCommand : public QUndoCommand
{
public:
    PasteCommand(TStringGrid &grid, std::function<void()> restore,
                 std::function<void()> pasteAgain);

    void undo() override;
    void redo() override;

private:
    TStringGrid &grid_;
    std::function<void()> restore_;
    std::function<void()> pasteAgain_;
    bool done_ = true;
};
