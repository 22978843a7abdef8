#pragma once

#include "app/history/HistoryStep.h"
#include "sheets/SampleSheet.h"

#include <QByteArray>

#include <vector>

class SheetTableModel;

// A column pasted into a sheet from a row on: redo pastes the texts, rows
// added at the bottom as needed, and keeps what they replaced; undo puts
// that back. The current cell stays where it is.
//   a b c, row 2 ← x y z: redo → a x y z;  undo → a b c
class PasteCommand : public HistoryStep
{
public:
    PasteCommand(SheetTableModel &model, int row, std::vector<QByteArray> texts);

    void undo() override;
    void redo() override;
    size_t HeldBytes() const override;

private:
    SheetTableModel &model_;
    int row_;
    std::vector<QByteArray> texts_;
    SampleSheet::ReplacedValues replaced_;
};
