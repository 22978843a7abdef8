#pragma once

#include "estimation/Estimates.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>

// The generator of resample `index` of a kind of resampling (`stream`:
// each kind draws its own numbers) under a seed: mt19937_64 seeded with a
// SplitMix64 mix of the three, so each resample's draws depend on nothing
// but these — not on the thread that draws them, nor on the resamples
// before it.
//   (1, 0, 0) and (1, 0, 1) → different generators; (1, 0, 0) twice → the same
std::mt19937_64 ResampleGenerator(uint64_t seed, uint64_t stream, uint64_t index);

// Runs draw(index, slot) for index 0 … count − 1, in blocks on the
// program's workers, at most `slotCount` blocks at once; slot (0 … slotCount − 1)
// is the one the running block holds, for scratch space of its own. A
// resample that writes only its own result gives the same results on any
// number of threads.
// `workers` threads of the program's pool share the blocks. Once *stop is
// true (when given) no more resamples are drawn: the results are then
// incomplete, for a caller that no longer wants them.
// A resample looks at *stop once in this many draws, too.
constexpr size_t StopCheckDraws = 16384;
void ForEachResample(uint64_t count, size_t drawsPerResample, size_t slotCount, size_t workers,
                     const std::function<void(uint64_t index, size_t slot)> &draw,
                     const std::atomic<bool> *stop = nullptr);

// The workers resampling uses unless told otherwise: the program's pool.
size_t ResampleWorkers();
