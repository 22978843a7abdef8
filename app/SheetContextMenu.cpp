/*
 * Builds the grid's context menu: the typing box's standard actions first, if a box is given, then
 * the grid's own copy and paste.
 */
#include "app/SheetContextMenu.h"

#include "app/TStringGrid.h"

#include <QLineEdit>

SheetContextMenu::SheetContextMenu(TStringGrid &grid, QLineEdit *typingBox) : QMenu(&grid)
{
    if (typingBox) {
        // boxMenu_ still owns these actions; adding them below only shows them here, so it has to
        // outlive their use.
        boxMenu_.reset(typingBox->createStandardContextMenu());
        for (QAction *action : boxMenu_->actions()) {
            if (action->objectName() == QLatin1String("edit-paste")) {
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

SheetContextMenu::~SheetContextMenu() = default;
