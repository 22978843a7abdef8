#pragma once

#include "app/history/HistoryStep.h"

#include <QByteArray>

class SheetTableModel;

// A row that Return added below the last one, with the first text typed
// into it, pushed once that text is typed: undo takes the row away, leaving
// the current cell on the row above, and redo puts it back with its text,
// the current cell on it. The typing made the row already, so the push
// only writes the text the row holds already.
//   "12.5", row 2 added, "13" typed: undo → "12.5", current row 1;
//   redo → "12.5" "13", current row 2
class EntryRowCommand : public HistoryStep
{
public:
    EntryRowCommand(SheetTableModel &model, int row, QByteArray text);

    void undo() override;
    void redo() override;
    size_t HeldBytes() const override;

private:
    SheetTableModel &model_;
    int row_;
    QByteArray text_;
};
