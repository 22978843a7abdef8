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
    if (sample.q1 && sample.q3 && *sample.q3 > *sample.q1)
        spread = std::min(spread, (*sample.q3 - *sample.q1) / 1.34L);
    return 0.9L * spread * std::pow(static_cast<long double>(sample.n), -0.2L);
}

PictureSample pictureOf(const SampleEstimates &sample, const QByteArray &name,
                        const SampleValues &values, const char *unnamed)
{
    PictureSample picture;
    picture.name = name.isEmpty() ? QString::fromLatin1(unnamed) : FromCp932(name);
    picture.n = sample.n;
    picture.mean = sample.mean;
    picture.ciLow = sample.ciLow;
    picture.ciHigh = sample.ciHigh;
    picture.min = sample.min;
    picture.q1 = sample.q1;
    picture.median = sample.median;
    picture.q3 = sample.q3;
    picture.max = sample.max;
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
        DensityStrip strip =
            DensityStrip::Of(values, sample.n, *sample.min, *sample.max, bandwidthOf(sample),
                             PictureData::DensityPoints, q1 - 3 * (q3 - q1), q3 + 3 * (q3 - q1));
        picture.density = std::move(strip.density);
        picture.outliers = std::move(strip.outliers);
    }
    return picture;
}

} // namespace

ShownDifference PictureData::Difference() const
{
    const TestEstimates &test =
        choices.interval == PictureChoices::Interval::Welch ? welch : student;
    if (!choices.swapped)
        return {&x, &y, test.difference, test.ciLow, test.ciHigh};
    auto negated = [](const Figure &value) { return value ? Figure(-*value) : Figure(); };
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
    PictureData data;
    data.x = pictureOf(estimates.x, nameX, valuesX, "X");
    data.y = pictureOf(estimates.y, nameY, valuesY, "Y");
    data.student = estimates.student;
    data.welch = estimates.welch;
    data.confidence = estimates.confidence;
    data.decimalMark = decimalMark;
    data.valueForm = ValueForm::Of(estimates);
    return data;
}
