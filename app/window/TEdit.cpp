#include "app/window/TEdit.h"

#include "app/grid/Cp932Validator.h"
#include "app/grid/LongTextBox.h"
#include "app/grid/TypedText.h"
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

TEdit::Pasted TEdit::textAfterPaste(const QString &pasted, bool replacingSelection) const
{
    const int length = static_cast<int>(pasted.size());
    // A box standing in for a long text is replaced whole.
    if (LongTextBox::IsStandIn(*this))
        return {pasted, length};
    QString after = text();
    int start = cursorPosition();
    qsizetype replaced = 0;
    if (replacingSelection && hasSelectedText()) {
        start = selectionStart();
        replaced = selectedText().size();
    }
    after.replace(start, replaced, pasted);
    return {after, start + length};
}

bool TEdit::refusesPaste(const QString &pasted, bool replacingSelection)
{
    if (validator() == nullptr || (isReadOnly() && !LongTextBox::IsStandIn(*this)))
        return false;
    auto [after, caret] = textAfterPaste(pasted, replacingSelection);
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

bool TEdit::pastesHere(const QString &pasted, bool replacingSelection)
{
    auto [after, caret] = textAfterPaste(pasted, replacingSelection);
    const bool standIn = LongTextBox::IsStandIn(*this);
    if (!standIn && LongTextBox::Editable(after.size()))
        return false;
    // Its first line, as the validator keeps it.
    if (validator())
        validator()->validate(after, caret);
    if (LongTextBox::Editable(after.size())) {
        if (!standIn)
            return false;
        LongTextBox::Replace(*this, after);
        return true;
    }
    // Too long to edit in the box, which stands in for it; whoever keeps the
    // name hears of it as of any edit.
    LongTextBox::Show(*this, TypedTextToCp932(after));
    emit textEdited(after);
    return true;
}

void TEdit::PasteClipboard()
{
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!refusesPaste(pasted, true) && !pastesHere(pasted, true))
        paste();
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        emit clipboardPasteRequested();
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
            connect(action, &QAction::triggered, this, &TEdit::clipboardPasteRequested);
        }
    }
    menu->exec(event->globalPos());
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Where there is a selection clipboard, the middle button inserts it at
    // the caret, the selection dropped first.
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        const QString pasted = clipboard->text(QClipboard::Selection);
        if (refusesPaste(pasted, false) || pastesHere(pasted, false)) {
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}
