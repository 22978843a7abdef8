#include "estimation/Quartiles.h"

#include "estimation/DefinedFigure.h"
#include "estimation/FoldBlocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

namespace {

// Below this a copy and std::nth_element cost less than the bracketing.
constexpr size_t BracketedFrom = 65536;
// The spread: its size, and the margin of spread positions on each side of
// a rank's expected place. The expected place is off by about
// √(s·p(1 − p)) ≤ 45 positions for s = 8192; 192 of them (over 4 of those)
// make a miss rare and keep under 5 % of the values per bracket.
constexpr size_t SpreadSize = 8192;
constexpr double SpreadMargin = 192;
// Two ranks for each of the three quartiles; more go to the copy.
constexpr size_t MaxBrackets = 6;

// Ranks in increasing order, each selected within what lies above the last;
// the rank right after one just selected is the least of what lies above.
std::vector<long double> selectInPlace(std::vector<long double> &work,
                                       const std::vector<size_t> &ranks, size_t offset = 0)
{
    std::vector<long double> selected;
    size_t from = 0;
    for (const size_t rank : ranks) {
        const size_t k = rank - offset;
        const auto at = work.begin() + static_cast<std::ptrdiff_t>(k);
        if (k >= from) {
            if (k == from)
                std::iter_swap(at, std::min_element(at, work.end()));
            else
                std::nth_element(work.begin() + static_cast<std::ptrdiff_t>(from), at, work.end());
            from = k + 1;
        }
        selected.push_back(work[k]);
    }
    return selected;
}

std::vector<long double> selectFromCopy(const ExtendedArray &values, size_t n,
                                        const std::vector<size_t> &ranks)
{
    std::vector<long double> work(n);
    for (size_t i = 0; i < n; ++i)
        work[i] = values[i + 1];
    return selectInPlace(work, ranks);
}

// Ranks that lie close together share one bracket.
struct Bracket
{
    std::vector<size_t> ranks;
    long double low = 0, high = 0; // the values kept: low ≤ x ≤ high
    size_t below = 0;              // the values x < low
    std::vector<long double> inside;
    size_t expected = 0; // values inside, by the spread, with room to spare
};

std::vector<Bracket> bracketsFromSpread(const ExtendedArray &values, size_t n,
                                        const std::vector<size_t> &ranks)
{
    // A fixed stream of positions, so that a run is repeated exactly.
    std::vector<long double> spread(SpreadSize);
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (long double &value : spread) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        value = values[1 + static_cast<size_t>((state >> 11) % n)];
    }
    std::sort(spread.begin(), spread.end());

    const double last = static_cast<double>(SpreadSize - 1);
    auto place = [&](size_t rank) {
        return static_cast<double>(rank) / static_cast<double>(n - 1) * last;
    };
    std::vector<Bracket> brackets;
    for (const size_t rank : ranks) {
        const double lowPlace = place(rank) - SpreadMargin;
        if (!brackets.empty() && lowPlace <= place(brackets.back().ranks.back()) + SpreadMargin) {
            brackets.back().ranks.push_back(rank);
            continue;
        }
        brackets.push_back({});
        brackets.back().ranks.push_back(rank);
    }
    constexpr long double Infinity = std::numeric_limits<long double>::infinity();
    for (Bracket &b : brackets) {
        const double lowPlace = std::floor(place(b.ranks.front()) - SpreadMargin);
        const double highPlace = std::ceil(place(b.ranks.back()) + SpreadMargin);
        b.low = lowPlace <= 0 ? -Infinity : spread[static_cast<size_t>(lowPlace)];
        b.high = highPlace >= last ? Infinity : spread[static_cast<size_t>(highPlace)];
        const double share = (std::min(highPlace, last) - std::max(lowPlace, 0.0) + 1) / last;
        b.expected = static_cast<size_t>(std::min(1.0, 1.25 * share) * static_cast<double>(n));
    }
    return brackets;
}

// The pass over the values, in blocks (FoldBlocks).
void fillBrackets(const ExtendedArray &values, size_t n, std::vector<Bracket> &brackets)
{
    struct Part
    {
        std::vector<size_t> below;
        std::vector<std::vector<long double>> inside;
    };
    Part empty;
    empty.below.resize(brackets.size());
    empty.inside.resize(brackets.size());
    const size_t count = brackets.size();
    std::array<long double, MaxBrackets> lows{}, highs{};
    for (size_t b = 0; b < count; ++b) {
        // Grown block by block on this thread, the values would be copied
        // again at each doubling.
        brackets[b].inside.reserve(brackets[b].expected);
        lows[b] = brackets[b].low;
        highs[b] = brackets[b].high;
    }
    FoldBlocks(
        values, n, empty,
        [&](const ExtendedArray &v, size_t first, size_t last, Part &part) {
            // The counts stay in registers through the block.
            std::array<size_t, MaxBrackets> below{};
            for (size_t i = first; i <= last; ++i) {
                const long double x = v[i];
                for (size_t b = 0; b < count; ++b) {
                    if (x < lows[b])
                        ++below[b];
                    else if (x <= highs[b])
                        part.inside[b].push_back(x);
                }
            }
            std::copy_n(below.begin(), count, part.below.begin());
        },
        [&](const Part &part) {
            for (size_t b = 0; b < brackets.size(); ++b) {
                brackets[b].below += part.below[b];
                brackets[b].inside.insert(brackets[b].inside.end(), part.inside[b].begin(),
                                          part.inside[b].end());
            }
        });
}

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

std::vector<long double> OrderStatistics(const ExtendedArray &values, size_t n,
                                         const std::vector<size_t> &ranks)
{
    if (n < BracketedFrom || ranks.size() > MaxBrackets)
        return selectFromCopy(values, n, ranks);
    std::vector<Bracket> brackets = bracketsFromSpread(values, n, ranks);
    fillBrackets(values, n, brackets);
    for (const Bracket &b : brackets)
        if (b.below > b.ranks.front() || b.ranks.back() >= b.below + b.inside.size())
            return selectFromCopy(values, n, ranks);
    // The brackets' selections are independent: one thread each.
    std::vector<std::vector<long double>> inBrackets(brackets.size());
    {
        std::vector<std::jthread> threads;
        for (size_t i = 0; i < brackets.size(); ++i)
            threads.emplace_back([&, i] {
                Bracket &b = brackets[i];
                inBrackets[i] = selectInPlace(b.inside, b.ranks, b.below);
            });
    }
    std::vector<long double> selected;
    for (const std::vector<long double> &inBracket : inBrackets)
        selected.insert(selected.end(), inBracket.begin(), inBracket.end());
    return selected;
}

namespace {

// The quartiles from the order statistics that select(ranks) gives.
template <typename Select> Quartiles quartilesFrom(int32_t n, const Select &select)
{
    Quartiles quartiles;
    if (n <= 0)
        return quartiles;
    const auto count = static_cast<size_t>(n);
    const std::array<Position, 3> positions{positionOf(count, 0.25L), positionOf(count, 0.5L),
                                            positionOf(count, 0.75L)};
    std::vector<size_t> ranks;
    for (const Position &position : positions)
        for (const size_t k : {position.k, position.k + 1})
            if (k < count && (ranks.empty() || k > ranks.back()))
                ranks.push_back(k);
    const std::vector<long double> selected = select(ranks);
    auto statistic = [&](size_t k) {
        return selected[static_cast<size_t>(std::find(ranks.begin(), ranks.end(), k) -
                                            ranks.begin())];
    };

    std::array<Figure, 3> figures;
    for (size_t i = 0; i < positions.size(); ++i) {
        const Position &position = positions[i];
        const long double low = statistic(position.k);
        if (position.h == 0 || position.k + 1 >= count) {
            figures[i] = DefinedFigure(low);
            continue;
        }
        const long double high = statistic(position.k + 1);
        figures[i] = DefinedFigure(high == low ? low : (1 - position.h) * low + position.h * high);
    }
    quartiles.q1 = figures[0];
    quartiles.median = figures[1];
    quartiles.q3 = figures[2];
    return quartiles;
}

} // namespace

Quartiles ComputeQuartiles(const ExtendedArray &values, int32_t n)
{
    return quartilesFrom(n, [&](const std::vector<size_t> &ranks) {
        return OrderStatistics(values, static_cast<size_t>(n), ranks);
    });
}

Quartiles ComputeQuartiles(const ExtendedArray &values, int32_t n,
                           std::span<const long double> sorted)
{
    return quartilesFrom(n, [&](const std::vector<size_t> &ranks) {
        std::vector<long double> selected;
        bool zero = false;
        for (const size_t rank : ranks) {
            selected.push_back(sorted[rank]);
            zero = zero || sorted[rank] == 0;
        }
        // The zeros stand together, −0 first.
        if (zero) {
            const auto zeros = std::equal_range(sorted.begin(), sorted.end(), 0.0L);
            if (std::signbit(*zeros.first) && !std::signbit(*(zeros.second - 1)))
                return OrderStatistics(values, static_cast<size_t>(n), ranks);
        }
        return selected;
    });
}
