#pragma once

#include <QMenu>
#include <QPointer>

class QLineEdit;
class TStringGrid;

// The context menu of a sheet: "値をコピー" (every value text, a column for a
// spreadsheet) and "貼り付け" (TStringGrid::PasteText of the clipboard). Over
// the open typing box it is the box's own editing menu, whose paste fills the
// column as Ctrl+V does, with "値をコピー" added; over a box standing in for a
// long text (LongTextBox) its copy takes the cell's whole text.
class SheetContextMenu : public QMenu
{
public:
    SheetContextMenu(TStringGrid &grid, QLineEdit *typingBox);
    ~SheetContextMenu() override;

    QAction *copyValuesAction() const { return copyValues_; }
    QAction *pasteAction() const { return paste_; }

private:
    // The typing box's own menu, which owns its items. The box owns it in
    // turn and may go while this menu is open (committed and closed as the
    // window loses the focus), taking it and its items along.
    QPointer<QMenu> boxMenu_;
    QAction *copyValues_ = nullptr;
    QAction *paste_ = nullptr;
};
