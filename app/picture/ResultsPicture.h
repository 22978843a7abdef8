#pragma once

#include "app/picture/PictureData.h"
#include "app/picture/PictureStyle.h"

#include <QRectF>

class QPainter;

// The one drawing of the results, on any painter: the window's widget, a
// QImage, QSvgGenerator and QPdfWriter all draw through it, in logical units
// (a device pixel ratio of 2 draws the same picture twice as fine).
//
// Left to right over a shared value axis with round ticks: each sample's
// values (a beeswarm of dots up to DotLimit values, a density strip beyond,
// with the values beyond Tukey's far fences as dots on it)
// over a light box of its quartiles, its mean as a bar across them and its
// confidence interval as a whisker; then, in the style of Gardner and
// Altman, the difference of the means (Y − X) as a point with its interval
// on an axis of its own, whose zero lies level with X's mean. The names and
// counts stand under the samples, a key to the marks above them.
//   X {1, 2, 3}, Y {2, 4, 6} → three dots each, bars at 2 and 4, the
//                              difference point at 4, on its axis at 2
void DrawResultsPicture(QPainter &painter, const QRectF &area, const PictureData &data,
                        const PictureStyle &style);
