#include "app/window/TEdit.h"

#include "app/grid/Cp932Validator.h"
#include "app/grid/LongTextBox.h"
#include "app/grid/TypedText.h"
#include "app/platform/Platform.h"
#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QValidator>

#include <memory>
#include <optional>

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
    if (const std::optional<QByteArray> refusal = Cp932Validator::RefusalOf(pasted)) {
        platform_.ShowMessage(*refusal);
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

void TEdit::dropEvent(QDropEvent *event)
{
    // Refused as a paste is, with its message, once the drop has ended.
    if (const QMimeData *dropped = event->mimeData();
        dropped && dropped->hasText() && !isReadOnly())
        if (std::optional<QByteArray> refusal = Cp932Validator::RefusalOf(dropped->text())) {
            event->ignore();
            QTimer::singleShot(0, this,
                               [this, text = std::move(*refusal)] { platform_.ShowMessage(text); });
            return;
        }
    QLineEdit::dropEvent(event);
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // Where there is a selection clipboard, the middle button inserts it at
    // the caret, the selection dropped first.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        event->accept();
        emit selectionPasteRequested();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TEdit::PasteSelection()
{
    const QString pasted = QGuiApplication::clipboard()->text(QClipboard::Selection);
    if (refusesPaste(pasted, false) || pastesHere(pasted, false) || isReadOnly())
        return;
    deselect();
    insert(pasted);
}
