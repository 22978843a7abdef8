#pragma once

#include "reals/ExtendedArray.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Values 1 … n of a sample in increasing order, −0 before +0, each with its
// exact bits. A large sample is sorted on the program's workers: spread into
// buckets by splitters drawn from it at fixed places, each bucket sorted on
// its own, as integers whose order is the values' order (the sign, exponent
// and significand of the x87 format as one 80-bit number, negatives turned
// over), so the result is the same on any number of processors.
//   {_, 3, −0, 1, +0, −2} → {−2, −0, +0, 1, 3}
//   n 0                    → {}
std::vector<long double> SortedValues(const ExtendedArray &values, int32_t n);
// The same in place. Once *stop is true (when given) the workers give up
// within a few milliseconds, leaving the values in no order, for a caller
// that no longer wants them.
//   {3, −0, 1, +0, −2} → {−2, −0, +0, 1, 3}
void SortValues(std::vector<long double> &values, const std::atomic<bool> *stop = nullptr);
