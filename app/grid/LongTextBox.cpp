/*
 * Keeps a line edit usable with a text too long for it to lay out. A guard object, created as a
 * child of the box and found again among its children, carries the one piece of state: whether the
 * box stands in for a longer text. Show sets that state together with read-only, and Replace ends
 * both. Between the two, the event filter lets navigation through and turns the first editing key
 * into a Replace.
 */
#include "app/grid/LongTextBox.h"

#include "textio/Cp932.h"
#include "textio/ShownText.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QValidator>

#include <algorithm>

namespace {

// The keypad's Delete counts too, but with Shift, Ctrl or Alt the key has another meaning, such as
// cut, and goes on to the box.
bool isDeletion(const QKeyEvent &key)
{
    return (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Return, Tab and Escape carry control characters as their text, which are not printable, so they
// do not count as typing.
bool isTyping(const QKeyEvent &key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key.text();
    return !text.isEmpty() &&
           std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

} // namespace

LongTextBox::LongTextBox(QLineEdit &box) : QObject(&box), box_(box)
{
    box.installEventFilter(this);
}

// Null for a box that Guard has not seen.
LongTextBox *LongTextBox::of(const QLineEdit &box)
{
    return box.findChild<LongTextBox *>(QString(), Qt::FindDirectChildrenOnly);
}

void LongTextBox::Guard(QLineEdit &box)
{
    if (!of(box))
        new LongTextBox(box);
}

void LongTextBox::Show(QLineEdit &box, QByteArrayView cp932)
{
    bool whole = true;
    const QString text = FromCp932Start(cp932, EditableLength, whole);
    Guard(box);
    LongTextBox *guard = of(box);
    if (whole) {
        // Read-only is lifted just where standing in had set it, so a box made read-only by
        // someone else stays so.
        if (guard->standIn_) {
            guard->standIn_ = false;
            box.setReadOnly(false);
        }
        box.setText(text);
        return;
    }
    guard->standIn_ = true;
    box.setReadOnly(true);
    box.setText(ShownText(cp932));
}

bool LongTextBox::Shows(const QLineEdit &box, QByteArrayView cp932)
{
    const QString shown = box.text();
    if (IsStandIn(box)) {
        bool whole = true;
        FromCp932Start(cp932, EditableLength, whole);
        return !whole && shown == ShownText(cp932);
    }
    // A character takes one or two bytes.
    if (cp932.size() < shown.size() || cp932.size() > 2 * shown.size())
        return false;
    return FromCp932(cp932) == shown;
}

bool LongTextBox::IsStandIn(const QLineEdit &box)
{
    const LongTextBox *guard = of(box);
    return guard && guard->standIn_;
}

void LongTextBox::Replace(QLineEdit &box, const QString &text)
{
    // The state ends before the text changes, because CellEditorDelegate::setModelData, reached
    // through textEdited, writes nothing back from a box that still stands in.
    if (LongTextBox *guard = of(box); guard && guard->standIn_) {
        guard->standIn_ = false;
        box.setReadOnly(false);
    }
    // Set rather than typed, which also clears the box's own undo: undoing
    // there would give back the start shown as the text.
    box.setText(text);
    // setText does not emit textEdited, so it is sent by hand for those who listen for typing.
    emit box.textEdited(text);
}

// A selection the insertion would replace is not subtracted: 99,990 characters in the box and 20
// inserted make 100,010, which is refused. An input method's text still being composed has an
// empty commit string and passes.
bool LongTextBox::refusesInsertion(const QEvent &event) const
{
    qsizetype inserted = 0;
    if (event.type() == QEvent::Drop) {
        const QMimeData *data = static_cast<const QDropEvent &>(event).mimeData();
        inserted = data && data->hasText() ? data->text().size() : 0;
    } else if (event.type() == QEvent::InputMethod) {
        inserted = static_cast<const QInputMethodEvent &>(event).commitString().size();
    }
    return inserted > 0 && !Editable(box_.text().size() + inserted);
}

bool LongTextBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &box_ && refusesInsertion(*event)) {
        event->ignore();
        return true;
    }
    if (!standIn_ || watched != &box_ || event->type() != QEvent::KeyPress)
        return false;
    const auto &key = static_cast<const QKeyEvent &>(*event);
    if (isDeletion(key)) {
        Replace(box_, QString());
        return true;
    }
    if (!isTyping(key))
        return false;
    // A character the box would refuse leaves the text as it is.
    QString typed = key.text();
    // The validator may shorten the text and move the caret, so both are variables, and Replace
    // gets the text as the validator left it.
    int caret = static_cast<int>(typed.size());
    if (!box_.validator() || box_.validator()->validate(typed, caret) != QValidator::Invalid)
        Replace(box_, typed);
    // The key is consumed even when its character was refused; the long text then stays.
    return true;
}
