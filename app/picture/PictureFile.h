#pragma once

#include "app/picture/PictureData.h"
#include "app/picture/PictureStyle.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

// The results picture as a file: PNG (drawn at twice its size in pixels, for
// sharp print and high-resolution screens), SVG or PDF (vector, the page the
// size of the picture), chosen by the name's suffix in any case. SVG text
// names the generic family sans-serif after the picture's font, so that a
// renderer without that font still draws the words.
//   "a.png" → Png   "B.SVG" → Svg   "c.pdf" → Pdf   "d.jpg", "e" → nothing
enum class PictureFormat { Png, Svg, Pdf };
std::optional<PictureFormat> PictureFormatOf(const QString &fileName);

// The picture as an image of twice its size in pixels (its device pixel
// ratio 2): what a PNG holds and the clipboard takes.
QImage PictureImage(const PictureData &data, const PictureStyle &style, QSizeF size);

// The picture's bytes in that format, size in logical units.
QByteArray RenderPicture(PictureFormat format, const PictureData &data, const PictureStyle &style,
                         QSizeF size);

// Writes the rendered bytes as a data file is written: in full or not at
// all, a previous file of that name left as it was when it fails. Throws
// EInOutError with the file layer's code.
void WritePictureFile(const QString &fileName, PictureFormat format, const PictureData &data,
                      const PictureStyle &style, QSizeF size);

// The size of a picture saved or drawn on the command line, in logical
// units (pixels of 1/96 inch).
inline constexpr QSizeF DefaultPictureSize{720, 480};

// The size a reader asks for a file, in its own units: pixels of the image
// for PNG (which is drawn at twice the logical size), millimetres of the
// page for SVG and PDF; and back.
//   Png 1440 × 960 → 720 × 480    Pdf 175 × 120 → 661.4 × 453.5
QSizeF LogicalPictureSize(PictureFormat format, QSizeF asked);
QSizeF AskedPictureSize(PictureFormat format, QSizeF logical);
