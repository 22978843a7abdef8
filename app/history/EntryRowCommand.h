#pragma once

#include <QByteArray>
#include <QUndoCommand>

class SheetTableModel;

// A row that Return added below the last one, with the first text typed
// into it, pushed once that text is typed: undo takes the row away, leaving
// the current cell on the row above, and redo puts it back with its text,
// the current cell on it. The typing made the row already, so the push
// itself changes nothing.
//   "12.5", row 2 added, "13" typed: undo → "12.5", current row 1;
//   redo → "12.5" "13", current row 2
class EntryRowCommand : public QUndoCommand
{
public:
    EntryRowCommand(SheetTableModel &model, int row, QByteArray text);

    void undo() override;
    void redo() override;

private:
    SheetTableModel &model_;
    int row_;
    QByteArray text_;
    bool typed_ = true; // the row is in the sheet before the first redo
};
