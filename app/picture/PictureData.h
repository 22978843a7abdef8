#pragma once

#include "analysis/SampleCollection.h"
#include "app/picture/PairedPictureData.h"
#include "estimation/Estimates.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// What the results picture shows of one sample: its figures, and its values
// in the form the picture draws them, as dots while there are few enough to
// tell apart, as a density strip beyond.
struct PictureSample
{
    QString name; // the variable's name, "X" or "Y" where it has none
    int32_t n = 0;
    Figure mean, ciLow, ciHigh, min, q1, median, q3, max;
    std::vector<long double> dots;     // n ≤ PictureData::DotLimit: the values, ascending
    std::vector<float> density;        // beyond: DensityPoints points from min to max, peak 1,
    std::vector<long double> outliers; // and the values far out (DensityStrip), ascending
};

// The bootstrap distribution of the difference the picture shows (mean
// Y − mean X): a Gaussian kernel density of the resampled differences at
// BootstrapShape::Points points from `from` to `to`, its peak 1; empty
// without resamples, or when they do not spread.
//   replicates of X − Y around −2 → a bump around 2
struct BootstrapShape
{
    static constexpr int Points = 128;
    long double from = 0, to = 0;
    std::vector<float> density;
};
BootstrapShape BootstrapShapeOf(const std::vector<long double> &replicates);

// Everything the picture draws, made from the estimates and the collected
// values (off the user-interface thread for large samples); drawing it then
// takes no pass over the values.
struct PictureData
{
    static constexpr int32_t DotLimit = 2000;
    static constexpr int DensityPoints = 512;

    PictureSample x, y;
    // Gardner–Altman: the difference axis has its zero at X's mean, so it
    // shows mean Y − mean X, whose point lies level with Y's mean; the
    // interval is Student's.
    Figure difference, differenceLow, differenceHigh;
    // Beside the interval, as estimation plots draw it; drawBootstrap off
    // leaves it out.
    BootstrapShape bootstrap;
    bool drawBootstrap = true;
    long double confidence = 0.95L;
    char decimalMark = '.';
    int valueDecimals = 3; // of the figures in the values' units (ValueDecimals)

    // Paired samples: the pairs and their differences, drawn instead of the
    // samples apart (DrawPairedPicture).
    std::optional<PairedPicture> paired;

    // The name of the difference shown, "Ｙ変数 − Ｘ変数".
    QString DifferenceName() const;
};

// The picture's data of two collected samples (element 0 unused, values
// 1 … n as the estimates counted them), their names (CP932) and their
// estimates.
//   X {1, 2, 3}, Y {2, 4, 6} → x.dots {1, 2, 3}, difference 2 (4 − 2)
//   n = 10^6 each            → no dots, a density of DensityPoints points each, and
//                              the values beyond 3 interquartile ranges from the box
PictureData MakePictureData(const Estimates &estimates, const QByteArray &nameX,
                            const QByteArray &nameY, const SampleValues &valuesX,
                            const SampleValues &valuesY, char decimalMark);
