/*
 * Pushes one wait cursor onto Qt's override stack and pops it exactly once, so nested objects stay
 * balanced.
 */
#include "app/window/BusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

BusyCursor::BusyCursor()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    end();
}

void BusyCursor::end()
{
    if (!busy_)
        return;
    busy_ = false;
    QGuiApplication::restoreOverrideCursor();
}
