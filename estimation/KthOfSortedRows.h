#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

// The k-th smallest (1 ≤ k ≤ the count) of a set of pair values that is
// never stored: row i holds value(i, j) for the columns firstColumn[i] ≤ j <
// columns, and value(i, j), defined for every column, never falls as i or j
// grows. The Walsh averages (d_i + d_j)/2 of sorted d are such rows (j ≥ i),
// and so are the differences x_i − y_j of sorted x and of y sorted from the
// largest down. Each round draws values from those still in question, takes
// two of them that bracket the k-th's place among the draws, and counts the
// values below the one and up to the other with one walk down the columns
// each, in time of the order of rows + columns; a round keeps a few hundredth
// of the values, so 5·10^11 Walsh averages of 10^6 differences take some six
// rounds. Once few are left they are gathered and selected. The draws are
// seeded, and the result is the k-th value whatever they are.
//   sorted d {1, 2, 4}: Walsh averages 1 1.5 2 2.5 3 4 → k 4 → 2.5
namespace kth_of_sorted_rows {

// Each value counted once.
struct Unweighted
{
    uint64_t row(size_t) const { return 1; }
    uint64_t before(size_t j) const { return j; } // the weight of columns 0 … j − 1
    size_t column(size_t low, size_t, uint64_t offset) const { return low + offset; }
};

// Row i stands for rowCounts[i] equal rows, column j for the columns
// columnsBefore[j + 1] − columnsBefore[j] equal columns.
struct Weighted
{
    const std::vector<uint64_t> &rowCounts;
    const std::vector<uint64_t> &columnsBefore; // columns + 1 of them, from 0
    uint64_t row(size_t i) const { return rowCounts[i]; }
    uint64_t before(size_t j) const { return columnsBefore[j]; }
    // The column of [low, high) that holds the given offset of their weight.
    size_t column(size_t low, size_t high, uint64_t offset) const
    {
        const auto from = columnsBefore.begin() + static_cast<std::ptrdiff_t>(low) + 1;
        const auto to = columnsBefore.begin() + static_cast<std::ptrdiff_t>(high) + 1;
        return static_cast<size_t>(std::upper_bound(from, to, columnsBefore[low] + offset) - from) +
               low;
    }
};

// The columns as Index (32 bits where they fit: four row-long arrays of
// them at 10^7 rows are 160 MB instead of 320 MB).
template <typename Index, typename Weights, typename Value>
long double Kth(size_t columns, const std::vector<size_t> &firstColumn, const Weights &weights,
                Value value, uint64_t k)
{
    const size_t rows = firstColumn.size();
    std::vector<Index> low(firstColumn.begin(), firstColumn.end());
    std::vector<Index> high(rows, static_cast<Index>(columns)), below(rows), upTo(rows);
    uint64_t smaller = 0; // values left out of question as below the k-th
    std::mt19937_64 draws(20270103);
    const uint64_t fewEnough = rows / 2 + 4096;
    // More draws where a walk is long: a round then keeps a smaller part,
    // so fewer rounds (each two walks) are made, for draws that cost far
    // less than a walk.
    const size_t drawn = std::clamp<size_t>((rows + columns) / 64, 1023, 65535);
    // The values of row i's columns [from, to).
    const auto weightOf = [&](size_t i, size_t from, size_t to) {
        return weights.row(i) * (weights.before(to) - weights.before(from));
    };

    // Per row the first column whose value is not before the pivot: with
    // strict, the first ≥ pivot, else the first > pivot; it never grows
    // with i, so one column index walks down across all rows.
    auto boundaries = [&](long double pivot, bool strict, std::vector<Index> &into) {
        size_t j = columns;
        uint64_t before = 0;
        for (size_t i = 0; i < rows; ++i) {
            while (j > 0 && (strict ? value(i, j - 1) >= pivot : value(i, j - 1) > pivot))
                --j;
            into[i] = static_cast<Index>(std::clamp<size_t>(j, low[i], high[i]));
            before += weightOf(i, low[i], into[i]);
        }
        return before; // how many in question lie before it
    };

    for (;;) {
        uint64_t active = 0, cells = 0;
        for (size_t i = 0; i < rows; ++i) {
            active += weightOf(i, low[i], high[i]);
            cells += high[i] - low[i];
        }
        const uint64_t wanted = k - smaller; // 1 ≤ wanted ≤ active
        if (cells <= fewEnough) {
            if constexpr (std::is_same_v<Weights, Unweighted>) {
                std::vector<long double> left;
                left.reserve(cells);
                for (size_t i = 0; i < rows; ++i)
                    for (size_t j = low[i]; j < high[i]; ++j)
                        left.push_back(value(i, j));
                const auto at = left.begin() + static_cast<std::ptrdiff_t>(wanted - 1);
                std::nth_element(left.begin(), at, left.end());
                return *at;
            } else {
                std::vector<std::pair<long double, uint64_t>> left;
                left.reserve(cells);
                for (size_t i = 0; i < rows; ++i)
                    for (size_t j = low[i]; j < high[i]; ++j)
                        left.emplace_back(value(i, j), weightOf(i, j, j + 1));
                std::sort(left.begin(), left.end(),
                          [](const auto &a, const auto &b) { return a.first < b.first; });
                uint64_t counted = 0;
                for (const auto &[v, weight] : left)
                    if ((counted += weight) >= wanted)
                        return v;
                return left.back().first;
            }
        }

        // Draws by position among the values still in question, sorted.
        std::vector<uint64_t> positions(drawn);
        std::uniform_int_distribution<uint64_t> position(0, active - 1);
        for (uint64_t &p : positions)
            p = position(draws);
        std::sort(positions.begin(), positions.end());
        std::vector<long double> sample;
        sample.reserve(drawn);
        uint64_t passed = 0;
        size_t next = 0;
        for (size_t i = 0; i < rows && next < positions.size(); ++i) {
            const uint64_t length = weightOf(i, low[i], high[i]);
            while (next < positions.size() && positions[next] < passed + length) {
                const uint64_t offset = (positions[next++] - passed) / weights.row(i);
                sample.push_back(value(i, weights.column(low[i], high[i], offset)));
            }
            passed += length;
        }
        std::sort(sample.begin(), sample.end());

        // The k-th's place among the draws, and four standard errors of it
        // to each side.
        const double place = static_cast<double>(wanted) / static_cast<double>(active);
        const double margin = 4 * std::sqrt(place * (1 - place) / static_cast<double>(drawn)) +
                              2.0 / static_cast<double>(drawn);
        const auto at = [&](double fraction) {
            return static_cast<size_t>(std::clamp(fraction * static_cast<double>(drawn), 0.0,
                                                  static_cast<double>(drawn) - 1.0));
        };
        const long double from = sample[at(place - margin)];
        const long double to = sample[at(place + margin)];
        const uint64_t less = boundaries(from, true, below);
        const uint64_t notMore = boundaries(to, false, upTo);
        if (wanted <= less) {
            high.swap(below);
        } else if (wanted > notMore) {
            smaller += notMore;
            low.swap(upTo);
        } else if (notMore - less < active) {
            smaller += less;
            low.swap(below);
            high.swap(upTo);
        } else {
            // All in question lie between the two: a round about the
            // middle one instead, which leaves out at least its equals.
            const long double pivot = sample[drawn / 2];
            const uint64_t under = boundaries(pivot, true, below);
            const uint64_t upToPivot = boundaries(pivot, false, upTo);
            if (wanted > under && wanted <= upToPivot)
                return pivot;
            if (wanted <= under) {
                high.swap(below);
            } else {
                smaller += upToPivot;
                low.swap(upTo);
            }
        }
    }
}

template <typename Weights, typename Value>
long double KthIndexed(size_t columns, const std::vector<size_t> &firstColumn,
                       const Weights &weights, Value value, uint64_t k)
{
    if (columns <= UINT32_MAX)
        return Kth<uint32_t>(columns, firstColumn, weights, value, k);
    return Kth<size_t>(columns, firstColumn, weights, value, k);
}

} // namespace kth_of_sorted_rows

template <typename Value>
long double KthOfSortedRows(size_t columns, const std::vector<size_t> &firstColumn, Value value,
                            uint64_t k)
{
    return kth_of_sorted_rows::KthIndexed(columns, firstColumn, kth_of_sorted_rows::Unweighted{},
                                          value, k);
}

// The same where row i stands for rowCounts[i] equal rows and column j for
// columnCounts[j] equal columns, every row from column 0: the k-th among
// the values so counted (k ≤ Σ rowCounts · Σ columnCounts). A sample with
// many ties walks its distinct values only.
//   rows 1 ×2 and 3 ×1, columns ×2 and ×1, value(i, j) row i's + j:
//   values 1 ×4, 2 ×2, 3 ×2, 4 ×1 (k 1 … 9) → k 4 → 1, k 5 → 2, k 9 → 4
template <typename Value>
long double KthOfCountedRows(const std::vector<uint64_t> &rowCounts,
                             const std::vector<uint64_t> &columnCounts, Value value, uint64_t k)
{
    std::vector<uint64_t> columnsBefore(columnCounts.size() + 1, 0);
    for (size_t j = 0; j < columnCounts.size(); ++j)
        columnsBefore[j + 1] = columnsBefore[j] + columnCounts[j];
    return kth_of_sorted_rows::KthIndexed(
        columnCounts.size(), std::vector<size_t>(rowCounts.size(), 0),
        kth_of_sorted_rows::Weighted{rowCounts, columnsBefore}, value, k);
}
