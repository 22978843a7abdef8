/*
 * Reduces a large sample to a density curve whose peak is 1 and a sorted, capped list of the
 * values outside the fences. Worker slots count blocks of values into bins, a second callback
 * merges each finished block, and a Gaussian kernel then smooths the merged counts. The smoothing
 * therefore costs time by the number of points, not of values.
 */
#include "app/picture/DensityStrip.h"

#include "threads/OrderedBlocks.h"
#include "threads/Processors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

DensityStrip DensityStrip::Of(const SampleValues &values, int32_t n, long double low,
                              long double high, long double bandwidth, int points,
                              long double fenceLow, long double fenceHigh)
{
    DensityStrip strip;
    std::vector<float> &density = strip.density;
    density.assign(static_cast<size_t>(std::max(points, 1)), 1.0f);
    // Written as a negation so that a NaN bound also returns here, with every point 1 and no
    // outliers. It also keeps the division for the scale away from zero.
    if (!(high > low) || n <= 0 || points < 2)
        return strip;

    // Blocks of values binned on all cores, each slot into counts of its own,
    // added up in order.
    constexpr int32_t BlockSize = 1 << 18;
    const auto bins = static_cast<size_t>(points);
    // Puts low on the first bin and high on the last. With low 0, high 10 and 101 points the scale
    // is 10, so 2.57 lies at 25.7 and is counted in bin 26.
    const double scale = static_cast<double>((points - 1) / (high - low));
    // Rounds up: 262144 values make one block, 262145 make two.
    const auto blocks = static_cast<size_t>((n - 1) / BlockSize + 1);
    const size_t slotCount = std::min(blocks, UsableProcessors());
    std::vector<std::vector<uint32_t>> slotCounts(slotCount, std::vector<uint32_t>(bins, 0));
    std::vector<std::vector<long double>> slotOutliers(slotCount);
    std::vector<double> counts(bins, 0.0);
    RunOrderedBlocks(
        blocks, slotCount,
        [&](size_t block, size_t slot) {
            std::vector<uint32_t> &binned = slotCounts[slot];
            std::vector<long double> &far = slotOutliers[slot];
            // Values start at element 1, so block 0 covers 1 to 262144 and block 1 starts at
            // 262145.
            const int32_t first = static_cast<int32_t>(block) * BlockSize + 1;
            const int32_t last = std::min(n, first + BlockSize - 1);
            for (int32_t i = first; i <= last; ++i) {
                const long double value = values[static_cast<size_t>(i)];
                // The cap holds for each block, as the merge empties the list; one block never
                // needs to supply more than the whole strip may keep.
                if ((value < fenceLow || value > fenceHigh) && far.size() < MaxOutliers)
                    far.push_back(value);
                // Values are at least low: the offset is never negative.
                const double at = static_cast<double>(value - low) * scale;
                ++binned[std::min(static_cast<size_t>(at + 0.5), bins - 1)];
            }
        },
        [&](size_t, size_t slot) {
            std::vector<uint32_t> &binned = slotCounts[slot];
            // Taking the count and leaving zero readies the slot for its next block; a count left
            // behind would be added twice.
            for (size_t b = 0; b < bins; ++b)
                counts[b] += std::exchange(binned[b], 0);
            std::vector<long double> &far = slotOutliers[slot];
            for (size_t k = 0; k < far.size() && strip.outliers.size() < MaxOutliers; ++k)
                strip.outliers.push_back(far[k]);
            far.clear();
            return true;
        });

    const double sigma = std::max(1.0, static_cast<double>(bandwidth) * scale);
    // The kernel is cut at four sigma, where it has fallen to about 0.0003 of its centre: sigma
    // 2.5 reaches 10 bins. Taking the minimum before the cast keeps a huge bandwidth within int.
    const auto reach = static_cast<int>(std::min(4 * sigma, static_cast<double>(points)));
    std::vector<double> kernel(static_cast<size_t>(reach) + 1);
    for (int k = 0; k <= reach; ++k)
        kernel[static_cast<size_t>(k)] = std::exp(-0.5 * (k / sigma) * (k / sigma));

    std::vector<double> smooth(density.size(), 0.0);
    for (int b = 0; b < points; ++b) {
        const double count = counts[static_cast<size_t>(b)];
        if (count == 0)
            continue;
        const int from = std::max(0, b - reach);
        const int to = std::min(points - 1, b + reach);
        for (int j = from; j <= to; ++j)
            smooth[static_cast<size_t>(j)] += count * kernel[static_cast<size_t>(std::abs(j - b))];
    }
    const double peak = *std::max_element(smooth.begin(), smooth.end());
    for (size_t j = 0; j < density.size(); ++j)
        density[j] = peak > 0 ? static_cast<float>(smooth[j] / peak) : 1.0f;
    // Sorting comes after the cap, so a full list holds the first outliers in sample order, not
    // the most extreme ones.
    std::sort(strip.outliers.begin(), strip.outliers.end());
    return strip;
}
