#include "app/results/ResultsPage.h"

#include "app/picture/ResultsPicture.h"
#include "app/results/EstimatesTable.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

void DrawResultsPage(QPainter &painter, const PictureData &data, const EstimatesTable &table,
                     const PictureStyle &style)
{
    QPaintDevice *device = painter.device();
    // The page in pixels of 1/96 inch, as the picture is laid out.
    const qreal scale = device->logicalDpiX() / 96.0;
    const QRectF page(0, 0, device->width() / scale, device->height() / scale);
    painter.save();
    painter.scale(scale, scale);
    const int rows = table.rowCount();
    // The style's font is sized in pixels, which the painter's scale makes
    // the page's: its metrics are in the page's pixels already.
    const QFontMetricsF metrics(style.font, device);
    const qreal line = metrics.height() * 1.35;
    const qreal tableHeight = line * (rows + 1);
    const qreal pictureHeight =
        std::clamp(page.height() - tableHeight - 24, page.height() * 0.3, page.width() * 0.75);
    DrawResultsPicture(painter, QRectF(page.topLeft(), QSizeF(page.width(), pictureHeight)), data,
                       style);

    painter.setFont(style.font);
    painter.setPen(style.text);
    // The label column takes what the figures leave.
    const qreal figureWidth = page.width() * 0.13;
    const qreal labelWidth = page.width() - figureWidth * (EstimatesTable::Columns - 1);
    qreal y = pictureHeight + 16;
    auto drawRow = [&](auto cell) {
        qreal x = 0;
        for (int column = 0; column < EstimatesTable::Columns; ++column) {
            const qreal width = column == 0 ? labelWidth : figureWidth;
            const int align = column == 0 ? Qt::AlignLeft : Qt::AlignRight;
            painter.drawText(QRectF(x, y, width - 6, line), align | Qt::AlignVCenter,
                             metrics.elidedText(cell(column), Qt::ElideMiddle, width - 6));
            x += width;
        }
        y += line;
    };
    drawRow([&](int column) {
        return table.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    });
    painter.drawLine(QPointF(0, y), QPointF(page.width(), y));
    for (int row = 0; row < rows; ++row)
        drawRow([&](int column) { return table.index(row, column).data().toString(); });
    painter.restore();
}
