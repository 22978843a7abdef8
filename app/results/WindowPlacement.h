#pragma once

#include <QRect>
#include <QSize>

// Where a second window goes beside the main one: on the side of the main
// window's frame with more room on the screen, a gap apart, as wide as
// wanted or as the room allows but never narrower than least; where even
// that does not fit, as far to that side as the screen lets it be, over the
// main window. Its top is level with the main window's, on the screen, and
// it is no taller than the screen (nor shorter than least).
//   screen 0…1599, main 10…584, wanted 1000, least 820 → x 593, width 1000
//   screen 0…1599, main 900…1466, wanted 1000, least 820 → left, x 0, width 892
//   screen 0…799, main 0…566, wanted 1000, least 820 → x 0, width 820
QRect BesideWindow(const QRect &mainFrame, QSize wanted, QSize least, const QRect &screen);
