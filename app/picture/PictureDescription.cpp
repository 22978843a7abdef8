/*
 * Builds one string of Japanese sentences from the picture's data: X, then Y, then the difference
 * of the means and the bootstrap distribution. Each part is added only when its figures or values
 * exist, so missing ones leave no gap in the words.
 */
#include "app/picture/PictureDescription.h"

#include "app/cli/ConfidenceText.h"
#include "app/picture/DensityStrip.h"
#include "app/picture/FigureText.h"

#include <cmath>

namespace {

QString intervalWords(const PictureData &data, const Figure &low, const Figure &high)
{
    // Both ends or nothing. The empty string lets callers append the result without a check of
    // their own.
    if (!low || !high)
        return {};
    return QStringLiteral("、") + ConfidenceText::Percent(data.confidence) +
           QStringLiteral("% 信頼区間 ") + data.valueForm.Text(low, data.decimalMark) +
           QStringLiteral(" 〜 ") + data.valueForm.Text(high, data.decimalMark);
}

QString sampleWords(const PictureData &data, const PictureSample &sample)
{
    QString words = sample.name + QStringLiteral(": n = ") + QString::number(sample.n);
    // The interval hangs on the mean: without a mean neither is said, and an empty sample reads
    // "X: n = 0。".
    if (sample.mean)
        words += QStringLiteral("、平均 ") + data.valueForm.Text(sample.mean, data.decimalMark) +
                 intervalWords(data, sample.ciLow, sample.ciHigh);
    // Dots win over density; a sample with neither ends after its mean.
    if (!sample.dots.empty())
        words += QStringLiteral("、値は点で");
    else if (!sample.density.empty())
        words += QStringLiteral("、値は密度の帯で") +
                 (sample.outliers.empty()
                      ? QString()
                      : QStringLiteral("、離れた値 ") + QString::number(sample.outliers.size()) +
                            // Only so many are kept.
                            (sample.outliers.size() >= DensityStrip::MaxOutliers
                                 ? QStringLiteral(" 個以上は点で")
                                 : QStringLiteral(" 個は点で")));
    return words + QStringLiteral("。");
}

} // namespace

QString DescribePicture(const PictureData &data)
{
    QString words = sampleWords(data, data.x) + sampleWords(data, data.y);
    // Value, interval and name all come from the data's choices, so a swapped difference is both
    // named and signed as Y − X.
    if (const ShownDifference shown = data.Difference(); shown.value)
        words += QStringLiteral("平均の差 ") + data.DifferenceName() + QStringLiteral(": ") +
                 data.valueForm.Text(shown.value, data.decimalMark) +
                 intervalWords(data, shown.low, shown.high) + QStringLiteral("。");
    if (data.drawBootstrap && !data.bootstrap.density.empty())
        words += QStringLiteral("区間の右に平均の差のブートストラップ分布。");
    return words;
}
