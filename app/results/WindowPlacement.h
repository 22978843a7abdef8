#pragma once

#include <QRect>
#include <QSize>

// Where a second window goes so that it leaves the main window's controls
// in sight, all in frames (the window manager's borders counted). Beside
// the main window, a gap apart, as wide as wanted: on the side with more
// room, the main window moved along the screen where that makes the room;
// narrower, down to least, where the screen is narrower; where even least
// does not fit beside, below the main window (moved up where that makes
// room), as wide as wanted. Never past the screen: where nothing fits, the
// main window stays and the second one lies on the screen over it.
//   screen 0…1599, main 10…584, wanted 1000, least 820 → x 593, width 1000
//   screen 0…1279, main 10…584, wanted 1000, least 600 → main to 0, x 583, width 697
//   screen 0…1023, main 10…584, wanted 1000, least 600 → below the main window
struct Placement
{
    QRect frame;        // of the second window
    QPoint mainTopLeft; // of the main window's frame, moved or not
};
Placement PlaceBeside(const QRect &mainFrame, QSize wanted, QSize least, const QRect &screen);

// The borders of a shown window, its frame around its geometry: a window
// not yet shown has none to go by and takes those of another window of the
// same window manager.
//   frame (100, 100, 600, 430), geometry (100, 130, 600, 400) → (0, 30, 0, 0)
QMargins FrameMargins(const QRect &frame, const QRect &geometry);
