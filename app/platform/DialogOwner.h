#pragma once

#include <QWidget>

// Puts the window that a modal dialog is about to be shown over back on the
// screen. A dialog exec'd over a minimized or hidden window stays unseen with
// it (window managers hide a dialog together with its window), and the
// program would wait for an answer the user cannot give. A minimized window's
// buttons can still be pressed, by assistive technology.
//   minimized window → restored, then the dialog shows over it
inline void ShowDialogOwner(QWidget *owner)
{
    if (owner == nullptr)
        return;
    QWidget *window = owner->window();
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->show();
}
