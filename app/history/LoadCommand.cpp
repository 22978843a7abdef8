#include "app/history/LoadCommand.h"

#include "app/grid/LongTextBox.h"
#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"

#include <QLineEdit>

#include <utility>

LoadCommand::LoadCommand(WindowParts parts, SampleData loaded, const QString &text)
    : HistoryStep(text), parts_(parts), held_(std::move(loaded))
{
}

void LoadCommand::exchange()
{
    SampleData &shown = parts_.data;
    // Both sheets change, or neither.
    SheetTableModel::RequireViewRoom({held_.sheetX.RowCount(), held_.sheetY.RowCount()});
    parts_.gridX.sheetModel().SwapSheet(held_.sheetX);
    parts_.gridY.sheetModel().SwapSheet(held_.sheetY);
    std::swap(shown.nameX, held_.nameX);
    std::swap(shown.nameY, held_.nameY);
    LongTextBox::Show(parts_.nameBoxX, shown.nameX);
    LongTextBox::Show(parts_.nameBoxY, shown.nameY);
}

size_t LoadCommand::HeldBytes() const
{
    return SheetBytes(held_.sheetX) + SheetBytes(held_.sheetY) + TextBytes(held_.nameX) +
           TextBytes(held_.nameY);
}
