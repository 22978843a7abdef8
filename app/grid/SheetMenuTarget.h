#pragma once

#include <QList>
#include <QPointer>

class QAction;
class QWidget;

// What a sheet's context menu (SheetContextMenu) acts on: the sheet's own
// commands, and the items the window adds to it. The sheet's view is one.
class SheetMenuTarget
{
public:
    // The widget the menu belongs to.
    virtual QWidget &menuOwner() = 0;
    virtual void CopyValues() = 0;
    virtual void CopyCell() = 0;
    virtual void Paste() = 0;
    virtual void PasteReplacing() = 0;
    virtual void RequestHalfWidth() = 0;
    virtual void Clear() = 0;
    virtual void ChooseTextFile() = 0;
    virtual const QList<QPointer<QAction>> &menuActions() const = 0;

protected:
    ~SheetMenuTarget() = default;
};
