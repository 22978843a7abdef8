/*
 * Renders the results picture to PNG, SVG or PDF bytes and writes them to disk. The formats share
 * DrawResultsPicture, which works in logical units; each helper sets up its device so that those
 * units fill the image or page. WritePictureFile renders into memory before it opens the target,
 * then goes through open, write and commit.
 */
#include "app/picture/PictureFile.h"

#include "app/picture/ResultsPicture.h"
#include "textio/DiskWriter.h"
#include "textio/SystemErrors.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>

namespace {

// SVG and PDF lay the picture out in pixels of 1/96 inch, as screens do.
constexpr int VectorResolution = 96;

// font-family="IPAPGothic" → font-family="IPAPGothic, sans-serif"
QByteArray withGenericFamily(const QByteArray &svg)
{
    static const QByteArray Attribute = "font-family=\"";
    QByteArray out;
    // Room for about 85 insertions of 12 bytes before the buffer has to grow.
    out.reserve(svg.size() + 1024);
    qsizetype from = 0;
    for (qsizetype at = svg.indexOf(Attribute); at >= 0; at = svg.indexOf(Attribute, from)) {
        const qsizetype start = at + Attribute.size();
        const qsizetype end = svg.indexOf('"', start);
        // An attribute without a closing quote ends the search; the text from the last copied
        // place on is then added unchanged.
        if (end < 0)
            break;
        out += svg.mid(from, end - from);
        if (!svg.mid(start, end - start).contains("sans-serif"))
            out += ", sans-serif";
        // The closing quote is not copied yet: it begins the next piece, after any inserted
        // family.
        from = end;
    }
    out += svg.mid(from);
    return out;
}

QByteArray png(const PictureData &data, const PictureStyle &style, QSizeF size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    PictureImage(data, style, size).save(&buffer, "PNG");
    return bytes;
}

QByteArray svg(const PictureData &data, const PictureStyle &style, QSizeF size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(VectorResolution);
    // The size takes whole units while the view box keeps the fractions: 661.4 × 453.5 is declared
    // as 661 × 454 but still drawn in its own coordinates.
    generator.setSize(size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), size));
    generator.setTitle(QStringLiteral("結果"));
    {
        // The generator writes its document when painting ends, so the painter must be gone before
        // the bytes are read below.
        QPainter painter(&generator);
        DrawResultsPicture(painter, QRectF(QPointF(0, 0), size), data, style);
    }
    return withGenericFamily(bytes);
}

QByteArray pdf(const PictureData &data, const PictureStyle &style, QSizeF size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter, declared later, is destroyed before the writer, and both before the bytes
        // are returned; until then the PDF is incomplete.
        QPdfWriter writer(&buffer);
        writer.setResolution(VectorResolution);
        writer.setTitle(QStringLiteral("結果"));
        writer.setCreator(QStringLiteral("ttest"));
        // Points are 1/72 inch: 720 × 480 → 540 × 360.
        const QSizeF points = size * 72.0 / VectorResolution;
        // ExactMatch keeps Qt from replacing the size with a standard page close to it.
        writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        // The page in pixels of 1/96 inch, whatever the writer rounded it to.
        const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
        painter.scale(page.width() / size.width(), page.height() / size.height());
        DrawResultsPicture(painter, QRectF(QPointF(0, 0), size), data, style);
    }
    return bytes;
}

} // namespace

QImage PictureImage(const PictureData &data, const PictureStyle &style, QSizeF size)
{
    constexpr qreal Scale = 2;
    // Rounded up so that a fractional edge still has its pixel: a width of 661.4 → 1323 pixels.
    QImage image(static_cast<int>(std::ceil(size.width() * Scale)),
                 static_cast<int>(std::ceil(size.height() * Scale)), QImage::Format_RGB32);
    // Set before the painter begins, so that it takes logical units and the picture fills the
    // doubled image.
    image.setDevicePixelRatio(Scale);
    // A new image holds undefined pixels, and the drawn area may end within the last row or
    // column.
    image.fill(style.background);
    QPainter painter(&image);
    DrawResultsPicture(painter, QRectF(QPointF(0, 0), size), data, style);
    return image;
}

QSizeF LogicalPictureSize(PictureFormat format, QSizeF asked)
{
    // The 2 here and in AskedPictureSize must match Scale in PictureImage, or a PNG comes out in
    // another size than asked.
    if (format == PictureFormat::Png)
        return asked / 2;
    return asked * (VectorResolution / 25.4);
}

QSizeF AskedPictureSize(PictureFormat format, QSizeF logical)
{
    if (format == PictureFormat::Png)
        return logical * 2;
    return logical * (25.4 / VectorResolution);
}

std::optional<PictureFormat> PictureFormatOf(const QString &fileName)
{
    // Only what follows the last dot counts: "a.svg.PNG" → png.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QStringLiteral("png"))
        return PictureFormat::Png;
    if (suffix == QStringLiteral("svg"))
        return PictureFormat::Svg;
    if (suffix == QStringLiteral("pdf"))
        return PictureFormat::Pdf;
    return std::nullopt;
}

QByteArray RenderPicture(PictureFormat format, const PictureData &data, const PictureStyle &style,
                         QSizeF size)
{
    switch (format) {
    case PictureFormat::Png:
        return png(data, style, size);
    case PictureFormat::Svg:
        return svg(data, style, size);
    case PictureFormat::Pdf:
        return pdf(data, style, size);
    }
    return {};
}

void WritePictureFile(const QString &fileName, PictureFormat format, const PictureData &data,
                      const PictureStyle &style, QSizeF size)
{
    const QByteArray bytes = RenderPicture(format, data, style, size);
    DiskWriter writer;
    if (const int code = writer.open(QFile::encodeName(fileName)); code != 0)
        throw EInOutError(code);
    // A failed write abandons the output before throwing; only commit completes the file.
    if (const int code = writer.write(bytes); code != 0) {
        writer.abandon();
        throw EInOutError(code);
    }
    if (const int code = writer.commit(); code != 0)
        throw EInOutError(code);
}
