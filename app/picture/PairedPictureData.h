#pragma once

#include "estimation/Figure.h"

#include <cstdint>
#include <utility>
#include <vector>

// What the picture of paired samples draws beside the two samples' own
// figures: the pairs as lines from each X value to its Y value, and the
// differences X − Y on an axis of their own with their mean and its
// interval (the paired t's).
struct PairedPicture
{
    // Pairs drawn as lines: all of them up to this many, else every k-th
    // row, evenly through the sheets.
    static constexpr int32_t LineLimit = 400;

    int32_t n = 0;                                          // the pairs kept
    int32_t leftOut = 0;                                    // rows with a value on one side only
    std::vector<std::pair<long double, long double>> lines; // (x, y) of the pairs drawn
    // The differences as dots (ascending) while there are few enough, as a
    // density strip from min to max beyond, with the values far out.
    std::vector<long double> dots;
    std::vector<float> density;
    std::vector<long double> outliers;
    Figure min, max;
    Figure mean, ciLow, ciHigh;
};
