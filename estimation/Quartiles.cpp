#include "estimation/Quartiles.h"

#include "estimation/DefinedFigure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

struct Position
{
    size_t k = 0;      // the lower order statistic, from 0
    long double h = 0; // the weight of the one above it
};

Position positionOf(size_t n, long double p)
{
    const long double index = static_cast<long double>(n - 1) * p;
    const long double k = std::floor(index);
    return {static_cast<size_t>(k), index - k};
}

} // namespace

Quartiles ComputeQuartiles(const SampleValues &values, int32_t n)
{
    Quartiles quartiles;
    if (n <= 0)
        return quartiles;
    const auto count = static_cast<size_t>(n);
    std::vector<long double> work(count);
    for (size_t i = 0; i < count; ++i)
        work[i] = values[i + 1];

    const std::array<Position, 3> positions{positionOf(count, 0.25L), positionOf(count, 0.5L),
                                            positionOf(count, 0.75L)};
    // The order statistics are asked for in increasing order, k and k + 1 of
    // one quartile before those of the next; each selection partitions only
    // what lies above the last one selected, which therefore stays in place.
    // A k below that bound is always one selected before.
    size_t selectedUpTo = 0;
    auto orderStatistic = [&](size_t k) {
        if (k >= selectedUpTo) {
            std::nth_element(work.begin() + static_cast<std::ptrdiff_t>(selectedUpTo),
                             work.begin() + static_cast<std::ptrdiff_t>(k), work.end());
            selectedUpTo = k + 1;
        }
        return work[k];
    };
    std::array<Figure, 3> figures;
    for (size_t i = 0; i < positions.size(); ++i) {
        const Position &position = positions[i];
        const long double low = orderStatistic(position.k);
        if (position.h == 0 || position.k + 1 >= count) {
            figures[i] = DefinedFigure(low);
            continue;
        }
        const long double high = orderStatistic(position.k + 1);
        figures[i] = DefinedFigure(high == low ? low : (1 - position.h) * low + position.h * high);
    }
    quartiles.q1 = figures[0];
    quartiles.median = figures[1];
    quartiles.q3 = figures[2];
    return quartiles;
}
