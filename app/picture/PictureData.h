#pragma once

#include "analysis/SampleCollection.h"
#include "app/picture/FigureText.h"
#include "app/picture/PairedPictureData.h"
#include "app/picture/PictureChoices.h"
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

// The bootstrap distribution of mean X − mean Y: a Gaussian kernel density
// of the resampled differences at BootstrapShape::Points points from `from`
// to `to`, its peak 1; empty without resamples, or when they do not spread.
// The picture turns it about where it shows Y − X.
//   replicates around −2 → a bump around −2
struct BootstrapShape
{
    static constexpr int Points = 128;
    long double from = 0, to = 0;
    std::vector<float> density;
};
BootstrapShape BootstrapShapeOf(const std::vector<long double> &replicates);
// A difference of the means as shown: from minus subtracted, its interval.
struct ShownDifference
{
    const PictureSample *from = nullptr;
    const PictureSample *subtracted = nullptr;
    Figure value, low, high;
};

// Everything the picture draws, made from the estimates and the collected
// values (off the user-interface thread for large samples); drawing it then
// takes no pass over the values.
struct PictureData
{
    static constexpr int32_t DotLimit = 2000;
    static constexpr int DensityPoints = 512;

    PictureSample x, y;
    // Mean X − mean Y with Student's and Welch's intervals.
    TestEstimates student, welch;
    // Beside the interval, as estimation plots draw it; drawBootstrap off
    // leaves it out.
    BootstrapShape bootstrap;
    bool drawBootstrap = true;
    long double confidence = 0.95L;
    char decimalMark = '.';
    ValueForm valueForm; // of the figures in the values' units
    PictureChoices choices;

    // Paired samples: the pairs and their differences, drawn instead of the
    // samples apart (DrawPairedPicture).
    std::optional<PairedPicture> paired;

    // The difference the choices ask for: X − Y, or Y − X when swapped,
    // with the chosen interval. Gardner–Altman: its axis has its zero level
    // with the subtracted sample's mean, so its point lies level with the
    // other mean.
    //   X {1, 2, 3}, Y {2, 4, 6} → X − Y = −2, Student's −5.584 … 1.584
    //   swapped                  → Y − X = 2, −1.584 … 5.584
    ShownDifference Difference() const;
    // Its name, "Ｘ変数 − Ｙ変数".
    QString DifferenceName() const;
};

// The picture's data of two collected samples (element 0 unused, values
// 1 … n as the estimates counted them), their names (CP932) and their
// estimates, with the default choices.
//   X {1, 2, 3}, Y {2, 4, 6} → x.dots {1, 2, 3}, difference −2 (2 − 4)
//   n = 10^6 each            → no dots, a density of DensityPoints points each, and
//                              the values beyond 3 interquartile ranges from the box
PictureData MakePictureData(const Estimates &estimates, const QByteArray &nameX,
                            const QByteArray &nameY, const SampleValues &valuesX,
                            const SampleValues &valuesY, char decimalMark);
// The same in two steps, for a window that keeps the part of a sample that
// did not change: each sample's part without its name, from its estimates
// and values, then the picture of two with their names.
//   {1, 2, 3} → dots {1, 2, 3}, no name yet
PictureSample MakePictureSample(const SampleEstimates &sample, const SampleValues &values);
PictureData MakePictureData(const Estimates &estimates, const QByteArray &nameX,
                            const QByteArray &nameY, PictureSample x, PictureSample y,
                            char decimalMark);
