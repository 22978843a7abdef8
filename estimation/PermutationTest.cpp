#include "estimation/PermutationTest.h"

#include "estimation/ResampleStreams.h"
#include "estimation/UniformIndex.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace {

constexpr uint64_t PermutationStream = 2;
// The scratch of the reshuffles together stays within this: a slot's order
// of the values is 4 bytes a value.
constexpr size_t ScratchBytes = size_t{256} << 20;

struct Scratch
{
    std::vector<uint32_t> order; // a permutation of 0 … N − 1, the identity between reshuffles
    std::vector<uint32_t> swaps;
};

} // namespace

PermutationEstimates PermutationTest(std::span<const long double> x, std::span<const long double> y,
                                     ResampleSettings settings, size_t workers,
                                     const std::atomic<bool> *stop)
{
    PermutationEstimates test;
    test.settings = settings;
    if (x.empty() || y.empty())
        return test;
    std::vector<long double> pooled(x.begin(), x.end());
    pooled.insert(pooled.end(), y.begin(), y.end());
    const size_t total = pooled.size();
    // The reshuffle draws the smaller group; its sum's distance from its
    // share of the whole sum is a fixed multiple of |mean X − mean Y|.
    const std::span<const long double> drawn = x.size() <= y.size() ? x : y;
    const size_t k = drawn.size();
    long double sum = 0, magnitude = 0;
    for (const long double v : pooled) {
        sum += v;
        magnitude += std::fabs(v);
    }
    const long double share = sum * static_cast<long double>(k) / static_cast<long double>(total);
    long double observed = 0;
    for (const long double v : drawn)
        observed += v;
    // A reshuffle that gives the observed groups again, or the mirror, sums
    // its values in another order: far below any real distance between sums.
    const long double threshold = std::fabs(observed - share) - 1e-14L * magnitude;

    const size_t slotCount =
        std::clamp<size_t>(ScratchBytes / (sizeof(uint32_t) * total), 1, ResampleWorkers());
    workers = workers == 0 ? ResampleWorkers() : workers;
    std::vector<Scratch> scratch(slotCount);
    std::vector<unsigned char> reaches(settings.resamples, 0);
    ForEachResample(
        settings.resamples, k, slotCount, workers,
        [&](uint64_t index, size_t slot) {
            Scratch &s = scratch[slot];
            if (s.order.empty()) {
                s.order.resize(total);
                for (size_t i = 0; i < total; ++i)
                    s.order[i] = static_cast<uint32_t>(i);
                s.swaps.resize(k);
            }
            std::mt19937_64 generator = ResampleGenerator(settings.seed, PermutationStream, index);
            SmallIndices draw(generator);
            long double drawnSum = 0;
            size_t swapped = 0;
            // A reshuffle of 10^7 values gives up within a few milliseconds
            // once stopped, what it gave unused.
            for (; swapped < k; ++swapped) {
                if (swapped % StopCheckDraws == 0 && stop && stop->load(std::memory_order_relaxed))
                    break;
                const size_t i = swapped;
                const size_t j = i + draw(static_cast<uint32_t>(total - i));
                std::swap(s.order[i], s.order[j]);
                s.swaps[i] = static_cast<uint32_t>(j);
                drawnSum += pooled[s.order[i]];
            }
            for (size_t i = swapped; i-- > 0;)
                std::swap(s.order[i], s.order[s.swaps[i]]);
            reaches[index] = std::fabs(drawnSum - share) >= threshold;
        },
        stop);
    const auto count = std::count(reaches.begin(), reaches.end(), 1);
    test.pTwoSided =
        static_cast<long double>(1 + count) / (static_cast<long double>(settings.resamples) + 1);
    return test;
}
