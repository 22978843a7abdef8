#pragma once

#include "reals/ExtendedArray.h"

#include <cstdint>
#include <exception>

// The pooled-variance two-sample t statistics, evaluated in exactly the
// order and grouping below; each operation rounds once to Extended and
// fails (EInvalidOp, EZeroDivide, EOverflow) where it happens.

// Group A: sums, means, sums of squared deviations (second pass), sd with
// divisor n. Order: sum_x, mean_x, sum_y, mean_y, ss_x, sd_x, ss_y, sd_y.
struct BasicStatistics
{
    Extended sumX = 0, meanX = 0, ssX = 0, sdX = 0;
    Extended sumY = 0, meanY = 0, ssY = 0, sdY = 0;
};
// values[1 … n] are the observations; element 0 is ignored.
BasicStatistics ComputeBasic(const ExtendedArray &valuesX, int32_t nx, const ExtendedArray &valuesY,
                             int32_t ny);

// Group A split by sample, for X and Y to be evaluated at the same time: each
// sample's quantities with the failure that stopped them, kept rather than
// thrown; CombineBasic then raises the failure that ComputeBasic's order
// meets first (sum_x, mean_x, sum_y, mean_y, ss_x, sd_x, ss_y, sd_y) or gives
// the whole group. The same values give bit for bit the same results.
//   ComputeBasic(x, nx, y, ny) ≡ CombineBasic(ComputeSampleBasic(x, nx), ComputeSampleBasic(y, ny))
//   x: sd overflows, y: mean fails → the failure of y's mean
struct SampleBasic
{
    Extended sum = 0, mean = 0, ss = 0, sd = 0;
    std::exception_ptr meanFailure; // in sum or mean: nothing later was evaluated
    std::exception_ptr sdFailure;   // in ss or sd
};
SampleBasic ComputeSampleBasic(const ExtendedArray &values, int32_t n);
BasicStatistics CombineBasic(const SampleBasic &x, const SampleBasic &y);

// Group B, each afresh from ss and n.
Extended Variance(Extended ss, int32_t n);         // ss / n
Extended UnbiasedVariance(Extended ss, int32_t n); // ss / (n − 1)
Extended UnbiasedSd(Extended ss, int32_t n);       // √(ss / (n − 1))

// Group C: a = (sd·sd)·n per sample, S = a_x + a_y, w = 1/n_x + 1/n_y,
// Q = (S·w) / df, se = √Q, t = (mean_x − mean_y) / se.
struct PooledStatistics
{
    int32_t df = 0;
    Extended se = 0;
    Extended t = 0;
};
PooledStatistics ComputePooled(const BasicStatistics &basic, int32_t nx, int32_t ny);
