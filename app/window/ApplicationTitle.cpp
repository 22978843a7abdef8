/*
 * Works on the path's text alone, so the file need not exist.
 */
#include "app/window/ApplicationTitle.h"

#include <QFileInfo>

QString ApplicationTitle(const QString &programPath)
{
    const QString name = QFileInfo(programPath).fileName().section(u'.', 0, 0);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}
