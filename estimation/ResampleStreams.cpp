/*
 * Turns a seed, a stream and an index into a generator, and separately spreads numbered resamples
 * over worker threads in blocks. Neither half calls the other: a draw can build its generator from
 * the index it is handed, so the block layout need not affect its numbers.
 */
#include "estimation/ResampleStreams.h"

#include "threads/OrderedBlocks.h"

#include <algorithm>

namespace {

uint64_t splitMix(uint64_t z)
{
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

std::mt19937_64 ResampleGenerator(uint64_t seed, uint64_t stream, uint64_t index)
{
    // Mixing between the XORs makes position matter: a plain seed ^ stream ^ index would give (1,
    // 2, 3) and (1, 3, 2) the same generator.
    return std::mt19937_64(splitMix(splitMix(splitMix(seed) ^ stream) ^ index));
}

size_t ResampleWorkers()
{
    return DefaultBlockWorkers();
}

void ForEachResample(uint64_t count, size_t drawsPerResample, size_t slotCount, size_t workers,
                     const std::function<void(uint64_t index, size_t slot)> &draw,
                     const std::atomic<bool> *stop)
{
    if (count == 0)
        return;
    // Blocks of about 2^17 draws: large enough to pay for handing them out.
    const uint64_t perBlock =
        std::clamp<uint64_t>((uint64_t{1} << 17) / std::max<size_t>(drawsPerResample, 1), 1, 256);
    // Rounds up, relying on count ≥ 1: 1000 draws each give 131 per block, so 300 resamples make
    // 299 / 131 + 1 = 3 blocks, the last with 38.
    const uint64_t blocks = (count - 1) / perBlock + 1;
    slotCount = std::max<size_t>(slotCount, 1);
    RunOrderedBlocks(
        blocks, slotCount,
        [&](size_t block, size_t slot) {
            const uint64_t first = block * perBlock;
            const uint64_t last = std::min(count, first + perBlock);
            for (uint64_t index = first; index < last; ++index) {
                // Leaves this block only; a block started later returns at its own first check.
                if (stop && stop->load(std::memory_order_relaxed))
                    return;
                draw(index, slot);
            }
        },
        [](size_t, size_t) { return true; }, std::min(workers, slotCount));
}
