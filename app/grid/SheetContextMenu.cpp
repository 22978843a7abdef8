#include "app/grid/SheetContextMenu.h"

#include "app/grid/LongTextBox.h"
#include "app/grid/TStringGrid.h"

#include <QKeySequence>
#include <QLineEdit>

namespace {

// Qt names an item by its text and shortcut, "&Paste\tCtrl+V" or its
// translation.
bool isItem(const QAction &action, QKeySequence::StandardKey key)
{
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    return !shortcut.isEmpty() && action.text().endsWith(u'\t' + shortcut);
}

void reroute(QAction &action, TStringGrid &grid, void (TStringGrid::*slot)())
{
    QObject::disconnect(&action, &QAction::triggered, nullptr, nullptr);
    QObject::connect(&action, &QAction::triggered, &grid, slot);
}

} // namespace

SheetContextMenu::SheetContextMenu(TStringGrid &grid, QLineEdit *typingBox) : QMenu(&grid)
{
    if (typingBox) {
        boxMenu_ = typingBox->createStandardContextMenu();
        // A box standing in for a long text holds only its start; read-only,
        // its menu has no paste.
        const bool standIn = LongTextBox::IsStandIn(*typingBox);
        for (QAction *action : boxMenu_->actions()) {
            if (isItem(*action, QKeySequence::Paste)) {
                // The box's own paste would put every line into this one cell.
                reroute(*action, grid, &TStringGrid::Paste);
                paste_ = action;
            } else if (standIn && isItem(*action, QKeySequence::Copy)) {
                reroute(*action, grid, &TStringGrid::CopyCell);
                action->setEnabled(true);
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
