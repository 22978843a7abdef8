#include "app/grid/SheetContextMenu.h"

#include "app/grid/LongTextBox.h"
#include "app/grid/SheetMenuTarget.h"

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

void reroute(QAction &action, SheetMenuTarget &sheet, void (SheetMenuTarget::*command)())
{
    QObject::disconnect(&action, &QAction::triggered, nullptr, nullptr);
    QObject::connect(&action, &QAction::triggered, &action,
                     [&sheet, command] { (sheet.*command)(); });
}

} // namespace

SheetContextMenu::SheetContextMenu(SheetMenuTarget &sheet, QLineEdit *typingBox)
    : QMenu(&sheet.menuOwner())
{
    auto item = [this, &sheet](const QString &text, void (SheetMenuTarget::*command)()) {
        return addAction(text, this, [&sheet, command] { (sheet.*command)(); });
    };
    if (typingBox) {
        boxMenu_ = typingBox->createStandardContextMenu();
        // A box standing in for a long text holds only its start; read-only,
        // its menu has no paste.
        const bool standIn = LongTextBox::IsStandIn(*typingBox);
        for (QAction *action : boxMenu_->actions()) {
            if (isItem(*action, QKeySequence::Paste)) {
                // The box's own paste would put every line into this one cell.
                reroute(*action, sheet, &SheetMenuTarget::Paste);
                paste_ = action;
            } else if (standIn && isItem(*action, QKeySequence::Copy)) {
                reroute(*action, sheet, &SheetMenuTarget::CopyCell);
                action->setEnabled(true);
            }
            addAction(action);
        }
        addSeparator();
    }
    copyValues_ = item(QStringLiteral("値をコピー"), &SheetMenuTarget::CopyValues);
    if (!paste_) {
        paste_ = item(QStringLiteral("貼り付け"), &SheetMenuTarget::Paste);
        // Shown beside the item as the box's own menu shows it; the key is
        // the grid's, while the menu is open only the menu's.
        paste_->setShortcut(QKeySequence::Paste);
    }
    replacingPaste_ = item(QStringLiteral("置き換えて貼り付け"), &SheetMenuTarget::PasteReplacing);
    addSeparator();
    halfWidth_ = item(QStringLiteral("数字を半角に直す"), &SheetMenuTarget::RequestHalfWidth);
    clear_ = item(QStringLiteral("シートを空にする"), &SheetMenuTarget::Clear);
    textFile_ = item(QStringLiteral("CSV を読み込む…"), &SheetMenuTarget::ChooseTextFile);
    // The window's own items.
    if (!sheet.menuActions().isEmpty())
        addSeparator();
    for (QAction *action : sheet.menuActions())
        if (action)
            addAction(action);
}

SheetContextMenu::~SheetContextMenu()
{
    delete boxMenu_;
}
