/*
 * Keeps what a paste overwrote so it can be put back; redo must run before undo, as it fills
 * replaced_.
 */
#include "app/history/PasteCommand.h"

#include "app/grid/SheetTableModel.h"

#include <utility>

PasteCommand::PasteCommand(SheetTableModel &model, int row, std::vector<QByteArray> texts)
    : HistoryStep(QStringLiteral("貼り付け")), model_(model), row_(row), texts_(std::move(texts))
{
}

void PasteCommand::undo()
{
    model_.RestoreValues(replaced_);
}

void PasteCommand::redo()
{
    replaced_ = model_.PasteValues(row_, texts_);
}

size_t PasteCommand::HeldBytes() const
{
    // Before the first redo replaced_ holds no texts yet.
    return TextBytes(texts_) + TextBytes(replaced_.texts);
}
