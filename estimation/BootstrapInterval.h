#pragma once

#include "estimation/Estimates.h"

#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

// The BCa bootstrap interval (Efron 1987) of mean X − mean Y.

// Limits of the BCa interval at confidence C from bootstrap replicates of
// an estimate, as R's boot.ci(type = "bca") forms them: z₀ = Φ⁻¹(share of
// replicates below the estimate), the levels Φ(z₀ + (z₀ + z_α)/(1 − a(z₀ +
// z_α))), each read from the sorted replicates at (B + 1)·level, between two
// of them interpolated on the normal scale. Empty when no replicate, or
// every one, lies below the estimate, or a is not finite.
//   replicates 1 … 100, estimate 50.5, a 0, C 0.9 → about 5.05 … 95.95
struct BcaLimits
{
    Figure low, high;
};
BcaLimits BcaInterval(std::vector<long double> replicates, long double estimate,
                      long double acceleration, long double confidence);

// The acceleration of mean X − mean Y from the jackknife: with each value's
// influence l (x − x̄ for X, −(y − ȳ) for Y) weighted by its sample's size as
// Davison and Hinkley do for separate samples, a = Σ l³/n³ / (6 (Σ l²/n²)^1.5).
// Empty without spread.
//   X {1, 2, 6}, Y {0, 1} → a = (14/27 − 0)/(6 (14/9 + 0.5/4)^1.5) ≈ 0.0396
Figure MeanDifferenceAcceleration(std::span<const long double> x, std::span<const long double> y);

// settings.resamples resamples of both samples, each within itself, drawn
// on `workers` threads of the program's pool (0: all of them); the same
// figures for a seed on any number of threads. Empty for an empty sample.
// Once *stop is true the figures are left incomplete (ForEachResample).
BootstrapEstimates BootstrapMeanDifference(std::span<const long double> x,
                                           std::span<const long double> y, long double confidence,
                                           ResampleSettings settings, size_t workers = 0,
                                           const std::atomic<bool> *stop = nullptr);

// The mean as every resampling figure takes it: the sum in order, over n.
long double PlainMean(std::span<const long double> values);
