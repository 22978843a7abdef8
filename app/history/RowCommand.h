#pragma once

#include "sheets/SampleSheet.h"

#include <QByteArray>
#include <QUndoCommand>

class TStringGrid;

// A row button's change, recorded once it is done: an insertion put a value
// in at a row, a deletion took one out. Undo does the other, redo the same
// again; both leave the current cell where it was before the button.
//   a b c d, row 2 deleted: undo → a b c d;  redo → a c d, current row 2
class RowCommand : public QUndoCommand
{
public:
    enum class Kind { Insertion, Deletion };

    RowCommand(TStringGrid &grid, Kind kind, int row, QByteArray text,
               SampleSheet::Cell currentBefore);

    void undo() override;
    void redo() override;

private:
    void putIn();
    void takeOut();

    TStringGrid &grid_;
    Kind kind_;
    int row_;
    QByteArray text_;
    SampleSheet::Cell current_;
    bool done_ = true;
};
