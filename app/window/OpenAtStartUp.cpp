/*
 * The name is copied for the deferred call, which is dropped if the window goes first.
 */
#include "app/window/OpenAtStartUp.h"

#include "app/window/TForm1.h"

#include <QTimer>

void OpenAtStartUp(TForm1 &window, const QString &fileName)
{
    QTimer::singleShot(0, &window, [&window, fileName] { window.OpenFile(fileName); });
}
