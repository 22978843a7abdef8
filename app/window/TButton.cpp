/*
 * Takes unmodified Return and Enter itself and leaves other keys, Space among them, to
 * QPushButton.
 */
#include "app/window/TButton.h"

#include <QKeyEvent>

TButton::TButton(const QString &caption, QWidget *parent, ReturnKey returnKey)
    : QPushButton(caption, parent), returnKey_(returnKey)
{
    setAutoDefault(false);
}

void TButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The numeric pad's Enter carries the keypad flag, which must not count as a modifier.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        // A held Return clicks once, not at each repeat.
        if (returnKey_ == ReturnKey::Presses && !event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}
