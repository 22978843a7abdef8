/*
 * Folds the values at 1 … n twice, each block filling its own part and a second lambda merging the
 * parts into a captured total. The first fold must be complete before the second starts, because
 * its mean is what the deviations are measured from. A figure that cannot be defined stays empty,
 * and without a first mean the second fold is skipped.
 */
#include "estimation/SampleMoments.h"

#include "estimation/DefinedFigure.h"
#include "estimation/FoldBlocks.h"

#include <algorithm>

namespace {

struct FirstPass
{
    long double sum = 0, min = 0, max = 0;
    bool any = false;
};

struct Deviations
{
    long double sum = 0, squares = 0;
};

} // namespace

SampleMoments ComputeMoments(const ExtendedArray &values, int32_t n)
{
    SampleMoments moments;
    moments.n = n;
    if (n <= 0)
        return moments;
    const auto count = static_cast<size_t>(n);

    FirstPass total;
    FoldBlocks(
        values, count, FirstPass{},
        [](const ExtendedArray &v, size_t first, size_t last, FirstPass &part) {
            // In locals, so that the sums stay in registers through the block
            // instead of being stored at every value.
            long double sum = part.sum, min = v[first], max = v[first];
            // The bounds are inclusive, and the block must hold at least one value, since v[first]
            // has already seeded the extremes.
            for (size_t i = first; i <= last; ++i) {
                const long double x = v[i];
                sum += x;
                min = std::min(min, x);
                max = std::max(max, x);
            }
            part = {sum, min, max, true};
        },
        [&total](const FirstPass &part) {
            total.sum += part.sum;
            // The first part replaces the initial zeros; otherwise {3, 5} would report a minimum
            // of 0.
            total.min = total.any ? std::min(total.min, part.min) : part.min;
            total.max = total.any ? std::max(total.max, part.max) : part.max;
            total.any = true;
        });
    moments.min = DefinedFigure(total.min);
    moments.max = DefinedFigure(total.max);
    const long double size = static_cast<long double>(n);
    const long double first = total.sum / size;
    // The extremes are already stored, so they survive a sum that leaves the range.
    if (!DefinedFigure(first))
        return moments;

    Deviations d;
    FoldBlocks(
        values, count, Deviations{},
        [first](const ExtendedArray &v, size_t from, size_t last, Deviations &part) {
            long double sum = part.sum, squares = part.squares;
            for (size_t i = from; i <= last; ++i) {
                const long double deviation = v[i] - first;
                sum += deviation;
                squares += deviation * deviation;
            }
            part = {sum, squares};
        },
        [&d](const Deviations &part) {
            d.sum += part.sum;
            d.squares += part.squares;
        });
    // Both corrections cancel the error of the first mean. Were it 2.1 for {1, 2, 3}, the
    // deviations would sum to −0.3 and their squares to 2.03, giving mean 2.1 − 0.1 = 2 and ss
    // 2.03 − 0.03 = 2.
    moments.mean = DefinedFigure(first + d.sum / size);
    // Squares beyond the range give inf − inf here: no figure, never a 0.
    const Figure ss = DefinedFigure(d.squares - d.sum * (d.sum / size));
    // Rounding can take the difference slightly below 0, which no sum of squares may be.
    if (moments.mean && ss)
        moments.ss = std::max(0.0L, *ss);
    return moments;
}
