/*
 * Builds the data a picture is drawn from, out of the estimates and the raw values. Each sample
 * becomes sorted dots when it is small, or a density strip with outliers when it is large; the
 * names, tests, number form and bootstrap curve are then added around the two samples. Difference
 * gives the chosen test's result in the direction the reader picked, while the stored tests stay X
 * − Y.
 */
#include "app/picture/PictureData.h"

#include "app/picture/DensityStrip.h"
#include "textio/Cp932.h"

#include <algorithm>
#include <cmath>

namespace {

// Silverman's rule of thumb, from the spread the estimates give.
long double bandwidthOf(const SampleEstimates &sample)
{
    long double spread = sample.sd.value_or(0);
    // The smaller of sd and scaled quartile range, so that a few far values do not flatten the
    // curve. Equal quartiles are passed over, since they would make the bandwidth zero. With sd 2,
    // quartiles 1 and 2.34 and n = 32, it is 0.9 * 1 * 0.5 = 0.45.
    if (sample.q1 && sample.q3 && *sample.q3 > *sample.q1)
        spread = std::min(spread, (*sample.q3 - *sample.q1) / 1.34L);
    return 0.9L * spread * std::pow(static_cast<long double>(sample.n), -0.2L);
}

QString nameOf(const QByteArray &name, const char *unnamed)
{
    // Only a given name is decoded from CP932; the fallback is plain Latin-1.
    return name.isEmpty() ? QString::fromLatin1(unnamed) : FromCp932(name);
}

} // namespace

PictureSample MakePictureSample(const SampleEstimates &sample, const SampleValues &values)
{
    PictureSample picture;
    picture.n = sample.n;
    picture.mean = sample.mean;
    picture.ciLow = sample.ciLow;
    picture.ciHigh = sample.ciHigh;
    picture.min = sample.min;
    picture.q1 = sample.q1;
    picture.median = sample.median;
    picture.q3 = sample.q3;
    picture.max = sample.max;
    // Without values or extremes there is no range to draw over, so the dots and the density stay
    // empty.
    if (sample.n <= 0 || !sample.min || !sample.max)
        return picture;
    if (sample.n <= PictureData::DotLimit) {
        picture.dots.reserve(static_cast<size_t>(sample.n));
        for (int32_t i = 1; i <= sample.n; ++i)
            picture.dots.push_back(values[static_cast<size_t>(i)]);
        std::sort(picture.dots.begin(), picture.dots.end());
    } else {
        // Tukey's far fences: beyond them a value stands out as a dot.
        const long double q1 = sample.q1.value_or(*sample.min);
        const long double q3 = sample.q3.value_or(*sample.max);
        // Quartiles 10 and 20 put the fences at -20 and 50. When min and max stand in for missing
        // quartiles, the fences lie outside the data and no value is an outlier.
        DensityStrip strip =
            DensityStrip::Of(values, sample.n, *sample.min, *sample.max, bandwidthOf(sample),
                             PictureData::DensityPoints, q1 - 3 * (q3 - q1), q3 + 3 * (q3 - q1));
        picture.density = std::move(strip.density);
        picture.outliers = std::move(strip.outliers);
    }
    return picture;
}

// The result points to this object's own x and y, so it must not outlive it.
ShownDifference PictureData::Difference() const
{
    const TestEstimates &test =
        choices.interval == PictureChoices::Interval::Welch ? welch : student;
    if (!choices.swapped)
        return {&x, &y, test.difference, test.ciLow, test.ciHigh};
    auto negated = [](const Figure &value) { return value ? Figure(-*value) : Figure(); };
    // Negation turns the interval round, so its ends trade places: -2.46 … -0.70 becomes 0.70 …
    // 2.46.
    return {&y, &x, negated(test.difference), negated(test.ciHigh), negated(test.ciLow)};
}

QString PictureData::DifferenceName() const
{
    const ShownDifference shown = Difference();
    return shown.from->name + QStringLiteral(" − ") + shown.subtracted->name;
}

PictureData MakePictureData(const Estimates &estimates, const QByteArray &nameX,
                            const QByteArray &nameY, const SampleValues &valuesX,
                            const SampleValues &valuesY, char decimalMark)
{
    return MakePictureData(estimates, nameX, nameY, MakePictureSample(estimates.x, valuesX),
                           MakePictureSample(estimates.y, valuesY), decimalMark);
}

PictureData MakePictureData(const Estimates &estimates, const QByteArray &nameX,
                            const QByteArray &nameY, PictureSample x, PictureSample y,
                            char decimalMark)
{
    PictureData data;
    data.x = std::move(x);
    data.y = std::move(y);
    // Set after the moves, which would otherwise overwrite the names.
    data.x.name = nameOf(nameX, "X");
    data.y.name = nameOf(nameY, "Y");
    data.student = estimates.student;
    data.welch = estimates.welch;
    data.bootstrap = BootstrapShapeOf(estimates.bootstrap.replicates);
    data.confidence = estimates.confidence;
    data.decimalMark = decimalMark;
    data.valueForm = ValueForm::Of(estimates);
    return data;
}

BootstrapShape BootstrapShapeOf(const std::vector<long double> &replicates)
{
    BootstrapShape shape;
    const size_t count = replicates.size();
    // The sd below divides by count - 1, and one replicate has no spread.
    if (count < 2)
        return shape;
    std::vector<long double> sorted(replicates);
    std::sort(sorted.begin(), sorted.end());
    long double sum = 0, squares = 0;
    for (const long double t : sorted)
        sum += t;
    const long double mean = sum / static_cast<long double>(count);
    for (const long double t : sorted)
        squares += (t - mean) * (t - mean);
    const long double sd = std::sqrt(squares / static_cast<long double>(count - 1));
    // Quartiles by plain index into the sorted copy: with 1000 replicates, elements 750 and 250.
    const long double iqr = sorted[3 * count / 4] - sorted[count / 4];
    const long double spread = iqr > 0 ? std::min(sd, iqr / 1.34L) : sd;
    const long double bandwidth = 0.9L * spread * std::pow(static_cast<long double>(count), -0.2L);
    // Written as a negation so that NaN is refused too; replicates that are all equal give zero
    // and end here with an empty shape.
    if (!(bandwidth > 0) || !std::isfinite(bandwidth))
        return shape;
    // Two bandwidths beyond the extremes let the curve fall off at both ends.
    shape.from = sorted.front() - 2 * bandwidth;
    shape.to = sorted.back() + 2 * bandwidth;
    shape.density.assign(BootstrapShape::Points, 0);
    const long double step = (shape.to - shape.from) / (BootstrapShape::Points - 1);
    // Each replicate adds its kernel to the points within four bandwidths.
    const auto reach = static_cast<long>(std::ceil(4 * bandwidth / step));
    std::vector<long double> density(BootstrapShape::Points, 0);
    for (const long double t : sorted) {
        // The grid point nearest the replicate. With a step of 0.05 and a bandwidth of 0.1, reach
        // is 8 points to either side; beyond that a kernel adds less than 0.0004. The loop's
        // bounds cut this window off at the grid's ends.
        const auto centre = static_cast<long>(std::lround((t - shape.from) / step));
        for (long i = std::max(0L, centre - reach);
             i <= std::min<long>(BootstrapShape::Points - 1, centre + reach); ++i) {
            const long double u = (shape.from + static_cast<long double>(i) * step - t) / bandwidth;
            density[static_cast<size_t>(i)] += std::exp(-u * u / 2);
        }
    }
    // Dividing by the peak makes the highest point 1, so the curve shows shape and not
    // probability.
    const long double peak = *std::max_element(density.begin(), density.end());
    for (size_t i = 0; i < density.size(); ++i)
        shape.density[i] = static_cast<float>(density[i] / peak);
    return shape;
}
