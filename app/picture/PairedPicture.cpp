/*
 * Gathers the data of paired samples and paints them. MakePairedPictureData adds the pairs, their
 * differences and the paired estimates to the ordinary picture data; DrawPairedPicture hands that
 * data to a PairedDrawing for one painting. There layOut must succeed first, since it sets both
 * axes' ranges and the columns' places that the other methods read. The differences are stored as
 * X − Y throughout, and a swapped picture only changes their sign on the way to the axis and the
 * wording of the labels.
 */
#include "app/picture/PairedPicture.h"

#include "app/cli/ConfidenceText.h"
#include "app/picture/Beeswarm.h"
#include "app/picture/DensityStrip.h"
#include "app/picture/FigureText.h"
#include "app/picture/RoundTicks.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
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

// One vertical value axis: its range and round ticks, mapped onto a span of
// the plot.
struct Axis
{
    long double low = 0, high = 1;
    RoundTicks ticks;
    qreal top = 0, bottom = 1;

    // Over the figures given, padded; false when there are none.
    bool over(std::initializer_list<Figure> figures, int maxTicks)
    {
        // Both stay empty until the first finite figure, so missing and infinite figures neither
        // widen the range nor count as data.
        std::optional<long double> from, to;
        for (const Figure &f : figures) {
            if (!f || !std::isfinite(*f))
                continue;
            from = from ? std::min(*from, *f) : *f;
            to = to ? std::max(*to, *f) : *f;
        }
        if (!from)
            return false;
        low = *from;
        high = *to;
        if (!RoundTicks::PadSpan(low, high))
            return false;
        ticks = RoundTicks::Over(low, high, maxTicks);
        return true;
    }

    // Painter coordinates grow downwards, so low lands on bottom and high on top. With top 20,
    // bottom 120 and a range of 0 to 10, the value 2.5 gives 120 - 0.25 * 100 = 95. The clamp
    // bounds the coordinate for values far outside the range.
    qreal yOf(long double value) const
    {
        const long double at = bottom - (value - low) / (high - low) * (bottom - top);
        return static_cast<qreal>(std::clamp(at, -1.0e6L, 1.0e6L));
    }
};

class PairedDrawing
{
public:
    // Dereferences data.paired, so the pairs must be present. The painter, data and style are kept
    // as references and must outlive the object. The metrics are taken for the painter's own
    // device, so that measured widths fit the text drawn there.
    PairedDrawing(QPainter &painter, const QRectF &area, const PictureData &data,
                  const PictureStyle &style)
        : p_(painter), area_(area), data_(data), paired_(*data.paired), style_(style),
          metrics_(style.font, painter.device()), sign_(data.choices.swapped ? -1 : 1),
          english_(data.choices.words == PictureChoices::Words::English)
    {
    }

    void draw();

private:
    // Computes the axes and columns; false when the area is too small or no finite value gives an
    // axis, and then nothing else may be drawn.
    bool layOut();
    void drawAxis(const Axis &axis, qreal x, bool labelsLeft, qreal gridFrom, qreal gridTo);
    void drawPairs();
    void drawMean(const PictureSample &sample, qreal x, const QColor &colour);
    void drawDifferences();
    void drawWhisker(qreal x, qreal from, qreal to, const QColor &colour);
    void drawLabels();
    void drawText(const QRectF &box, const QString &text, int flags = Qt::AlignCenter)
    {
        p_.drawText(box, flags, metrics_.elidedText(text, Qt::ElideRight, box.width()));
    }
    // A difference's place on its axis: X − Y, or Y − X when swapped.
    qreal dy(long double d) const { return differences_.yOf(sign_ * d); }
    // Negating swaps which end of an interval is the lower one; Axis::over takes the smallest and
    // largest itself, so the order does not matter there.
    Figure signed_(const Figure &d) const { return d ? Figure(sign_ * *d) : std::nullopt; }
    QString words(const char *japanese, const char *english) const
    {
        return QString::fromUtf8(english_ ? english : japanese);
    }
    // Moves the colour away from the background: lighter on a dark style, darker on a light one.
    QColor strong(const QColor &colour) const
    {
        return style_.IsDark() ? colour.lighter(115) : colour.darker(125);
    }

    QPainter &p_;
    QRectF area_;
    const PictureData &data_;
    const PairedPicture &paired_;
    const PictureStyle &style_;
    QFontMetricsF metrics_;
    long double sign_;
    bool english_;

    Axis values_, differences_;
    qreal valueAxisX_ = 0, xColumn_ = 0, yColumn_ = 0;
    qreal differenceColumn_ = 0, differenceAxisX_ = 0, columnHalf_ = 0;
};

bool PairedDrawing::layOut()
{
    // Room is kept above the plot for the key, one line, and below it for two lines of names and
    // counts.
    const qreal line = metrics_.height();
    const qreal top = area_.top() + Margin + line + 8;
    const qreal bottom = area_.bottom() - Margin - 2 * line - 6;
    if (bottom - top < 2 * line)
        return false;
    // One tick for about 2.2 lines of text keeps the labels apart: a plot 220 high with lines of
    // 20 asks for at most 5.
    const int maxTicks = std::max(2, static_cast<int>((bottom - top) / (2.2 * line)));
    const PictureSample &x = data_.x;
    const PictureSample &y = data_.y;
    if (!values_.over({x.min, x.max, y.min, y.max}, maxTicks))
        return false;
    // Zero is among the figures so that the dashed zero line has a place on the axis even when the
    // differences all lie on one side of it.
    differences_.over({signed_(paired_.min), signed_(paired_.max), signed_(paired_.ciLow),
                       signed_(paired_.ciHigh), 0.0L},
                      maxTicks);
    for (Axis *axis : {&values_, &differences_}) {
        axis->top = top;
        axis->bottom = bottom;
    }

    // Needs the ticks, so both axes must have their ranges before the labels are measured.
    auto labelWidth = [&](const Axis &axis) {
        qreal width = 0;
        for (const long double tick : axis.ticks.values)
            width = std::max(width, metrics_.horizontalAdvance(
                                        FixedText(tick, axis.ticks.decimals, data_.decimalMark)));
        return width;
    };
    valueAxisX_ = area_.left() + Margin + labelWidth(values_) + TickLength + 4;
    differenceAxisX_ = area_.right() - Margin - labelWidth(differences_) - TickLength - 4;
    const qreal width = differenceAxisX_ - valueAxisX_;
    // X, Y and the differences, with room for the lines between X and Y.
    xColumn_ = valueAxisX_ + 0.17 * width;
    // Fractions of the width between the axes: with the value axis at 50 and a width of 400, X
    // stands at 118, Y at 282, the differences at 386, and half a column is 40.
    yColumn_ = valueAxisX_ + 0.58 * width;
    differenceColumn_ = valueAxisX_ + 0.84 * width;
    columnHalf_ = 0.1 * width;
    // Also refuses a negative width, which arises when the labels alone fill the area.
    return columnHalf_ > line;
}

void PairedDrawing::drawAxis(const Axis &axis, qreal x, bool labelsLeft, qreal gridFrom,
                             qreal gridTo)
{
    const qreal line = metrics_.height();
    for (const long double tick : axis.ticks.values) {
        const qreal y = axis.yOf(tick);
        // An empty span, as the differences' axis passes it, means no grid lines. Where there are
        // some, they come before the tick so that the tick lies on top.
        if (gridTo > gridFrom) {
            p_.setPen(QPen(style_.faint, 1));
            p_.drawLine(QPointF(gridFrom, y), QPointF(gridTo, y));
        }
        p_.setPen(QPen(style_.text, 1));
        const qreal outward = labelsLeft ? -TickLength : TickLength;
        p_.drawLine(QPointF(x + outward, y), QPointF(x, y));
        const QString label = FixedText(tick, axis.ticks.decimals, data_.decimalMark);
        if (labelsLeft)
            p_.drawText(QRectF(area_.left(), y - line / 2, x - TickLength - 3 - area_.left(), line),
                        Qt::AlignRight | Qt::AlignVCenter, label);
        else
            p_.drawText(
                QRectF(x + TickLength + 3, y - line / 2, area_.right() - x - TickLength - 3, line),
                Qt::AlignLeft | Qt::AlignVCenter, label);
    }
    p_.setPen(QPen(style_.text, 1));
    p_.drawLine(QPointF(x, axis.top), QPointF(x, axis.bottom));
}

void PairedDrawing::drawPairs()
{
    const size_t count = paired_.lines.size();
    // Fainter lines the more there are, so that where they crowd shows.
    const int alpha = std::clamp(
        static_cast<int>(220 / std::sqrt(static_cast<double>(std::max<size_t>(1, count)) / 10.0)),
        40, 200);
    // The clamped alpha is 200 for 10 pairs, 69 for 100 and 40 for 400, which makes the lines'
    // opacity 120, 54 and 40.
    const QColor lineColour = withAlpha(style_.text, alpha / 2 + 20);
    p_.setPen(QPen(lineColour, count > 100 ? 0.8 : 1.2));
    for (const auto &[x, y] : paired_.lines)
        p_.drawLine(QPointF(xColumn_, values_.yOf(x)), QPointF(yColumn_, values_.yOf(y)));
    const qreal radius = count > 100 ? 2.0 : 3.5;
    p_.setPen(Qt::NoPen);
    // The dots follow after all the lines, so no line crosses over them; X's come first, then Y's,
    // each with its own colour.
    for (const auto &[end, colour] : {std::pair{true, style_.x}, std::pair{false, style_.y}}) {
        p_.setBrush(withAlpha(colour, std::min(230, alpha + 30)));
        for (const auto &[x, y] : paired_.lines)
            p_.drawEllipse(QPointF(end ? xColumn_ : yColumn_, values_.yOf(end ? x : y)), radius,
                           radius);
    }
    p_.setBrush(Qt::NoBrush);
}

void PairedDrawing::drawWhisker(qreal x, qreal from, qreal to, const QColor &colour)
{
    // Two passes: a wider one in the background colour clears a rim around the whisker, then the
    // coloured one is drawn on it. The ends may come in either order, as they do when the
    // difference is swapped.
    for (const auto &[pen, extra] : {std::pair{style_.background, 2.5}, std::pair{colour, 0.0}}) {
        p_.setPen(QPen(pen, 2 + extra, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(QPointF(x, from), QPointF(x, to));
        p_.drawLine(QPointF(x - CapWidth / 2, from), QPointF(x + CapWidth / 2, from));
        p_.drawLine(QPointF(x - CapWidth / 2, to), QPointF(x + CapWidth / 2, to));
    }
}

void PairedDrawing::drawMean(const PictureSample &sample, qreal x, const QColor &colour)
{
    if (!sample.mean)
        return;
    const qreal y = values_.yOf(*sample.mean);
    const qreal half = 0.5 * columnHalf_;
    // The wider background stroke first, so that the bar stands out from what lies beneath it.
    for (const auto &[pen, width] :
         {std::pair{style_.background, 6.0}, std::pair{strong(colour), 3.5}}) {
        p_.setPen(QPen(pen, width, Qt::SolidLine, Qt::FlatCap));
        p_.drawLine(QPointF(x - half, y), QPointF(x + half, y));
    }
}

void PairedDrawing::drawDifferences()
{
    const Axis &axis = differences_;
    const qreal zero = axis.yOf(0);
    // A factor below 100 makes QColor::darker lighten, so the zero line stands out from the faint
    // colour on dark and light backgrounds alike.
    p_.setPen(QPen(style_.faint.darker(style_.IsDark() ? 70 : 130), 1, Qt::DashLine));
    p_.drawLine(QPointF(differenceColumn_ - columnHalf_, zero), QPointF(differenceAxisX_, zero));

    const QColor colour = style_.text;
    if (!paired_.dots.empty()) {
        // Dots shrink as they grow in number: 10 give 6.5, 100 give 5, 1000 give 3.5, within 3 to
        // 7.
        const qreal diameter =
            std::clamp(8.0 - 1.5 * std::log10(static_cast<qreal>(paired_.dots.size())), 3.0, 7.0);
        std::vector<double> positions;
        positions.reserve(paired_.dots.size());
        // Up the axis in order, whichever way the differences run.
        std::vector<long double> dots = paired_.dots;
        // The stored dots ascend as X − Y. Swapped, -3, -1, 2 are taken from the end and negated
        // to -2, 1, 3, so the positions still ascend.
        if (sign_ < 0)
            std::reverse(dots.begin(), dots.end());
        // Heights above the axis's bottom, which grow with the value; the drawing below turns them
        // back into painter coordinates.
        for (const long double d : dots)
            positions.push_back(axis.bottom - dy(d));
        const std::vector<double> offsets = SwarmOffsets(positions, diameter);
        double widest = 0;
        for (const double offset : offsets)
            widest = std::max(widest, std::fabs(offset));
        const double room = std::max(0.0, columnHalf_ - diameter / 2);
        // Narrows the whole swarm by one factor when it is wider than the column: with room 37 and
        // a widest offset of 74, each offset is halved. Heights stay exact, though dots may then
        // overlap.
        const double squeeze = widest > room ? room / widest : 1.0;
        p_.setPen(Qt::NoPen);
        p_.setBrush(withAlpha(colour, 150));
        for (size_t i = 0; i < positions.size(); ++i)
            p_.drawEllipse(QPointF(differenceColumn_ - 0.35 * columnHalf_ + offsets[i] * squeeze,
                                   axis.bottom - positions[i]),
                           diameter / 2, diameter / 2);
    } else if (!paired_.density.empty() && paired_.min && paired_.max &&
               *paired_.max > *paired_.min) {
        // Point j of the density stands at an even share of the way from min to max: with three
        // points from -2 to 4, the middle one is at 1.
        const long double from = *paired_.min;
        const long double to = *paired_.max;
        const auto last = static_cast<long double>(paired_.density.size() - 1);
        QPolygonF outline;
        const qreal centre = differenceColumn_ - 0.35 * columnHalf_;
        // Up the right side, then back along the left in reverse, so that the points form one
        // closed outline. At least half a unit on either side keeps the strip visible where the
        // density is near zero.
        for (size_t j = 0; j < paired_.density.size(); ++j)
            outline << QPointF(centre + std::max<qreal>(0.5, paired_.density[j] * columnHalf_),
                               dy(from + (to - from) * static_cast<long double>(j) / last));
        for (size_t j = paired_.density.size(); j-- > 0;)
            outline << QPointF(centre - std::max<qreal>(0.5, paired_.density[j] * columnHalf_),
                               dy(from + (to - from) * static_cast<long double>(j) / last));
        p_.setPen(QPen(withAlpha(colour, 200), 1));
        p_.setBrush(withAlpha(colour, 70));
        p_.drawPolygon(outline);
        p_.setPen(Qt::NoPen);
        p_.setBrush(withAlpha(colour, 170));
        for (const long double value : paired_.outliers)
            p_.drawEllipse(QPointF(centre, dy(value)), 2.5, 2.5);
    }
    p_.setBrush(Qt::NoBrush);

    if (!paired_.mean)
        return;
    // Right of the swarm or strip, which is shifted left of the column's centre to leave this
    // room.
    const qreal at = differenceColumn_ + 0.75 * columnHalf_;
    if (paired_.ciLow && paired_.ciHigh)
        drawWhisker(at, dy(*paired_.ciLow), dy(*paired_.ciHigh), colour);
    const qreal mean = dy(*paired_.mean);
    // The rim in the background colour parts the mean's point from the whisker it sits on.
    p_.setPen(QPen(style_.background, 1.5));
    p_.setBrush(colour);
    p_.drawEllipse(QPointF(at, mean), 5, 5);
    p_.setBrush(Qt::NoBrush);
}

void PairedDrawing::drawLabels()
{
    const qreal line = metrics_.height();
    const qreal below = values_.bottom + 6;
    // Slightly less than the distance between the columns, so that the two centred names cannot
    // run into each other: columns at 118 and 282 give boxes 38 to 198 and 202 to 362.
    const qreal width = yColumn_ - xColumn_ - 4;
    for (const auto &[sample, x, colour] :
         {std::tuple{&data_.x, xColumn_, style_.x}, std::tuple{&data_.y, yColumn_, style_.y}}) {
        const QRectF name(x - width / 2, below, width, line);
        p_.setPen(strong(colour));
        drawText(name, sample->name);
    }
    p_.setPen(style_.text);
    QString pairs = words("%1 組", "%1 pairs").arg(paired_.n);
    if (paired_.leftOut > 0)
        pairs += words("（片方だけの %1 行は除く）", " (%1 rows with one side only left out)")
                     .arg(paired_.leftOut);
    // Fewer lines than pairs means only every k-th was drawn, and the count says so.
    if (static_cast<int32_t>(paired_.lines.size()) < paired_.n)
        pairs += words("、線は %1 組", ", lines for %1").arg(paired_.lines.size());
    drawText(QRectF(xColumn_ - width / 2, below + line, yColumn_ - xColumn_ + width, line), pairs);

    const qreal namesLeft = differenceColumn_ - columnHalf_ - 6;
    const QRectF names(namesLeft, below, area_.right() - Margin - namesLeft, line);
    drawText(names, words("組ごとの差", "Paired differences"));
    const bool swapped = sign_ < 0;
    const QString name = (swapped ? data_.y.name : data_.x.name) + QStringLiteral(" − ") +
                         (swapped ? data_.x.name : data_.y.name);
    // A name too wide for its box gives way to the plain letters instead of being cut, because
    // losing its end would hide what is subtracted.
    drawText(names.translated(0, line),
             metrics_.horizontalAdvance(name) <= names.width()
                 ? name
                 : (swapped ? QStringLiteral("Y − X") : QStringLiteral("X − Y")));

    // The key: the mean and its interval.
    const qreal y = area_.top() + Margin + line / 2;
    qreal x = area_.left() + Margin;
    p_.setPen(QPen(style_.text, 3.5, Qt::SolidLine, Qt::FlatCap));
    p_.drawLine(QPointF(x, y), QPointF(x + 14, y));
    p_.setPen(style_.text);
    const QString mean = words("平均", "Mean");
    p_.drawText(QRectF(x + 18, y - line / 2, metrics_.horizontalAdvance(mean) + 4, line),
                Qt::AlignLeft | Qt::AlignVCenter, mean);
    // Moves past the first entry by its measured text, which differs between the languages.
    x += 18 + metrics_.horizontalAdvance(mean) + 14;
    p_.setPen(QPen(style_.text, 2, Qt::SolidLine, Qt::FlatCap));
    p_.drawLine(QPointF(x + 7, y - 7), QPointF(x + 7, y + 7));
    p_.drawLine(QPointF(x + 3, y - 7), QPointF(x + 11, y - 7));
    p_.drawLine(QPointF(x + 3, y + 7), QPointF(x + 11, y + 7));
    p_.setPen(style_.text);
    const QString interval = ConfidenceText::Percent(data_.confidence) +
                             words("% 信頼区間（差の平均）", "% CI of the mean difference");
    p_.drawText(QRectF(x + 18, y - line / 2, area_.right() - Margin - x - 18, line),
                Qt::AlignLeft | Qt::AlignVCenter, interval);
}

void PairedDrawing::draw()
{
    // The painter belongs to the caller, so its state is restored on both ways out.
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing);
    p_.setRenderHint(QPainter::TextAntialiasing);
    p_.setFont(style_.font);
    p_.fillRect(area_, style_.background);
    if (!layOut()) {
        p_.setPen(style_.text);
        drawText(area_, words("描ける組がありません", "No pairs to draw"));
        p_.restore();
        return;
    }
    // The order is the stacking: the value axis with its grid lies underneath, then the pairs,
    // then the mean bars, set outside the columns so that they stay clear of the lines' ends.
    drawAxis(values_, valueAxisX_, true, valueAxisX_, yColumn_ + columnHalf_);
    drawPairs();
    drawMean(data_.x, xColumn_ - 0.55 * columnHalf_, style_.x);
    drawMean(data_.y, yColumn_ + 0.55 * columnHalf_, style_.y);
    drawAxis(differences_, differenceAxisX_, false, 0, 0);
    drawDifferences();
    drawLabels();
    p_.restore();
}

} // namespace

void DrawPairedPicture(QPainter &painter, const QRectF &area, const PictureData &data,
                       const PictureStyle &style)
{
    PairedDrawing(painter, area, data, style).draw();
}

PictureData MakePairedPictureData(const Estimates &kept, const PairedEstimates &estimates,
                                  const PairedValues &pairs, const QByteArray &nameX,
                                  const QByteArray &nameY, char decimalMark)
{
    PictureData data = MakePictureData(kept, nameX, nameY, pairs.x, pairs.y, decimalMark);
    PairedPicture picture;
    const PairedTestEstimates &paired = estimates.paired;
    picture.n = pairs.n;
    picture.leftOut = pairs.leftOut;
    picture.mean = paired.meanDifference;
    picture.ciLow = paired.ciLow;
    picture.ciHigh = paired.ciHigh;
    const auto n = static_cast<size_t>(pairs.n);
    // Rounds up so that at most LineLimit pairs are kept: 400 give step 1, 401 give step 2 and 201
    // lines, 1000 give step 3 and 334 lines. With no pairs the first branch applies and n - 1
    // cannot wrap around.
    const size_t step = n <= PairedPicture::LineLimit ? 1 : (n - 1) / PairedPicture::LineLimit + 1;
    for (size_t i = 1; i <= n; i += step)
        picture.lines.emplace_back(pairs.x[i], pairs.y[i]);

    // One element more than the pairs, because the values are counted from 1 as in pairs.x and
    // pairs.y.
    SampleValues differences(n + 1, 0);
    std::optional<long double> low, high;
    for (size_t i = 1; i <= n; ++i) {
        const long double d = pairs.x[i] - pairs.y[i];
        differences.set(i, d);
        low = low ? std::min(*low, d) : d;
        high = high ? std::max(*high, d) : d;
    }
    // With an infinite difference min and max stay empty, and then no density is made below.
    if (low && std::isfinite(*low) && std::isfinite(*high)) {
        picture.min = *low;
        picture.max = *high;
    }
    if (n > 0 && n <= static_cast<size_t>(PictureData::DotLimit)) {
        for (size_t i = 1; i <= n; ++i)
            picture.dots.push_back(differences[i]);
        // drawDifferences relies on this ascending order.
        std::sort(picture.dots.begin(), picture.dots.end());
    } else if (n > 0 && picture.min) {
        // Silverman's rule from the differences' sd; far out beyond 4 sd.
        const long double sd = paired.sdDifference.value_or(0);
        const long double mean = paired.meanDifference.value_or(0);
        // The bandwidth shrinks slowly with the count: for n = 100000 it is 0.9 * sd * 0.1 = 0.09
        // sd.
        DensityStrip strip =
            DensityStrip::Of(differences, pairs.n, *picture.min, *picture.max,
                             0.9L * sd * std::pow(static_cast<long double>(n), -0.2L),
                             PictureData::DensityPoints, mean - 4 * sd, mean + 4 * sd);
        picture.density = std::move(strip.density);
        picture.outliers = std::move(strip.outliers);
    }
    data.paired = std::move(picture);
    return data;
}
