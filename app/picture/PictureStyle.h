#pragma once

#include <QColor>
#include <QFont>

class QPalette;

// The colours and the font of the results picture. The samples take blue
// and vermilion from Okabe and Ito's palette, which readers with any common
// colour-vision deficiency tell apart; on a dark background their lighter
// sky blue and orange. The font has a pixel size, so that the picture is
// laid out alike on the screen, in a PNG, an SVG and a PDF; Japanese text
// comes through Qt's font fallback.
struct PictureStyle
{
    QColor background;
    QColor text;  // axes, labels, the difference
    QColor faint; // grid lines
    QColor x;
    QColor y;
    QFont font;

    static constexpr int FontPixels = 13;

    // Black on white: files and the clipboard, for documents.
    static PictureStyle Light(QFont font);
    static PictureStyle Dark(QFont font);
    // The palette's own base and text colours, with the sample colours that
    // suit their lightness: the window on the screen.
    static PictureStyle ForPalette(const QPalette &palette, QFont font);
    bool IsDark() const { return background.lightnessF() < 0.5; }
    // The words at a size in points (of 1/72 inch on the picture's 1/96 inch
    // units): 10 pt → 13 pixels.
    PictureStyle WithFontPoints(double points) const;
};
