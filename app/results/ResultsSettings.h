#pragma once

#include "app/picture/PictureChoices.h"

#include <QByteArray>
#include <QSizeF>

// What the results window remembers between runs, in the user's settings
// (QSettings of "ttest"): the reader's choices of the picture and the
// sentence, the window's and its guide's places and sizes, and the last
// sizes asked for a saved picture.
class ResultsSettings
{
public:
    static PictureChoices Choices();
    static void SetChoices(const PictureChoices &choices);
    // The level of the window's intervals, 0.95 the first time.
    static long double Confidence();
    static void SetConfidence(long double confidence);

    // QWidget::saveGeometry's bytes, empty the first time.
    static QByteArray Geometry(const char *window);
    static void SetGeometry(const char *window, const QByteArray &geometry);

    // The last picture file's size in its format's units and font size in
    // points; empty and 0 the first time.
    static QSizeF FileSize(bool pixels);
    static void SetFileSize(bool pixels, QSizeF size);
    static double FontPoints();
    static void SetFontPoints(double points);
};
