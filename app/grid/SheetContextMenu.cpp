#include "app/grid/SheetContextMenu.h"

#include "app/grid/TStringGrid.h"

#include <QKeySequence>
#include <QLineEdit>

namespace {

// Qt names the item by its text and shortcut, "&Paste\tCtrl+V" or its
// translation.
bool isPasteItem(const QAction &action)
{
    const QString shortcut = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return !shortcut.isEmpty() && action.text().endsWith(u'\t' + shortcut);
}

} // namespace

SheetContextMenu::SheetContextMenu(TStringGrid &grid, QLineEdit *typingBox) : QMenu(&grid)
{
    if (typingBox) {
        boxMenu_ = typingBox->createStandardContextMenu();
        for (QAction *action : boxMenu_->actions()) {
            if (isPasteItem(*action)) {
                // The box's own paste would put every line into this one cell.
                disconnect(action, &QAction::triggered, nullptr, nullptr);
                connect(action, &QAction::triggered, &grid, &TStringGrid::Paste);
                paste_ = action;
            }
            addAction(action);
        }
        addSeparator();
    }
    copyValues_ = addAction(QStringLiteral("値をコピー"), &grid, &TStringGrid::CopyValues);
    if (!paste_)
        paste_ = addAction(QStringLiteral("貼り付け"), &grid, &TStringGrid::Paste);
}

SheetContextMenu::~SheetContextMenu()
{
    delete boxMenu_;
}
