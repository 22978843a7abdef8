#pragma once

#include "app/picture/PictureData.h"
#include "app/picture/PictureStyle.h"
#include "app/picture/RoundTicks.h"

#include <QRectF>

class QPainter;

// The one drawing of the results, on any painter: the window's widget, a
// QImage, QSvgGenerator and QPdfWriter all draw through it, in logical units
// (a device pixel ratio of 2 draws the same picture twice as fine).
//
// Left to right over a shared value axis with round ticks (a common power
// of ten in its title where the values are very small or very large): each
// sample's light box of its quartiles, its mean as a bar across them and
// its confidence interval as a whisker beside, and over them its values (a
// beeswarm of dots up to DotLimit values, so a value at the mean shows too;
// a density strip beyond, under the box, with the values beyond Tukey's far
// fences as dots over it); then, in the style of Gardner and Altman, the
// difference of the means the choices ask for (X − Y by default) as a point
// with its interval on an axis of its own, whose zero lies level with the
// subtracted mean. That axis has the value axis's scale, so that its point
// is level with the other mean, unless the difference would then take too
// little room to keep its ticks and its point apart: it then has a scale of
// its own. The names and counts stand under the samples, a key to the marks
// above them, in the words chosen.
//   X {1, 2, 3}, Y {2, 4, 6} → three dots each, bars at 2 and 4, the
//                              difference point at 2, on its axis at −2
void DrawResultsPicture(QPainter &painter, const QRectF &area, const PictureData &data,
                        const PictureStyle &style);

// The difference axis's scale, in pixels per unit, for a difference whose
// interval and zero span from … to: the value axis's (level, its point then
// level with the other mean) where that gives the span four lines at
// least; else one of its own, as tall as nearly half the plot where zero
// (at zeroY, level with the subtracted mean) leaves room, with ticks of its
// own.
//   span −20 … 10, value scale 0.008 px per unit (a 52000 typo), plot 400 px
//     → not level, about 6 px per unit, ticks −20 −10 0 10
//   span −5.6 … 1.6, value scale 40 px per unit → level, 40
struct DifferenceAxis
{
    qreal scale = 0;
    bool level = true;
    RoundTicks ticks; // when not level
};
DifferenceAxis ScaleDifferenceAxis(long double from, long double to, qreal valueScale, qreal zeroY,
                                   qreal top, qreal bottom, qreal line);
