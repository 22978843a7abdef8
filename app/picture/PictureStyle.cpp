/*
 * Makes the picture's colours and font. Light, Dark and ForPalette differ only in the background,
 * text colour and darkness they hand to styled, which derives the rest.
 */
#include "app/picture/PictureStyle.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

QFont sized(QFont font)
{
    // Replaces whatever size the caller's font had, in points or pixels.
    font.setPixelSize(PictureStyle::FontPixels);
    return font;
}

QColor blend(const QColor &a, const QColor &b, qreal amount)
{
    // Amount 0 gives a, 1 gives b; alpha is dropped. White towards 0x20 by 0.14: 255 − 223 × 0.14
    // ≈ 224.
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * amount),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * amount),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * amount));
}

PictureStyle styled(QColor background, QColor text, bool dark, QFont font)
{
    PictureStyle style;
    style.background = background;
    style.text = text;
    style.faint = blend(background, text, dark ? 0.22 : 0.14);
    style.x = dark ? QColor(0x56, 0xB4, 0xE9) : QColor(0x00, 0x72, 0xB2);
    style.y = dark ? QColor(0xE6, 0x9F, 0x00) : QColor(0xD5, 0x5E, 0x00);
    style.font = sized(std::move(font));
    return style;
}

} // namespace

PictureStyle PictureStyle::Light(QFont font)
{
    return styled(Qt::white, QColor(0x20, 0x20, 0x20), false, std::move(font));
}

PictureStyle PictureStyle::Dark(QFont font)
{
    return styled(QColor(0x1E, 0x1E, 0x1E), QColor(0xE8, 0xE8, 0xE8), true, std::move(font));
}

PictureStyle PictureStyle::ForPalette(const QPalette &palette, QFont font)
{
    const QColor base = palette.color(QPalette::Base);
    // The same limit as IsDark, so that the sample colours chosen here agree with later tests of
    // the style.
    return styled(base, palette.color(QPalette::Text), base.lightnessF() < 0.5, std::move(font));
}

PictureStyle PictureStyle::WithFontPoints(double points) const
{
    PictureStyle style = *this;
    // At least 4 pixels, since a pixel size must be positive: 2 pt → 3, raised to 4.
    style.font.setPixelSize(std::max(4, static_cast<int>(std::lround(points * 96 / 72))));
    return style;
}
