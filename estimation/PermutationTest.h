#pragma once

#include "estimation/Estimates.h"

#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

// The two-sided permutation test of mean X − mean Y: the m + n values
// reshuffled into groups of m and n settings.resamples times, and
// p = (1 + r)/(B + 1), r the reshuffles whose |difference| is at least the
// observed one (Phipson and Smyth: a p-value from random reshuffles is never
// 0). Drawn on the program's workers; the same p for a seed on any number
// of threads (`workers` of the program's pool, 0: all). Empty for an empty
// sample.
//   X {1, 2, 3}, Y {4, 5, 6}: only the observed split and its mirror of the
//   20 reach |−3|, so p ≈ (1 + B/10)/(B + 1)
PermutationEstimates PermutationTest(std::span<const long double> x, std::span<const long double> y,
                                     ResampleSettings settings, size_t workers = 0,
                                     const std::atomic<bool> *stop = nullptr);
