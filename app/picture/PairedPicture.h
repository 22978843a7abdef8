#pragma once

#include "app/picture/PictureData.h"
#include "app/picture/PictureStyle.h"
#include "estimation/Estimates.h"
#include "estimation/PairedEstimates.h"

#include <QByteArray>
#include <QRectF>

class QPainter;

// The picture's data of paired samples: the kept pairs' samples as
// MakePictureData makes them, and the pairs and their differences.
//   sleep → paired.lines 10 pairs, paired.dots the 10 differences, mean −1.58
PictureData MakePairedPictureData(const Estimates &kept, const PairedEstimates &estimates,
                                  const PairedValues &pairs, const QByteArray &nameX,
                                  const QByteArray &nameY, char decimalMark);

// The picture of paired samples (data.paired present): on the left, over a
// shared value axis, each pair a line from its X value to its Y value, the
// values as dots at the lines' ends and each sample's mean as a bar; on the
// right, on an axis of its own with a dashed zero, the differences X − Y as
// a beeswarm (a density strip for many), their mean as a point with its
// interval. The names and counts stand under the columns, the pairs left
// out beside them.
//   sleep → ten lines rising from X to Y, ten differences below zero,
//           their mean −1.58 with −2.46 … −0.70
void DrawPairedPicture(QPainter &painter, const QRectF &area, const PictureData &data,
                       const PictureStyle &style);
