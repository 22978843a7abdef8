#include "app/picture/ResultsPicture.h"

#include "app/cli/ConfidenceText.h"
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
// The part of the plot's height a difference axis of its own takes.
constexpr long double DifferenceShare = 0.45L;

// The picture's words in the language chosen.
struct Words
{
    QString nothing, noValues, difference, values, density, farOut, mean, interval, quartiles,
        bootstrap;

    static Words For(PictureChoices::Words words)
    {
        if (words == PictureChoices::Words::English)
            return {QStringLiteral("No values to draw"),
                    QStringLiteral("No values"),
                    QStringLiteral("Difference"),
                    QStringLiteral("Values"),
                    QStringLiteral("Density of values"),
                    QStringLiteral("Values far out"),
                    QStringLiteral("Mean"),
                    QStringLiteral("% CI"),
                    QStringLiteral("Quartiles and median"),
                    QStringLiteral("Bootstrap distribution")};
        return {QStringLiteral("描ける値がありません"),
                QStringLiteral("値なし"),
                QStringLiteral("平均の差"),
                QStringLiteral("値"),
                QStringLiteral("値の密度"),
                QStringLiteral("離れた値"),
                QStringLiteral("平均"),
                QStringLiteral("% 信頼区間"),
                QStringLiteral("四分位と中央値"),
                QStringLiteral("ブートストラップ分布")};
    }
};

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// The span of the figures the value axis must hold.
struct Span
{
    // The first finite figure sets both ends, so testing one of them tells whether there is a
    // span.
    std::optional<long double> low, high;

    void take(const Figure &value)
    {
        // An absent figure is skipped, and so is an infinite or NaN one, which would leave the
        // axis without a usable range.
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
          metrics_(style.font, painter.device()), words_(Words::For(data.choices.words)),
          shown_(data.Difference())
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
    // Text up the left edge: the axis's title, then "×10" and the power raised.
    void drawAxisTitle();
    // "×10" with the power raised, its left end at x on the middle line y.
    qreal drawPower(qreal x, qreal y, int power, bool measureOnly = false);
    void drawBox(const Column &column);
    void drawNoValues(const Column &column);
    // The dots' places: offsets from the centre, and how far they reach.
    struct Swarm
    {
        std::vector<double> positions; // up from the plot's bottom
        std::vector<double> offsets;
        qreal radius = 0;
        qreal reach = 0;
    };
    Swarm swarmOf(const Column &column) const;
    void drawDots(const Column &column, const Swarm &swarm);
    void drawDensity(const Column &column);
    void drawFarOut(const Column &column);
    void drawMean(const Column &column, qreal reach);
    void drawWhisker(qreal x, qreal from, qreal to, const QColor &colour, qreal width);
    void drawDifference();
    void drawBootstrap();
    // Where a difference lies on the difference axis.
    qreal yOfDifference(long double d) const;
    // The difference axis's scale: the value axis's where that leaves room
    // between its ticks and the point, else one of its own, zero still level
    // with the subtracted mean.
    void scaleTheDifference();
    // The value axis extended, where needed, so that such a scale has room.
    void makeRoomForTheDifference(qreal height);
    void drawLabels(const Column &column);
    void drawKey();
    void drawCentredText(const QRectF &box, const QString &text, int flags = Qt::AlignCenter);
    bool hasDifference() const { return shown_.value && shown_.subtracted->mean; }
    bool hasAxisTitle() const { return !data_.choices.axisTitle.isEmpty() || ticks_.power != 0; }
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
    Words words_;
    ShownDifference shown_;

    QRectF plot_;
    long double low_ = 0;
    long double high_ = 1;
    RoundTicks ticks_;
    qreal unit_ = 0;
    qreal differenceX_ = 0;
    qreal differenceAxisX_ = 0;
    // The difference axis: pixels per unit, whether that is the value
    // axis's, and its ticks.
    qreal differenceScale_ = 0;
    bool differenceLevel_ = true;
    RoundTicks differenceTicks_;
};

qreal PictureDrawing::yOf(long double value) const
{
    // Coordinates grow downwards, so low_ lies at the bottom. With a range of 0 to 10 on a plot
    // from y = 100 to 300, the value 2.5 lies at 300 - 0.25 * 200 = 250. The division relies on
    // layOut() having made high_ greater than low_.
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
        const long double zero = *shown_.subtracted->mean;
        span.take(zero);
        for (const Figure &end : {shown_.low, shown_.high})
            if (end && std::isfinite(zero + *end))
                span.take(zero + *end);
    }
    if (!span.low)
        return false;
    low_ = *span.low;
    high_ = *span.high;
    if (!RoundTicks::PadSpan(low_, high_))
        return false;

    const qreal line = metrics_.height();
    const qreal top = area_.top() + Margin + line + 8;
    const qreal bottom = area_.bottom() - Margin - 2 * line - 6;
    if (bottom - top < 2 * line)
        return false;
    if (hasDifference())
        makeRoomForTheDifference(bottom - top);
    ticks_ =
        RoundTicks::Over(low_, high_, std::max(2, static_cast<int>((bottom - top) / (2.2 * line))));

    qreal labelWidth = 0;
    for (const long double tick : ticks_.values)
        labelWidth =
            std::max(labelWidth, metrics_.horizontalAdvance(ticks_.Label(tick, data_.decimalMark)));
    const qreal title = hasAxisTitle() ? line + 4 : 0;
    const qreal left = area_.left() + Margin + title + labelWidth + TickLength + 4;
    // The difference axis takes labels as wide as the value axis's.
    const qreal right = area_.right() - Margin - labelWidth - TickLength - 4;
    plot_ = QRectF(QPointF(left, top), QPointF(right, bottom));
    // X and Y one unit each, gaps of a quarter, the difference seven tenths.
    unit_ = plot_.width() / 3.4;
    differenceX_ = plot_.left() + 2.8 * unit_;
    differenceAxisX_ = plot_.right();
    if (hasDifference())
        scaleTheDifference();
    return unit_ > 2 * line;
}

void PictureDrawing::makeRoomForTheDifference(qreal height)
{
    const long double value = *shown_.value;
    const long double from = std::min({0.0L, value, shown_.low.value_or(value)});
    const long double to = std::max({0.0L, value, shown_.high.value_or(value)});
    if (!(to > from) ||
        static_cast<qreal>((to - from) / (high_ - low_)) * height >= 4 * metrics_.height())
        return;
    // A scale of its own takes DifferenceShare of the plot's height, split
    // at zero as the interval is; zero stays level with the subtracted
    // mean, so the value axis reaches further where that mean lies too
    // near an end.
    const long double zero = *shown_.subtracted->mean;
    const long double below = DifferenceShare * (-from) / (to - from);
    const long double above = DifferenceShare * to / (to - from);
    if ((zero - low_) / (high_ - low_) < below)
        low_ = (zero - below * high_) / (1 - below);
    if ((high_ - zero) / (high_ - low_) < above)
        high_ = (zero - above * low_) / (1 - above);
}

void PictureDrawing::scaleTheDifference()
{
    const long double value = *shown_.value;
    const DifferenceAxis axis = ScaleDifferenceAxis(
        std::min({0.0L, value, shown_.low.value_or(value)}),
        std::max({0.0L, value, shown_.high.value_or(value)}),
        static_cast<qreal>(plot_.height() / (high_ - low_)), yOf(*shown_.subtracted->mean),
        plot_.top(), plot_.bottom(), metrics_.height());
    differenceScale_ = axis.scale;
    differenceLevel_ = axis.level;
    differenceTicks_ = axis.ticks;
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
        drawCentredText(area_, words_.nothing);
        p_.restore();
        return;
    }
    const qreal half = unit_ * 0.42;
    const Column columns[] = {{data_.x, style_.x, plot_.left() + 0.7 * unit_, half},
                              {data_.y, style_.y, plot_.left() + 1.95 * unit_, half}};
    drawValueAxis();
    drawAxisTitle();
    drawDifference();
    // The summary marks lie under the dots, so that every value shows, a
    // value at the mean too; the box lies over a density strip, which would
    // hide it, and its values far out over the box.
    for (const Column &column : columns) {
        if (column.sample.n <= 0) {
            drawNoValues(column);
        } else if (!column.sample.dots.empty()) {
            const Swarm swarm = swarmOf(column);
            drawBox(column);
            drawMean(column, swarm.reach);
            drawDots(column, swarm);
        } else {
            const bool density = !column.sample.density.empty();
            if (density)
                drawDensity(column);
            drawBox(column);
            drawMean(column, density ? column.half : 0);
            drawFarOut(column);
        }
    }
    for (const Column &column : columns)
        drawLabels(column);
    drawKey();
    p_.restore();
}

void PictureDrawing::drawCentredText(const QRectF &box, const QString &text, int flags)
{
    // Text too long for its box is shortened with an ellipsis at the right instead of running into
    // its neighbours.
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
                    ticks_.Label(tick, data_.decimalMark));
    }
    p_.setPen(QPen(style_.text, 1));
    p_.drawLine(QPointF(plot_.left(), plot_.top()), QPointF(plot_.left(), plot_.bottom()));
}

qreal PictureDrawing::drawPower(qreal x, qreal y, int power, bool measureOnly)
{
    const QString times = QStringLiteral("×10");
    const QString exponent = QString::number(power).replace(u'-', QChar(0x2212));
    QFont small = style_.font;
    small.setPixelSize(std::max(6, style_.font.pixelSize() * 3 / 4));
    const QFontMetricsF smallMetrics(small, p_.device());
    const qreal width =
        metrics_.horizontalAdvance(times) + smallMetrics.horizontalAdvance(exponent) + 1;
    if (measureOnly)
        return width;
    const qreal line = metrics_.height();
    p_.drawText(QRectF(x, y - line / 2, width, line), Qt::AlignLeft | Qt::AlignVCenter, times);
    p_.setFont(small);
    p_.drawText(
        QRectF(x + metrics_.horizontalAdvance(times) + 1, y - line / 2 - line * 0.3, width, line),
        Qt::AlignLeft | Qt::AlignVCenter, exponent);
    p_.setFont(style_.font);
    return width;
}

void PictureDrawing::drawAxisTitle()
{
    if (!hasAxisTitle())
        return;
    const qreal line = metrics_.height();
    const QString &title = data_.choices.axisTitle;
    const bool power = ticks_.power != 0;
    // Upright along the axis, reading upwards, centred on the plot.
    const QString spaced = title.isEmpty() || !power ? title : title + u' ';
    const qreal powerWidth = power ? drawPower(0, 0, ticks_.power, true) : 0;
    const qreal room = plot_.height();
    const QString shown =
        metrics_.elidedText(spaced, Qt::ElideRight, std::max<qreal>(0, room - powerWidth));
    const qreal width = metrics_.horizontalAdvance(shown) + powerWidth;
    p_.save();
    p_.translate(area_.left() + Margin + line / 2, plot_.center().y());
    p_.rotate(-90);
    p_.setPen(style_.text);
    p_.drawText(QRectF(-width / 2, -line / 2, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                shown);
    if (power)
        drawPower(-width / 2 + metrics_.horizontalAdvance(shown), 0, ticks_.power);
    p_.restore();
}

void PictureDrawing::drawBox(const Column &column)
{
    const PictureSample &sample = column.sample;
    // A single value has no spread to show, so it gets no box even if quartiles are present.
    if (!sample.q1 || !sample.q3 || sample.n < 2)
        return;
    const qreal width = column.half * 1.3;
    // The upper quartile gives the top edge, since larger values have smaller coordinates.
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

void PictureDrawing::drawNoValues(const Column &column)
{
    p_.setPen(style_.text);
    drawCentredText(QRectF(column.centre - unit_ / 2, plot_.center().y() - metrics_.height(), unit_,
                           2 * metrics_.height()),
                    words_.noValues);
}

PictureDrawing::Swarm PictureDrawing::swarmOf(const Column &column) const
{
    const std::vector<long double> &values = column.sample.dots;
    Swarm swarm;
    if (values.empty())
        return swarm;
    const qreal diameter =
        std::clamp(8.0 - 1.5 * std::log10(static_cast<qreal>(values.size())), 3.0, 7.0);
    // Positions up the axis, ascending as the values are.
    swarm.positions.reserve(values.size());
    for (const long double value : values)
        swarm.positions.push_back(plot_.bottom() - yOf(value));
    swarm.offsets = SwarmOffsets(swarm.positions, diameter);
    double widest = 0;
    for (const double offset : swarm.offsets)
        widest = std::max(widest, std::fabs(offset));
    // A swarm wider than its column is pressed together: dots then overlap.
    const double room = std::max(0.0, column.half - diameter / 2);
    if (widest > room)
        for (double &offset : swarm.offsets)
            offset *= room / widest;
    swarm.radius = diameter / 2;
    swarm.reach = std::min(widest, room) + swarm.radius;
    return swarm;
}

void PictureDrawing::drawDots(const Column &column, const Swarm &swarm)
{
    // A rim of the background sets each dot off the marks under it.
    p_.setPen(QPen(style_.background, 0.8));
    p_.setBrush(withAlpha(column.colour, 215));
    for (size_t i = 0; i < swarm.positions.size(); ++i)
        p_.drawEllipse(
            QPointF(column.centre + swarm.offsets[i], plot_.bottom() - swarm.positions[i]),
            swarm.radius, swarm.radius);
    p_.setBrush(Qt::NoBrush);
}

void PictureDrawing::drawDensity(const Column &column)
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
        return;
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
}

void PictureDrawing::drawFarOut(const Column &column)
{
    // The values far out, each a dot on the strip's middle, as a box plot
    // draws them: one alone stands out, many make a line.
    constexpr qreal Radius = 2.5;
    p_.setPen(QPen(style_.background, 0.8));
    p_.setBrush(withAlpha(strongColour(column.colour), 200));
    for (const long double value : column.sample.outliers)
        p_.drawEllipse(QPointF(column.centre, yOf(value)), Radius, Radius);
    p_.setBrush(Qt::NoBrush);
}

void PictureDrawing::drawWhisker(qreal x, qreal from, qreal to, const QColor &colour, qreal width)
{
    // A halo of the background keeps the whisker clear over the dots.
    for (const auto &[pen, extra] : {std::pair{style_.background, 2.5}, std::pair{colour, 0.0}}) {
        // The extra 2.5 leaves 1.25 units of background on each side. Flat caps stop the line
        // exactly at the interval's ends.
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
    // The bar reaches at least 20 units from the centre even with few values or none. A reach of
    // 37 makes it 43, with the whisker at 47.
    const qreal whiskerX = column.centre + across + 4;
    const QColor strong = strongColour(column.colour);
    if (sample.ciLow && sample.ciHigh)
        drawWhisker(whiskerX, yOf(sample.ciLow), yOf(sample.ciHigh), strong, 2);
    const qreal y = yOf(sample.mean);
    // The background goes first and 2.5 units wider, which sets the bar off from the dots. The bar
    // runs on to the right edge of the whisker's caps, so it also marks the mean on the interval.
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
    drawCentredText(names, words_.difference);
    // By the names where they fit, otherwise by the sheets.
    const QString name = data_.DifferenceName();
    const QString sheets =
        shown_.from == &data_.x ? QStringLiteral("X − Y") : QStringLiteral("Y − X");
    drawCentredText(names.translated(0, line),
                    metrics_.horizontalAdvance(name) <= names.width() ? name : sheets);
    if (!hasDifference())
        return;
    const long double zero = *shown_.subtracted->mean;
    const long double difference = *shown_.value;
    const qreal zeroY = yOf(zero);
    const qreal pointY = yOfDifference(difference);
    // Where each mean meets the difference axis; the other mean meets the
    // point only while the axis has the value axis's scale.
    const qreal centreX = plot_.left() + 0.7 * unit_;
    const qreal centreY = plot_.left() + 1.95 * unit_;
    const bool fromX = shown_.from == &data_.x;
    p_.setPen(QPen(style_.faint.darker(style_.IsDark() ? 70 : 130), 1, Qt::DashLine));
    p_.drawLine(QPointF(fromX ? centreY : centreX, zeroY), QPointF(differenceAxisX_, zeroY));
    if (differenceLevel_ && shown_.from->mean)
        p_.drawLine(QPointF(fromX ? centreX : centreY, yOf(shown_.from->mean)),
                    QPointF(differenceX_, pointY));

    // The difference axis: as long as zero and the interval need, with
    // ticks of its own step, labelled from zero.
    long double from = std::min(0.0L, shown_.low.value_or(difference));
    long double to = std::max(0.0L, shown_.high.value_or(difference));
    std::vector<long double> marks;
    const RoundTicks *ticks = &differenceTicks_;
    if (differenceLevel_) {
        // At least zero and the round value next to it beyond the interval,
        // where the plot has room for them.
        ticks = &ticks_;
        for (const long double mark :
             RoundTicks::MultiplesOf(ticks_.step, std::floor(from / ticks_.step) * ticks_.step,
                                     std::ceil(to / ticks_.step) * ticks_.step))
            if (zero + mark >= low_ && zero + mark <= high_)
                marks.push_back(mark);
    } else {
        marks = differenceTicks_.values;
    }
    if (!marks.empty()) {
        from = std::min(from, marks.front());
        to = std::max(to, marks.back());
    }
    p_.setPen(QPen(style_.text, 1));
    p_.drawLine(QPointF(differenceAxisX_, yOfDifference(from)),
                QPointF(differenceAxisX_, yOfDifference(to)));
    for (const long double mark : marks) {
        const qreal y = yOfDifference(mark);
        p_.drawLine(QPointF(differenceAxisX_, y), QPointF(differenceAxisX_ + TickLength, y));
        p_.drawText(QRectF(differenceAxisX_ + TickLength + 3, y - line / 2,
                           area_.right() - differenceAxisX_ - TickLength - 3, line),
                    Qt::AlignLeft | Qt::AlignVCenter, ticks->Label(mark, data_.decimalMark));
    }
    // A scale of its own says its power of ten above its top.
    if (!differenceLevel_ && differenceTicks_.power != 0)
        drawPower(differenceAxisX_ - 6, yOfDifference(to) - line, differenceTicks_.power);

    drawBootstrap();
    if (shown_.low && shown_.high)
        drawWhisker(differenceX_, yOfDifference(*shown_.low), yOfDifference(*shown_.high),
                    style_.text, 2);
    p_.setPen(QPen(style_.background, 1.5));
    p_.setBrush(style_.text);
    p_.drawEllipse(QPointF(differenceX_, pointY), 5, 5);
    p_.setBrush(Qt::NoBrush);

    // Its figure beside it, clear of the dashed lines.
    const QString figure = data_.valueForm.Text(difference, data_.decimalMark);
    const qreal width = metrics_.horizontalAdvance(figure) + 4;
    const QRectF label(differenceX_ + 9, pointY - line / 2, width, line);
    if (label.right() < differenceAxisX_ - 2) {
        p_.fillRect(label, style_.background);
        p_.setPen(style_.text);
        p_.drawText(label, Qt::AlignCenter, figure);
    }
}

qreal PictureDrawing::yOfDifference(long double d) const
{
    const qreal zeroY = yOf(*shown_.subtracted->mean);
    return static_cast<qreal>(
        std::clamp(static_cast<long double>(zeroY) - d * static_cast<long double>(differenceScale_),
                   -1.0e6L, 1.0e6L));
}

// The bootstrap distribution of the difference as a half-violin to the
// right of its interval, on the difference axis's scale and in its
// direction, half as wide as the room up to that axis, under the interval
// and the point.
void PictureDrawing::drawBootstrap()
{
    const BootstrapShape &shape = data_.bootstrap;
    if (!data_.drawBootstrap || shape.density.empty())
        return;
    const long double sign = data_.choices.swapped ? -1 : 1;
    const qreal base = differenceX_ + 4;
    const qreal width = (differenceAxisX_ - differenceX_) * 0.5;
    QPolygonF outline;
    outline << QPointF(base, yOfDifference(sign * shape.from));
    const long double step = (shape.to - shape.from) / (BootstrapShape::Points - 1);
    for (size_t i = 0; i < shape.density.size(); ++i)
        outline << QPointF(base + width * static_cast<qreal>(shape.density[i]),
                           yOfDifference(sign * (shape.from + static_cast<long double>(i) * step)));
    outline << QPointF(base, yOfDifference(sign * shape.to));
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
    // The box is 1.1 units wide against 1.25 between the centres, so long names are shortened
    // before they can meet.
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
    const QString confidence = ConfidenceText::Percent(data_.confidence) + words_.interval;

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
        entry(words_.values, [&](const QRectF &r) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(mark);
            p_.drawEllipse(r.center(), 3, 3);
            p_.setBrush(Qt::NoBrush);
        });
    if (density)
        entry(words_.density, [&](const QRectF &r) {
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
        entry(words_.farOut, [&](const QRectF &r) {
            p_.setPen(Qt::NoPen);
            p_.setBrush(mark);
            p_.drawEllipse(r.center(), 2.5, 2.5);
            p_.setBrush(Qt::NoBrush);
        });
    entry(words_.mean, [&](const QRectF &r) {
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
    entry(words_.quartiles, [&](const QRectF &r) {
        p_.setPen(QPen(withAlpha(mark, 130), 1));
        p_.setBrush(withAlpha(mark, 30));
        p_.drawRect(r.adjusted(1, 2, -1, -2));
        p_.drawLine(QPointF(r.left() + 1, r.center().y()), QPointF(r.right() - 1, r.center().y()));
        p_.setBrush(Qt::NoBrush);
    });
    if (data_.drawBootstrap && !data_.bootstrap.density.empty() && hasDifference())
        entry(words_.bootstrap, [&](const QRectF &r) {
            // A half-violin: flat on the left, a bump to the right.
            QPainterPath half;
            half.moveTo(r.left() + 3, r.top());
            half.quadTo(r.right() + 2, r.center().y(), r.left() + 3, r.bottom());
            half.closeSubpath();
            p_.setPen(QPen(withAlpha(mark, 130), 1));
            p_.setBrush(withAlpha(mark, 46));
            p_.drawPath(half);
            p_.setBrush(Qt::NoBrush);
        });
}

} // namespace

DifferenceAxis ScaleDifferenceAxis(long double from, long double to, qreal valueScale, qreal zeroY,
                                   qreal top, qreal bottom, qreal line)
{
    DifferenceAxis axis;
    axis.scale = valueScale;
    // Point and interval on the value axis's scale, where they take room
    // enough to keep the ticks' labels apart.
    if (static_cast<qreal>(to - from) * valueScale >= 4 * line || !(to > from))
        return axis;
    const qreal height = bottom - top;
    // Three ticks at least: zero and a round value on each side, or two on one.
    const int most =
        std::max(3, static_cast<int>(static_cast<qreal>(DifferenceShare) * height / (2.2 * line)));
    const RoundTicks ticks = RoundTicks::Over(from, to, most);
    if (ticks.values.empty())
        return axis;
    const long double roundFrom = std::floor(from / ticks.step) * ticks.step;
    const long double roundTo = std::ceil(to / ticks.step) * ticks.step;
    // As tall as nearly half the plot, on the plot where zero is.
    qreal scale = static_cast<qreal>(DifferenceShare * static_cast<long double>(height) /
                                     (roundTo - roundFrom));
    if (roundTo > 0)
        scale = std::min(scale, (zeroY - top) / static_cast<qreal>(roundTo));
    if (roundFrom < 0)
        scale = std::min(scale, (bottom - zeroY) / static_cast<qreal>(-roundFrom));
    if (!(scale > valueScale * 1.5))
        return axis;
    axis.level = false;
    axis.scale = scale;
    axis.ticks = ticks;
    axis.ticks.values = RoundTicks::MultiplesOf(ticks.step, roundFrom, roundTo);
    return axis;
}

void DrawResultsPicture(QPainter &painter, const QRectF &area, const PictureData &data,
                        const PictureStyle &style)
{
    if (data.paired)
        DrawPairedPicture(painter, area, data, style);
    else
        PictureDrawing(painter, area, data, style).draw();
}
