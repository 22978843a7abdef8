#pragma once

#include <cstdint>
#include <vector>

// The k-th smallest (from 1) of the m·n differences x_i − y_j of two sorted
// samples, found without forming them: the differences are a matrix sorted
// along its rows and columns, and each round counts, in one sweep over both
// samples, the differences below a pivot drawn from those still in play,
// until few enough remain to select among directly. Expected time
// O((m + n) log mn), memory two counts per value of x. The pivots come from
// a generator of fixed seed; the result does not depend on them.
//   x {1, 2, 5}, y {0, 3} (differences −2 −1 1 2 2 5): k 1 → −2, k 4 → 2, k 6 → 5
long double KthDifference(const std::vector<long double> &sortedX,
                          const std::vector<long double> &sortedY, uint64_t k);
