/*
 * Settles the side, width and height first, then pulls the position back onto the screen.
 */
#include "app/results/WindowPlacement.h"

#include <algorithm>

QRect BesideWindow(const QRect &mainFrame, QSize wanted, QSize least, const QRect &screen)
{
    constexpr int Gap = 8;
    const int right = screen.right() - mainFrame.right() - Gap;
    const int left = mainFrame.left() - screen.left() - Gap;
    const bool onTheRight = right >= left;
    const int room = std::max(right, left);
    const int width = std::max(std::min(wanted.width(), room), least.width());
    int x = onTheRight ? mainFrame.right() + 1 + Gap : mainFrame.left() - Gap - width;
    // When the window is wider than the screen, the inner max keeps the upper bound from dropping
    // below the lower one, which std::clamp does not allow; x is then the screen's left edge.
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - width));
    const int height = std::max(std::min(wanted.height(), screen.height()), least.height());
    const int y = std::clamp(mainFrame.top(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - height));
    return {x, y, width, height};
}
