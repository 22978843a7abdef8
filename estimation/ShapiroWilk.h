#pragma once

#include "estimation/Estimates.h"
#include "reals/ExtendedArray.h"

#include <cstdint>

// The Shapiro–Wilk test of normality by Royston's 1995 algorithm (AS R94),
// as R's shapiro.test gives it: the coefficients from the normal scores by
// Royston's polynomials, W as the squared correlation of the coefficients
// with the ordered values, and its p-value from the normalising transforms
// for 4 … 11 and 12 … 5000 values (exact for 3).
//   {_, 1, 2, 4}            → W 0.96429, p 0.63689
//   fewer than 3 or more than 5000 values, or all equal → empty
struct NormalityTest
{
    Figure w, p;
};
NormalityTest ShapiroWilkTest(const ExtendedArray &values, int32_t n);
