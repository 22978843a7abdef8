#include "app/picture/ResultsPicture.h"

#include "app/picture/Beeswarm.h"
#include "app/picture/FigureText.h"
#include "app/picture/PairedPicture.h"
#include "app/picture/RoundTicks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

constexpr qreal Margin = 10;
constexpr qreal TickLength = 4;
constexpr qreal CapWidth = 9;

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// The span of the figures the value axis must hold.
struct Span
{
    std::optional<long double> low, high;

    void take(const Figure &value)
    {
        if (!value || !std::isfinite(*value))
            return;
        low = low ? std::min(*low, *value) : *value;
        high = high ? std::max(*high, *value) : *value;
    }
};

class PictureDrawing
{
public:
    PictureDrawing(QPainter &painter, const QRectF &area, const PictureData &data,
                   const PictureStyle &style)
        : p_(painter), area_(area), data_(data), style_(style),
          metrics_(style.font, painter.device())
    {
    }

    void draw();

private:
    struct Column
    {
        const PictureSample &sample;
        QColor colour;
        qreal centre;
        qreal half; // half the width the values may take
    };

    bool layOut();
    qreal yOf(long double value) const;
    qreal yOf(const Figure &value) const { return yOf(*value); }
    void drawValueAxis();
    void drawBox(const Column &column);
    // These give how far the values reach from the column's centre.
    qreal drawValues(const Column &column);
    qreal drawDots(const Column &column);
    qreal drawDensity(const Column &column);
    void drawMean(const Column &column, qreal reach);
    void drawWhisker(qreal x, qreal from, qreal to, const QColor &colour, qreal width);
    void drawDifference();
    void drawBootstrap(long double zero);
    void drawLabels(const Column &column);
    void drawKey();
    void drawCentredText(const QRectF &box, const QString &text, int flags = Qt::AlignCenter);
    bool hasDifference() const { return data_.difference && data_.x.mean; }
    // A sample's colour for lines and words: darker on white, lighter on black.
    QColor strongColour(const QColor &colour) const
    {
        return style_.IsDark() ? colour.lighter(115) : colour.darker(125);
    }

    QPainter &p_;
    QRectF area_;
    const PictureData &data_;
    const PictureStyle &style_;
    QFontMetricsF metrics_;

    QRectF plot_;
    long double low_ = 0;
    long double high_ = 1;
    RoundTicks ticks_;
    qreal unit_ = 0;
    qreal differenceX_ = 0;
    qreal differenceAxisX_ = 0;
};

qreal PictureDrawing::yOf(long double value) const
{
    const long double at =
        plot_.bottom() - (value - low_) / (high_ - low_) * static_cast<long double>(plot_.height());
    // Far off the plot (an interval of a single pair), still a finite coordinate.
    return static_cast<qreal>(std::clamp(at, -1.0e6L, 1.0e6L));
}

bool PictureDrawing::layOut()
{
    Span span;
    for (const PictureSample *sample : {&data_.x, &data_.y}) {
        span.take(sample->min);
        span.take(sample->max);
        span.take(sample->ciLow);
        span.take(sample->ciHigh);
    }
    if (hasDifference()) {
        const long double zero = *data_.x.mean;
        span.take(zero);
        for (const Figure &end : {data_.differenceLow, data_.differenceHigh})
            if (end)
                span.take(zero + *end);
    }
    if (!span.low)
        return false;
    low_ = *span.low;
    high_ = *span.high;
    if (!(high_ > low_)) {
        // All values alike: an axis around them.
        const long double around = low_ == 0 ? 1.0L : std::fabs(low_) * 0.1L;
        low_ -= around;
        high_ += around;
    }
    const long double pad = (high_ - low_) * 0.04L;
    low_ -= pad;
    high_ += pad;
    if (!std::isfinite(high_ - low_))
        return false;

    const qreal line = metrics_.height();
    const qreal top = area_.top() + Margin + line + 8;
    const qreal bottom = area_.bottom() - Margin - 2 * line - 6;
    if (bottom - top < 2 * line)
        return false;
    ticks_ =
        RoundTicks::Over(low_, high_, std::max(2, static_cast<int>((bottom - top) / (2.2 * line))));

    qreal labelWidth = 0;
    for (const long double tick : ticks_.values)
        labelWidth = std::max(labelWidth, metrics_.horizontalAdvance(
                                              FixedText(tick, ticks_.decimals, data_.decimalMark)));
    const qreal left = area_.left() + Margin + labelWidth + TickLength + 4;
    // The difference axis takes labels as wide as the value axis's.
    const qreal right = area_.right() - Margin - labelWidth - TickLength - 4;
    plot_ = QRectF(QPointF(left, top), QPointF(right, bottom));
    // X and Y one unit each, gaps of a quarter, the difference seven tenths.
    unit_ = plot_.width() / 3.4;
    differenceX_ = plot_.left() + 2.8 * unit_;
    differenceAxisX_ = plot_.right();
    return unit_ > 2 * line;
}

void PictureDrawing::draw()
{
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing);
    p_.setRenderHint(QPainter::TextAntialiasing);
    p_.setFont(style_.font);
    p_.fillRect(area_, style_.background);
    if (!layOut()) {
        p_.setPen(style_.text);
        drawCentredText(area_, QStringLiteral("描ける値がありません"));
        p_.restore();
        return;
    }
    const qreal half = unit_ * 0.42;
    const Column columns[] = {{data_.x, style_.x, plot_.left() + 0.7 * unit_, half},
                              {data_.y, style_.y, plot_.left() + 1.95 * unit_, half}};
    drawValueAxis();
    // The box lies under dots, which stay clear on it, and over a density
    // strip, which would hide it.
    qreal reach[std::size(columns)];
    for (size_t i = 0; i < std::size(columns); ++i) {
        const bool dots = !columns[i].sample.dots.empty();
        if (dots)
            drawBox(columns[i]);
        reach[i] = drawValues(columns[i]);
        if (!dots)
            drawBox(columns[i]);
    }
    drawDifference();
    for (size_t i = 0; i < std::size(columns); ++i)
        drawMean(columns[i], reach[i]);
    for (const Column &column : columns)
        drawLabels(column);
    drawKey();
    p_.restore();
}

void PictureDrawing::drawCentredText(const QRectF &box, const QString &text, int flags)
{
    p_.drawText(box, flags, metrics_.elidedText(text, Qt::ElideRight, box.width()));
}

void PictureDrawing::drawValueAxis()
{
    const qreal gridRight = plot_.left() + 2.6 * unit_;
    for (const long double tick : ticks_.values) {
        const qreal y = yOf(tick);
        p_.setPen(QPen(style_.faint, 1));
        p_.drawLine(QPointF(plot_.left(), y), QPointF(gridRight, y));
        p_.setPen(QPen(style_.text, 1));
        p_.drawLine(QPointF(plot_.left() - TickLength, y), QPointF(plot_.left(), y));
        const QRectF label(area_.left(), y - metrics_.height() / 2,
                           plot_.left() - TickLength - 3 - area_.left(), metrics_.height());
        p_.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                    FixedText(tick, ticks_.decimals, data_.decimalMark));
    }
    p_.setPen(QPen(style_.text, 1));
    p_.drawLine(QPointF(plot_.left(), plot_.top()), QPointF(plot_.left(), plot_.bottom()));
}

void PictureDrawing::drawBox(const Column &column)
{
    const PictureSample &sample = column.sample;
    if (!sample.q1 || !sample.q3 || sample.n < 2)
        return;
    const qreal width = column.half * 1.3;
    const QRectF box(QPointF(column.centre - width / 2, yOf(sample.q3)),
                     QPointF(column.centre + width / 2, yOf(sample.q1)));
    if (sample.dots.empty()) {
        // Over a density strip: lighter inside, framed in the strong colour.
        p_.setPen(QPen(strongColour(column.colour), 1));
        p_.setBrush(withAlpha(style_.background, 100));
    } else {
        p_.setPen(QPen(withAlpha(column.colour, 110), 1));
        p_.setBrush(withAlpha(column.colour, style_.IsDark() ? 45 : 28));
    }
    p_.drawRect(box.normalized());
    if (sample.median) {
        p_.setPen(QPen(withAlpha(column.colour, 150), 1));
        const qreal y = yOf(sample.median);
        p_.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    p_.setBrush(Qt::NoBrush);
}

qreal PictureDrawing::drawValues(const Column &column)
{
    if (column.sample.n <= 0) {
        p_.setPen(style_.text);
        drawCentredText(QRectF(column.centre - unit_ / 2, plot_.center().y() - metrics_.height(),
                               unit_, 2 * metrics_.height()),
                        QStringLiteral("値なし"));
        return 0;
    }
    if (!column.sample.dots.empty())
        return drawDots(column);
    if (!column.sample.density.empty())
        return drawDensity(column);
    return 0;
}

qreal PictureDrawing::drawDots(const Column &column)
{
    const std::vector<long double> &values = column.sample.dots;
    const qreal diameter =
        std::clamp(8.0 - 1.5 * std::log10(static_cast<qreal>(values.size())), 3.0, 7.0);
    // Positions up the axis, ascending as the values are.
    std::vector<double> positions;
    positions.reserve(values.size());
    for (const long double value : values)
        positions.push_back(plot_.bottom() - yOf(value));
    std::vector<double> offsets = SwarmOffsets(positions, diameter);
    double widest = 0;
    for (const double offset : offsets)
        widest = std::max(widest, std::fabs(offset));
    // A swarm wider than its column is pressed together: dots then overlap.
    const double room = std::max(0.0, column.half - diameter / 2);
    const double squeeze = widest > room ? room / widest : 1.0;

    p_.setPen(Qt::NoPen);
    p_.setBrush(withAlpha(column.colour, 205));
    const qreal radius = diameter / 2;
    for (size_t i = 0; i < values.size(); ++i)
        p_.drawEllipse(QPointF(column.centre + offsets[i] * squeeze, plot_.bottom() - positions[i]),
                       radius, radius);
    p_.setBrush(Qt::NoBrush);
    return widest * squeeze + radius;
}

qreal PictureDrawing::drawDensity(const Column &column)
{
    const PictureSample &sample = column.sample;
    const std::vector<float> &density = sample.density;
    const long double from = *sample.min;
    const long double to = *sample.max;
    p_.setPen(QPen(withAlpha(column.colour, 230), 1));
    p_.setBrush(withAlpha(column.colour, 120));
    if (!(to > from)) {
        const qreal y = yOf(from);
        p_.drawRect(QRectF(column.centre - column.half, y - 1.5, 2 * column.half, 3));
        p_.setBrush(Qt::NoBrush);
        return column.half;
    }
    // The strip is at least a hair wide wherever there are values near, and
    // a gap between values is a gap.
    const auto last = static_cast<long double>(density.size() - 1);
    std::vector<QPointF> run;
    auto drawRun = [&] {
        if (run.size() >= 2) {
            QPolygonF outline;
            for (const QPointF &point : run)
                outline << QPointF(column.centre + point.x(), point.y());
            for (auto it = run.crbegin(); it != run.crend(); ++it)
                outline << QPointF(column.centre - it->x(), it->y());
            p_.drawPolygon(outline);
        }
        run.clear();
    };
    for (size_t j = 0; j < density.size(); ++j) {
        if (density[j] <= 0) {
            drawRun();
            continue;
        }
        run.emplace_back(std::max<qreal>(0.5, density[j] * column.half),
                         yOf(from + (to - from) * static_cast<long double>(j) / last));
    }
    drawRun();
    p_.setBrush(Qt::NoBrush);

    // The values far out, each a dot on the strip's middle, as a box plot
    // draws them: one alone stands out, many make a line.
    constexpr qreal Radius = 2.5;
    p_.setPen(Qt::NoPen);
    p_.setBrush(withAlpha(strongColour(column.colour), 170));
    for (const long double value : sample.outliers)
        p_.drawEllipse(QPointF(column.centre, yOf(value)), Radius, Radius);
    p_.setBrush(Qt::NoBrush);
    return column.half;
}

void PictureDrawing::drawWhisker(qreal x, qreal from, qreal to, const QColor &colour, qreal width)
{
    // A halo of the background keeps the whisker clear over the dots.
    for (const auto &[pen, extra] : {std::pair{style_.background, 2.5}, std::pair{colour, 0.0}}) {
        QPen line(pen, width + extra, Qt::SolidLine, Qt::FlatCap);
        p_.setPen(line);
        p_.drawLine(QPointF(x, from), QPointF(x, to));
        p_.drawLine(QPointF(x - CapWidth / 2, from), QPointF(x + CapWidth / 2, from));
        p_.drawLine(QPointF(x - CapWidth / 2, to), QPointF(x + CapWidth / 2, to));
    }
}

void PictureDrawing::drawMean(const Column &column, qreal reach)
{
    const PictureSample &sample = column.sample;
    if (!sample.mean)
        return;
    // The bar runs across the values; the whisker stands just beside them,
    // where no dot hides under it.
    const qreal across = std::max<qreal>(reach, 14) + 6;
    const qreal whiskerX = column.centre + across + 4;
    const QColor strong = strongColour(column.colour);
    if (sample.ciLow && sample.ciHigh)
        drawWhisker(whiskerX, yOf(sample.ciLow), yOf(sample.ciHigh), strong, 2);
    const qreal y = yOf(sample.mean);
    for (const auto &[pen, width] : {std::pair{style_.background, 6.0}, std::pair{strong, 3.5}}) {
        p_.setPen(QPen(pen, width, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(QPointF(column.centre - across, y), QPointF(whiskerX + CapWidth / 2, y));
    }
}

void PictureDrawing::drawDifference()
{
    const qreal line = metrics_.height();
    const qreal namesLeft = differenceX_ - 0.3 * unit_;
    const QRectF names(namesLeft, plot_.bottom() + 6, area_.right() - Margin - namesLeft, line);
    p_.setPen(style_.text);
    drawCentredText(names, QStringLiteral("平均の差"));
    // By the names where they fit, otherwise by the sheets.
    const QString name = data_.DifferenceName();
    drawCentredText(names.translated(0, line), metrics_.horizontalAdvance(name) <= names.width()
                                                   ? name
                                                   : QStringLiteral("Y − X"));
    if (!hasDifference())
        return;
    const long double zero = *data_.x.mean;
    const long double difference = *data_.difference;
    // Where each mean meets the difference axis.
    p_.setPen(QPen(style_.faint.darker(style_.IsDark() ? 70 : 130), 1, Qt::DashLine));
    const qreal meanX = yOf(zero);
    const qreal meanY = yOf(zero + difference);
    p_.drawLine(QPointF(plot_.left() + 0.7 * unit_, meanX), QPointF(differenceAxisX_, meanX));
    p_.drawLine(QPointF(plot_.left() + 1.95 * unit_, meanY), QPointF(differenceX_, meanY));

    // The difference axis: as long as zero and the interval need, with
    // ticks of the value axis's step, labelled from zero.
    long double from = std::min(0.0L, data_.differenceLow.value_or(difference));
    long double to = std::max(0.0L, data_.differenceHigh.value_or(difference));
    // At least zero and the round value next to it beyond the interval, where
    // the plot has room for them.
    std::vector<long double> marks;
    for (const long double mark :
         RoundTicks::MultiplesOf(ticks_.step, std::floor(from / ticks_.step) * ticks_.step,
                                 std::ceil(to / ticks_.step) * ticks_.step))
        if (zero + mark >= low_ && zero + mark <= high_)
            marks.push_back(mark);
    if (!marks.empty()) {
        from = std::min(from, marks.front());
        to = std::max(to, marks.back());
    }
    p_.setPen(QPen(style_.text, 1));
    p_.drawLine(QPointF(differenceAxisX_, yOf(zero + from)),
                QPointF(differenceAxisX_, yOf(zero + to)));
    for (const long double mark : marks) {
        const qreal y = yOf(zero + mark);
        p_.drawLine(QPointF(differenceAxisX_, y), QPointF(differenceAxisX_ + TickLength, y));
        p_.drawText(QRectF(differenceAxisX_ + TickLength + 3, y - line / 2,
                           area_.right() - differenceAxisX_ - TickLength - 3, line),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    FixedText(mark, ticks_.decimals, data_.decimalMark));
    }

    drawBootstrap(zero);
    if (data_.differenceLow && data_.differenceHigh)
        drawWhisker(differenceX_, yOf(zero + *data_.differenceLow),
                    yOf(zero + *data_.differenceHigh), style_.text, 2);
    p_.setPen(QPen(style_.background, 1.5));
    p_.setBrush(style_.text);
    p_.drawEllipse(QPointF(differenceX_, meanY), 5, 5);
    p_.setBrush(Qt::NoBrush);

    // Its figure beside it, clear of the dashed lines.
    const QString figure = FixedText(difference, data_.valueDecimals, data_.decimalMark);
    const qreal width = metrics_.horizontalAdvance(figure) + 4;
    const QRectF label(differenceX_ + 9, meanY - line / 2, width, line);
    if (label.right() < differenceAxisX_ - 2) {
        p_.fillRect(label, style_.background);
        p_.setPen(style_.text);
        p_.drawText(label, Qt::AlignCenter, figure);
    }
}

// The bootstrap distribution of the difference as a half-violin to the
// right of its interval, on the difference axis's scale, half as wide as
// the room up to that axis, under the interval and the point.
void PictureDrawing::drawBootstrap(long double zero)
{
    const BootstrapShape &shape = data_.bootstrap;
    if (!data_.drawBootstrap || shape.density.empty())
        return;
    const qreal base = differenceX_ + 4;
    const qreal width = (differenceAxisX_ - differenceX_) * 0.5;
    QPolygonF outline;
    outline << QPointF(base, yOf(zero + shape.from));
    const long double step = (shape.to - shape.from) / (BootstrapShape::Points - 1);
    for (size_t i = 0; i < shape.density.size(); ++i)
        outline << QPointF(base + width * static_cast<qreal>(shape.density[i]),
                           yOf(zero + shape.from + static_cast<long double>(i) * step));
    outline << QPointF(base, yOf(zero + shape.to));
    QColor fill = style_.text;
    fill.setAlphaF(0.18f);
    p_.setPen(QPen(style_.faint.darker(style_.IsDark() ? 70 : 130), 1));
    p_.setBrush(fill);
    p_.drawPolygon(outline);
    p_.setBrush(Qt::NoBrush);
}

void PictureDrawing::drawLabels(const Column &column)
{
    const qreal line = metrics_.height();
    const QRectF name(column.centre - 0.55 * unit_, plot_.bottom() + 6, 1.1 * unit_, line);
    p_.setPen(strongColour(column.colour));
    drawCentredText(name, column.sample.name);
    p_.setPen(style_.text);
    drawCentredText(name.translated(0, line),
                    QStringLiteral("n = ") + QString::number(column.sample.n));
}

void PictureDrawing::drawKey()
{
    const qreal line = metrics_.height();
    const qreal y = area_.top() + Margin + line / 2;
    qreal x = area_.left() + Margin;
    const qreal end = area_.right() - Margin;
    const QColor mark = style_.text;
    const bool dots = !data_.x.dots.empty() || !data_.y.dots.empty();
    const bool density = !data_.x.density.empty() || !data_.y.density.empty();
    const QString confidence =
        QString::number(std::lround(data_.confidence * 100)) + QStringLiteral("% 信頼区間");

    // Each entry: its mark in 14 units, then its words; entries that no
    // longer fit are left out.
    auto entry = [&](const QString &words, auto drawMark) {
        const qreal width = 14 + 4 + metrics_.horizontalAdvance(words) + 14;
        if (x + width - 14 > end)
            return;
        drawMark(QRectF(x, y - 7, 14, 14));
        p_.setPen(style_.text);
        p_.drawText(QRectF(x + 18, y - line / 2, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                    words);
        x += width;
    };
    p_.setPen(Qt::NoPen);
    if (dots)
        entry(QStringLiteral("値"), [&](const QRectF &r) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(mark);
            p_.drawEllipse(r.center(), 3, 3);
            p_.setBrush(Qt::NoBrush);
        });
    if (density)
        entry(QStringLiteral("値の密度"), [&](const QRectF &r) {
            QPainterPath lens;
            lens.moveTo(r.center().x(), r.top());
            lens.quadTo(r.right(), r.center().y(), r.center().x(), r.bottom());
            lens.quadTo(r.left(), r.center().y(), r.center().x(), r.top());
            p_.setPen(QPen(mark, 1));
            p_.setBrush(withAlpha(mark, 90));
            p_.drawPath(lens);
            p_.setBrush(Qt::NoBrush);
        });
    if (!data_.x.outliers.empty() || !data_.y.outliers.empty())
        entry(QStringLiteral("離れた値"), [&](const QRectF &r) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(mark);
            p_.drawEllipse(r.center(), 2.5, 2.5);
            p_.setBrush(Qt::NoBrush);
        });
    entry(QStringLiteral("平均"), [&](const QRectF &r) {
        p_.setPen(QPen(mark, 3.5, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    });
    entry(confidence, [&](const QRectF &r) {
        p_.setPen(QPen(mark, 2, Qt::SolidLine, Qt::FlatCap));
        const qreal cx = r.center().x();
        p_.drawLine(QPointF(cx, r.top()), QPointF(cx, r.bottom()));
        p_.drawLine(QPointF(cx - 4, r.top()), QPointF(cx + 4, r.top()));
        p_.drawLine(QPointF(cx - 4, r.bottom()), QPointF(cx + 4, r.bottom()));
    });
    entry(QStringLiteral("四分位と中央値"), [&](const QRectF &r) {
        p_.setPen(QPen(withAlpha(mark, 130), 1));
        p_.setBrush(withAlpha(mark, 30));
        p_.drawRect(r.adjusted(1, 2, -1, -2));
        p_.drawLine(QPointF(r.left() + 1, r.center().y()), QPointF(r.right() - 1, r.center().y()));
        p_.setBrush(Qt::NoBrush);
    });
}

} // namespace

void DrawResultsPicture(QPainter &painter, const QRectF &area, const PictureData &data,
                        const PictureStyle &style)
{
    if (data.paired)
        DrawPairedPicture(painter, area, data, style);
    else
        PictureDrawing(painter, area, data, style).draw();
}
