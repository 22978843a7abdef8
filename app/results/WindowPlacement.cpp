/*
 * Computes where a second window goes next to the main one, in pure rectangle arithmetic that
 * moves nothing itself. It tries beside first, then below, and finally accepts an overlap,
 * returning the second frame with the main window's top left corner for the caller to apply. Sizes
 * and rectangles are outer frames, which FrameMargins() lets callers convert from and to inner
 * sizes.
 */
#include "app/results/WindowPlacement.h"

#include <algorithm>

namespace {

constexpr int Gap = 8;

int clampedTo(int value, int low, int high)
{
    // std::clamp needs low <= high; when the thing is larger than its range, low wins and the top
    // or left edge stays in sight.
    return std::clamp(value, low, std::max(low, high));
}

} // namespace

Placement PlaceBeside(const QRect &mainFrame, QSize wanted, QSize least, const QRect &screen)
{
    Placement placed{{}, mainFrame.topLeft()};
    const int height =
        std::clamp(wanted.height(), std::min(least.height(), screen.height()), screen.height());
    const int top = clampedTo(mainFrame.top(), screen.top(), screen.bottom() + 1 - height);
    const int besideRoom = screen.width() - mainFrame.width() - Gap;
    if (besideRoom >= least.width()) {
        const int width = std::min(wanted.width(), besideRoom);
        const int right = screen.right() - mainFrame.right() - Gap;
        const int left = mainFrame.left() - screen.left() - Gap;
        QRect main = mainFrame;
        // The roomier side wins. QRect::right() is the last pixel inside, hence the + 1 below. On
        // a screen of 1920 with an 800 wide main frame at 400 and 900 wanted, the main frame moves
        // to 212 and the second spans 1020 to 1919.
        if (right >= left) {
            // The main window moves left only as far as the second one needs.
            main.moveLeft(std::min(main.left(), screen.right() + 1 - width - Gap - main.width()));
            placed.frame = QRect(main.right() + 1 + Gap, top, width, height);
        } else {
            main.moveLeft(std::max(main.left(), screen.left() + width + Gap));
            placed.frame = QRect(main.left() - Gap - width, top, width, height);
        }
        placed.mainTopLeft = main.topLeft();
        return placed;
    }
    // Below: the main window up as far as the second one's least needs.
    QRect main = mainFrame;
    main.moveTop(
        clampedTo(std::min(main.top(), screen.bottom() + 1 - least.height() - Gap - main.height()),
                  screen.top(), main.top()));
    const int width = std::min(wanted.width(), screen.width());
    const int below = main.bottom() + 1 + Gap;
    const int room = screen.bottom() + 1 - below;
    const int x = clampedTo(main.left(), screen.left(), screen.right() + 1 - width);
    if (room >= std::min(least.height(), screen.height())) {
        placed.frame = QRect(x, below, width, std::min(wanted.height(), room));
        placed.mainTopLeft = main.topLeft();
    } else {
        // Too little height even below: the frame may cover the main window, whose own corner is
        // returned unchanged.
        placed.frame =
            QRect(x, clampedTo(below, screen.top(), screen.bottom() + 1 - height), width, height);
    }
    return placed;
}

QMargins FrameMargins(const QRect &frame, const QRect &geometry)
{
    return {geometry.left() - frame.left(), geometry.top() - frame.top(),
            frame.right() - geometry.right(), frame.bottom() - geometry.bottom()};
}
