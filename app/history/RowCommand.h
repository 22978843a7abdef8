#pragma once

#include "app/history/HistoryStep.h"
#include "sheets/SampleSheet.h"

#include <QByteArray>

class SheetTableModel;

// A row button's change: an insertion puts a value in at a row, a deletion
// takes one out; undo does the other. Both leave the current cell where it
// was before the button, where the sheet can hold it.
//   a b c d, row 2: deletion → a c d, current row 2;  undo → a b c d
//   a b c d, row 4: deletion → a b c, current row 3;  undo → a b c d, row 4
class RowCommand : public HistoryStep
{
public:
    enum class Kind { Insertion, Deletion };

    RowCommand(SheetTableModel &model, Kind kind, int row, QByteArray text,
               SampleSheet::Cell currentBefore);

    void undo() override;
    void redo() override;
    size_t HeldBytes() const override;

private:
    void putIn();
    void takeOut();

    SheetTableModel &model_;
    Kind kind_;
    int row_;
    QByteArray text_;
    SampleSheet::Cell current_;
};
