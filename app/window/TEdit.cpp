#include "app/window/TEdit.h"

#include "app/grid/Cp932Validator.h"
#include "app/platform/Platform.h"
#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QValidator>

#include <memory>

TEdit::TEdit(const QString &text, Platform &platform, QWidget *parent)
    : QLineEdit(text, parent), platform_(platform)
{
}

bool TEdit::refusesPaste(const QString &pasted, bool replacingSelection)
{
    if (validator() == nullptr || isReadOnly())
        return false;
    QString after = text();
    int start = cursorPosition();
    qsizetype replaced = 0;
    if (replacingSelection && hasSelectedText()) {
        start = selectionStart();
        replaced = selectedText().size();
    }
    after.replace(start, replaced, pasted);
    int caret = start + static_cast<int>(pasted.size());
    if (validator()->validate(after, caret) != QValidator::Invalid)
        return false;
    // The validator lets U+FFFD (a loaded file's stray bytes) through.
    QString probe = pasted;
    probe.remove(QChar::ReplacementCharacter);
    try {
        ToCp932(probe);
    } catch (const EEncodingError &refused) {
        platform_.ShowMessage(Cp932Validator::RefusedPasteText(refused));
        return true;
    }
    return false;
}

void TEdit::pasteClipboard()
{
    if (!refusesPaste(QGuiApplication::clipboard()->text(), true))
        paste();
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Qt's menu knows its paste action by its text alone (shortcut after a tab).
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(pasteText)) {
            action->disconnect(this);
            connect(action, &QAction::triggered, this, &TEdit::pasteClipboard);
        }
    }
    menu->exec(event->globalPos());
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Where there is a selection clipboard, the middle button inserts it at
    // the caret, the selection dropped first.
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() &&
        refusesPaste(clipboard->text(QClipboard::Selection), false)) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
