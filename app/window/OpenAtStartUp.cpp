#include "app/window/OpenAtStartUp.h"

#include "app/window/TForm1.h"

#include <QTimer>
#include <QWindow>

namespace {

// A box asked for before the window manager has placed the window is put
// where Qt thinks the window is, away from it; waited for up to two seconds.
constexpr int PlacedWaitMs = 10;
constexpr int PlacedTries = 200;

void openWhenPlaced(TForm1 &window, const QString &fileName, int triesLeft)
{
    const QWindow *handle = window.windowHandle();
    if (triesLeft > 0 && !(handle && handle->isExposed())) {
        QTimer::singleShot(PlacedWaitMs, &window, [&window, fileName, triesLeft] {
            openWhenPlaced(window, fileName, triesLeft - 1);
        });
        return;
    }
    window.OpenFile(fileName);
}

} // namespace

void OpenAtStartUp(TForm1 &window, const QString &fileName)
{
    QTimer::singleShot(0, &window,
                       [&window, fileName] { openWhenPlaced(window, fileName, PlacedTries); });
}
