#pragma once

#include <QMenu>
#include <QPointer>

class QLineEdit;
class SheetMenuTarget;

// The context menu of a sheet: "値をコピー" (every value text, a column for a
// spreadsheet), "貼り付け" (the sheet's paste of the clipboard, shown
// with its key, Ctrl+V), "置き換えて貼り付け" (the clipboard's column in place
// of the whole sheet), "数字を半角に直す" (RequestHalfWidth), "シートを空にする"
// (one empty row, as at start-up) and "CSV を読み込む…" (a two-column text
// file into both sheets). Over the open typing box it is the box's own
// editing menu, whose paste fills the column as Ctrl+V does, with the
// sheet's items added; over a box standing in for a long text (LongTextBox)
// its copy takes the cell's whole text.
// The window's own items (SheetMenuTarget::menuActions) follow.
class SheetContextMenu : public QMenu
{
public:
    SheetContextMenu(SheetMenuTarget &sheet, QLineEdit *typingBox);
    ~SheetContextMenu() override;

    QAction *copyValuesAction() const { return copyValues_; }
    QAction *pasteAction() const { return paste_; }
    QAction *replacingPasteAction() const { return replacingPaste_; }
    QAction *clearAction() const { return clear_; }
    QAction *textFileAction() const { return textFile_; }
    QAction *halfWidthAction() const { return halfWidth_; }

private:
    // The typing box's own menu, which owns its items. The box owns it in
    // turn and may go while this menu is open (committed and closed as the
    // window loses the focus), taking it and its items along.
    QPointer<QMenu> boxMenu_;
    QAction *copyValues_ = nullptr;
    QAction *paste_ = nullptr;
    QAction *replacingPaste_ = nullptr;
    QAction *clear_ = nullptr;
    QAction *textFile_ = nullptr;
    QAction *halfWidth_ = nullptr;
};
