/*
 * Swaps a whole data set with the one the document shows, so the same routine serves both
 * directions and running it twice restores the start.
 */
#include "app/history/LoadCommand.h"

#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"

#include <utility>

LoadCommand::LoadCommand(WindowParts parts, SampleData loaded, const QString &text)
    : HistoryStep(text), parts_(parts), held_(std::move(loaded))
{
}

void LoadCommand::exchange()
{
    SampleDocument &shown = parts_.document;
    shown.model(SampleDocument::Side::X).SwapSheet(held_.sheetX);
    shown.model(SampleDocument::Side::Y).SwapSheet(held_.sheetY);
    // held_ takes the shown name before SetName overwrites it: held "B", shown "A" → held_ "A",
    // nameX "B".
    QByteArray nameX = std::exchange(held_.nameX, shown.name(SampleDocument::Side::X));
    QByteArray nameY = std::exchange(held_.nameY, shown.name(SampleDocument::Side::Y));
    QByteArray title = std::exchange(held_.valueTitle, shown.valueTitle());
    // The name boxes follow the document (WindowHistory).
    shown.SetName(SampleDocument::Side::X, nameX);
    shown.SetName(SampleDocument::Side::Y, nameY);
    shown.SetValueTitle(title);
}

size_t LoadCommand::HeldBytes() const
{
    // Counted after the first redo, so these are the replaced data's bytes, not the loaded data's.
    return SheetBytes(held_.sheetX) + SheetBytes(held_.sheetY) + TextBytes(held_.nameX) +
           TextBytes(held_.nameY) + TextBytes(held_.valueTitle);
}
