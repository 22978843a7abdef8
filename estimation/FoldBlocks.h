#pragma once

#include "reals/ExtendedArray.h"
#include "threads/OrderedBlocks.h"
#include "threads/Processors.h"

#include <algorithm>
#include <cstddef>
#include <vector>

// One pass over values 1 … n in blocks, on several threads: make(values,
// first, last, part) fills a block's part, starting from empty, on a worker;
// fold(part) takes it on the caller's thread, block after block in order.
// Sums folded so come out the same on any number of processors.
//   sum of {_, 1, 2, 3}: make adds values[first … last] into part, fold adds part → 6
constexpr size_t ValuesPerFoldBlock = 16384;

template <typename Part, typename Make, typename Fold>
void FoldBlocks(const ExtendedArray &values, size_t n, Part empty, Make make, Fold fold)
{
    if (n == 0)
        return;
    const size_t blocks = (n - 1) / ValuesPerFoldBlock + 1;
    const size_t slotCount = std::min(blocks, 4 * UsableProcessors());
    std::vector<Part> parts(slotCount, empty);
    RunOrderedBlocks(
        blocks, slotCount,
        [&](size_t block, size_t slot) {
            const size_t first = block * ValuesPerFoldBlock + 1;
            const size_t last = std::min(n, first + ValuesPerFoldBlock - 1);
            Part &part = parts[slot];
            part = empty;
            make(values, first, last, part);
        },
        [&](size_t, size_t slot) {
            fold(parts[slot]);
            return true;
        });
}
