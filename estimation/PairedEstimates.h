#pragma once

#include "estimation/PairedFigures.h"
#include "reals/ExtendedArray.h"

#include <cstdint>

// The pairing rule: row i of X pairs with row i of Y. A row with a value on
// one side only (past the end of the shorter sample, or a missing value,
// which a sample holds as a NaN) is left out and counted. The kept pairs
// are values 1 … n of x and y, as CollectSamples gives samples.
//   X {_, 1, 2, 3}, Y {_, 2, 4} → x {_, 1, 2}, y {_, 2, 4}, n 2, leftOut 1
struct PairedValues
{
    ExtendedArray x{0}, y{0};
    int32_t n = 0;
    int32_t leftOut = 0;
};
PairedValues PairRows(const ExtendedArray &valuesX, int32_t nx, const ExtendedArray &valuesY,
                      int32_t ny);

// The paired figures of the kept pairs at confidence 0 < C < 1. Never
// throws on the data; a figure it cannot give is empty.
//   R's sleep, group 1 as X, group 2 as Y → t −4.0621, df 9, p 0.0028329, d_z −1.2845,
//                                          r 0.79517, V 0, p 0.0091
PairedEstimates EstimatePaired(const PairedValues &pairs, long double confidence = 0.95L);
