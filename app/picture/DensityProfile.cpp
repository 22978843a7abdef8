/*
 * Smooths a sample into a curve: values are counted into the nearest of evenly spaced points, each
 * filled point spreads a Gaussian over its neighbours, and the sum is divided by its peak. After
 * the counting, the work depends on the points and the bandwidth, not on n.
 */
#include "app/picture/DensityProfile.h"

#include <algorithm>
#include <cmath>

std::vector<float> DensityProfile(const SampleValues &values, int32_t n, long double low,
                                  long double high, long double bandwidth, int points)
{
    // A flat curve of ones, at least one point long, is the answer when there is no range or no
    // value to count.
    std::vector<float> density(static_cast<size_t>(std::max(points, 1)), 1.0f);
    if (!(high > low) || n <= 0 || points < 2)
        return density;

    std::vector<double> counts(density.size(), 0.0);
    // Points per unit of value: low 0, high 10 and 11 points give 1, so 3.4 is counted at point 3.
    const long double scale = (points - 1) / (high - low);
    for (int32_t i = 1; i <= n; ++i) {
        const long double at = (values[static_cast<size_t>(i)] - low) * scale;
        const auto bin = static_cast<long>(std::lround(at));
        counts[static_cast<size_t>(std::clamp(bin, 0L, static_cast<long>(points - 1)))] += 1;
    }

    // Sigma is in points. The kernel stops at 4 sigma, where its weight is about 0.0003 of the
    // centre's, or at the curve's length if that is less.
    const double sigma = std::max(1.0, static_cast<double>(bandwidth * scale));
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
    return density;
}
