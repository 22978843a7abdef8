#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// The k-th smallest (1 ≤ k ≤ the count) of a set of pair values that is
// never stored: row i holds value(i, j) for the columns firstColumn[i] ≤ j <
// columns, and value(i, j), defined for every column, never falls as i or j
// grows. The Walsh averages (d_i + d_j)/2 of sorted d are such rows (j ≥ i),
// and so are the differences x_i − y_j of sorted x and of y sorted from the
// largest down. Each round counts the values below and up to a pivot (the
// median of a few values drawn from those still in question) with one walk
// down the columns, in time of the order of rows + columns, and keeps the
// side that holds the k-th; once few are left they are gathered and
// selected. The draws are seeded, and the result is the k-th value
// whatever they are.
//   sorted d {1, 2, 4}: Walsh averages 1 1.5 2 2.5 3 4 → k 4 → 2.5
template <typename Value>
long double KthOfSortedRows(size_t columns, const std::vector<size_t> &firstColumn, Value value,
                            uint64_t k)
{
    const size_t rows = firstColumn.size();
    std::vector<size_t> low(firstColumn), high(rows, columns), below(rows), upTo(rows);
    uint64_t smaller = 0; // values left out of question as below the k-th
    std::mt19937_64 draws(20270103);
    const uint64_t fewEnough = rows / 2 + 4096;
    constexpr int Drawn = 31;

    // Per row the first column whose value is not before the pivot: with
    // strict, the first ≥ pivot, else the first > pivot; it never grows
    // with i, so one column index walks down across all rows.
    auto boundaries = [&](long double pivot, bool strict, std::vector<size_t> &into) {
        size_t j = columns;
        for (size_t i = 0; i < rows; ++i) {
            while (j > 0 && (strict ? value(i, j - 1) >= pivot : value(i, j - 1) > pivot))
                --j;
            into[i] = std::clamp(j, low[i], high[i]);
        }
    };

    for (;;) {
        uint64_t active = 0;
        for (size_t i = 0; i < rows; ++i)
            active += high[i] - low[i];
        const uint64_t wanted = k - smaller; // 1 ≤ wanted ≤ active
        if (active <= fewEnough) {
            std::vector<long double> left;
            left.reserve(active);
            for (size_t i = 0; i < rows; ++i)
                for (size_t j = low[i]; j < high[i]; ++j)
                    left.push_back(value(i, j));
            const auto at = left.begin() + static_cast<std::ptrdiff_t>(wanted - 1);
            std::nth_element(left.begin(), at, left.end());
            return *at;
        }

        // Draws by position among the values still in question.
        std::vector<uint64_t> positions(Drawn);
        std::uniform_int_distribution<uint64_t> position(0, active - 1);
        for (uint64_t &p : positions)
            p = position(draws);
        std::sort(positions.begin(), positions.end());
        std::vector<long double> sample;
        uint64_t before = 0;
        size_t next = 0;
        for (size_t i = 0; i < rows && next < positions.size(); ++i) {
            const uint64_t length = high[i] - low[i];
            while (next < positions.size() && positions[next] < before + length)
                sample.push_back(value(i, low[i] + (positions[next++] - before)));
            before += length;
        }
        const auto middle = sample.begin() + static_cast<std::ptrdiff_t>(sample.size() / 2);
        std::nth_element(sample.begin(), middle, sample.end());
        const long double pivot = *middle;

        boundaries(pivot, true, below);
        boundaries(pivot, false, upTo);
        uint64_t less = 0, notMore = 0;
        for (size_t i = 0; i < rows; ++i) {
            less += below[i] - low[i];
            notMore += upTo[i] - low[i];
        }
        if (wanted > less && wanted <= notMore)
            return pivot;
        if (wanted <= less) {
            high.swap(below);
        } else {
            smaller += notMore;
            low.swap(upTo);
        }
    }
}
