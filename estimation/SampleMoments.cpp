#include "estimation/SampleMoments.h"

#include "estimation/DefinedFigure.h"
#include "textio/OrderedBlocks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Large enough that handing out a block costs nothing beside its sums.
constexpr int32_t ValuesPerBlock = 65536;

// The sum over values 1 … n of term(x), block by block on the workers and
// added in block order on the caller's thread.
template <typename Term> long double blockSum(const SampleValues &values, int32_t n, Term term)
{
    if (n <= 0)
        return 0;
    const auto blocks = static_cast<size_t>((n - 1) / ValuesPerBlock + 1);
    const size_t slotCount = std::min(blocks, 4 * UsableProcessors());
    std::vector<long double> partial(slotCount);
    long double sum = 0;
    RunOrderedBlocks(
        blocks, slotCount,
        [&](size_t block, size_t slot) {
            const auto first = static_cast<size_t>(block) * ValuesPerBlock + 1;
            const size_t last = std::min(static_cast<size_t>(n), first + ValuesPerBlock - 1);
            long double s = 0;
            for (size_t i = first; i <= last; ++i)
                s += term(values[i]);
            partial[slot] = s;
        },
        [&](size_t, size_t slot) {
            sum += partial[slot];
            return true;
        });
    return sum;
}

struct Range
{
    long double min = 0, max = 0;
};

Range valueRange(const SampleValues &values, int32_t n)
{
    const auto blocks = static_cast<size_t>((n - 1) / ValuesPerBlock + 1);
    const size_t slotCount = std::min(blocks, 4 * UsableProcessors());
    std::vector<Range> partial(slotCount);
    Range range{values[1], values[1]};
    RunOrderedBlocks(
        blocks, slotCount,
        [&](size_t block, size_t slot) {
            const auto first = static_cast<size_t>(block) * ValuesPerBlock + 1;
            const size_t last = std::min(static_cast<size_t>(n), first + ValuesPerBlock - 1);
            Range r{values[first], values[first]};
            for (size_t i = first + 1; i <= last; ++i) {
                const long double x = values[i];
                r.min = std::min(r.min, x);
                r.max = std::max(r.max, x);
            }
            partial[slot] = r;
        },
        [&](size_t, size_t slot) {
            range.min = std::min(range.min, partial[slot].min);
            range.max = std::max(range.max, partial[slot].max);
            return true;
        });
    return range;
}

} // namespace

SampleMoments ComputeMoments(const SampleValues &values, int32_t n)
{
    SampleMoments moments;
    moments.n = n;
    if (n <= 0)
        return moments;
    const auto count = static_cast<long double>(n);
    const long double first = blockSum(values, n, [](long double x) { return x; }) / count;
    const long double refined =
        first + blockSum(values, n, [first](long double x) { return x - first; }) / count;
    moments.mean = DefinedFigure(refined);
    if (moments.mean)
        moments.ss = DefinedFigure(blockSum(values, n, [refined](long double x) {
            const long double d = x - refined;
            return d * d;
        }));
    const Range range = valueRange(values, n);
    moments.min = DefinedFigure(range.min);
    moments.max = DefinedFigure(range.max);
    return moments;
}

long double SumAbsoluteDeviations(const SampleValues &values, int32_t n, long double centre)
{
    return blockSum(values, n, [centre](long double x) { return std::fabs(x - centre); });
}

long double SumSquaredAbsoluteDeviations(const SampleValues &values, int32_t n, long double centre,
                                         long double meanDeviation)
{
    return blockSum(values, n, [centre, meanDeviation](long double x) {
        const long double d = std::fabs(x - centre) - meanDeviation;
        return d * d;
    });
}
