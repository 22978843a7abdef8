#pragma once

#include <QMenu>

#include <memory>

class QLineEdit;
class TStringGrid;

// The context menu of a sheet: "値をコピー" (every value text, a column for a
// spreadsheet) and "貼り付け" (TStringGrid::PasteText of the clipboard). Over
// the open typing box it is the box's own editing menu, whose paste fills the
// column as Ctrl+V does, with "値をコピー" added. The window's own items
// (TStringGrid::AddMenuAction) follow.
class SheetContextMenu : public QMenu
{
public:
    SheetContextMenu(TStringGrid &grid, QLineEdit *typingBox);
    ~SheetContextMenu() override;

    QAction *copyValuesAction() const { return copyValues_; }
    QAction *pasteAction() const { return paste_; }

private:
    std::unique_ptr<QMenu> boxMenu_; // owns the typing box's own actions
    QAction *copyValues_ = nullptr;
    QAction *paste_ = nullptr;
};
