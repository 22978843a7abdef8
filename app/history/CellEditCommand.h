#pragma once

#include <QByteArray>
#include <QUndoCommand>

class TStringGrid;

// One visit of a typing box that changed a cell, recorded once it is done:
// undo puts the text back that the box opened on, redo the text it left.
// Both make that cell the current one.
//   row 2 "12" → "13": undo → row 2 "12", current (1, 2)
class CellEditCommand : public QUndoCommand
{
public:
    CellEditCommand(TStringGrid &grid, int row, QByteArray before, QByteArray after);

    void undo() override;
    void redo() override;

private:
    TStringGrid &grid_;
    int row_;
    QByteArray before_;
    QByteArray after_;
    bool done_ = true;
};
