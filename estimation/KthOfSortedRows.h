#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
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
// The columns as Index (32 bits where they fit: four row-long arrays of
// them at 10^7 rows are 160 MB instead of 320 MB).
template <typename Index, typename Value>
long double KthOfSortedRowsAs(size_t columns, const std::vector<size_t> &firstColumn, Value value,
                              uint64_t k)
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
            before += into[i] - low[i];
        }
        return before; // how many in question lie before it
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
            const uint64_t length = high[i] - low[i];
            while (next < positions.size() && positions[next] < passed + length)
                sample.push_back(value(i, low[i] + (positions[next++] - passed)));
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

template <typename Value>
long double KthOfSortedRows(size_t columns, const std::vector<size_t> &firstColumn, Value value,
                            uint64_t k)
{
    if (columns <= UINT32_MAX)
        return KthOfSortedRowsAs<uint32_t>(columns, firstColumn, value, k);
    return KthOfSortedRowsAs<size_t>(columns, firstColumn, value, k);
}
