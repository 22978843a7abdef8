#pragma once

#include "app/history/HistoryStep.h"

#include <QByteArray>

class SheetTableModel;

// One visit of a typing box that changed a cell, pushed as the visit ends:
// redo gives the cell the text the box left, undo the text it opened on, and
// both make that cell the current one. The typing put the text in already,
// so the push itself changes nothing.
//   row 2 "12" → "13": undo → row 2 "12", current (1, 2);  redo → "13"
class CellEditCommand : public HistoryStep
{
public:
    CellEditCommand(SheetTableModel &model, int row, QByteArray before, QByteArray after);

    void undo() override;
    void redo() override;
    size_t HeldBytes() const override;

private:
    SheetTableModel &model_;
    int row_;
    QByteArray before_;
    QByteArray after_;
};
