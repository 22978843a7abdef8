#pragma once

#include "reals/ExtendedArray.h"
#include "reals/ZeroedAllocator.h"

#include <atomic>
#include <cstddef>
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
// Its storage comes untouched from the system (ZeroedAllocator), so that
// the workers that sort into it are the first to touch its pages: zeroing
// 160 MB on one thread first takes a tenth of a second.
// distinct, when given, is set to how many distinct values there are (−0
// and +0 apart), counted on the way.
//   {_, 2, 1, 2, −0, +0} → {−0, +0, 1, 2, 2}, distinct 4
using SortedSample = std::vector<long double, ZeroedAllocator<long double>>;
SortedSample SortedValues(const ExtendedArray &values, int32_t n, size_t *distinct = nullptr);
// Empties a sorted sample, its storage given back on one of the program's
// workers, so that the caller need not wait while the system takes back its
// pages (20 ms for 10^7 values).
void ReleaseSorted(SortedSample &sample);
// The same in place. Once *stop is true (when given) the workers give up
// within a few milliseconds, leaving the values in no order, for a caller
// that no longer wants them.
//   {3, −0, 1, +0, −2} → {−2, −0, +0, 1, 3}
void SortValues(std::vector<long double> &values, const std::atomic<bool> *stop = nullptr);
