#pragma once

#include "analysis/SampleCollection.h"
#include "estimation/Estimates.h"

#include <cstdint>

// One sample's sums, taken in blocks on several threads and added in block
// order, so the figures are the same on any number of processors. The mean
// is refined by the mean deviation from it, as R's mean() is.
//   {_, 1, 2, 3}, n 3 → mean 2, ss 2, min 1, max 3
//   n 0               → everything empty
struct SampleMoments
{
    int32_t n = 0;
    Figure mean; // n ≥ 1
    Figure ss;   // Σ (x − mean)², n ≥ 1
    Figure min, max;
};
SampleMoments ComputeMoments(const SampleValues &values, int32_t n);

// Σ |x − centre| and Σ (|x − centre| − meanDeviation)² over values 1 … n,
// in the same blocks: the two passes of the Levene statistics.
//   {_, 1, 2, 6}, centre 2 → 5; with meanDeviation 5/3 → 14/3
long double SumAbsoluteDeviations(const SampleValues &values, int32_t n, long double centre);
long double SumSquaredAbsoluteDeviations(const SampleValues &values, int32_t n, long double centre,
                                         long double meanDeviation);
