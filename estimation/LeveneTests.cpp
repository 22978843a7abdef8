#include "estimation/LeveneTests.h"

#include "estimation/DefinedFigure.h"
#include "estimation/FoldBlocks.h"

#include <boost/math/distributions/fisher_f.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Per centre, the sums of z − z₀ and (z − z₀)² for z = |x − centre|, with
// z₀ the first value's z, so that nothing large cancels.
struct Sums
{
    std::array<long double, 2> shifted{}, squares{};
};

// The mean absolute deviation of a sample and their sum of squares about it.
using Spread = SampleSpreads::AboutCentre;

std::array<Spread, 2> spreads(const ExtendedArray &values, int32_t n,
                              const std::array<long double, 2> &centres)
{
    const std::array<long double, 2> shift{std::fabs(values[1] - centres[0]),
                                           std::fabs(values[1] - centres[1])};
    Sums total;
    FoldBlocks(
        values, static_cast<size_t>(n), Sums{},
        [&](const ExtendedArray &v, size_t first, size_t last, Sums &part) {
            // In locals, so that the sums stay in registers through the block
            // instead of being stored at every value.
            const long double centre0 = centres[0], centre1 = centres[1];
            const long double shift0 = shift[0], shift1 = shift[1];
            long double shifted0 = part.shifted[0], squares0 = part.squares[0];
            long double shifted1 = part.shifted[1], squares1 = part.squares[1];
            for (size_t i = first; i <= last; ++i) {
                const long double x = v[i];
                const long double z0 = std::fabs(x - centre0) - shift0;
                shifted0 += z0;
                squares0 += z0 * z0;
                const long double z1 = std::fabs(x - centre1) - shift1;
                shifted1 += z1;
                squares1 += z1 * z1;
            }
            part.shifted = {shifted0, shifted1};
            part.squares = {squares0, squares1};
        },
        [&total](const Sums &part) {
            for (size_t c = 0; c < 2; ++c) {
                total.shifted[c] += part.shifted[c];
                total.squares[c] += part.squares[c];
            }
        });
    const auto count = static_cast<long double>(n);
    std::array<Spread, 2> result;
    for (size_t c = 0; c < 2; ++c) {
        result[c].mean = shift[c] + total.shifted[c] / count;
        // A NaN from squares beyond the range stays one, and no W is made.
        const long double ss = total.squares[c] - total.shifted[c] * (total.shifted[c] / count);
        result[c].ss = ss < 0 ? 0 : ss;
    }
    return result;
}

SpreadTest anova(const Spread &x, int32_t nx, const Spread &y, int32_t ny)
{
    SpreadTest test;
    const auto countX = static_cast<long double>(nx);
    const auto countY = static_cast<long double>(ny);
    const long double grand = (countX * x.mean + countY * y.mean) / (countX + countY);
    const long double between =
        countX * (x.mean - grand) * (x.mean - grand) + countY * (y.mean - grand) * (y.mean - grand);
    const auto df = static_cast<long double>(int64_t{nx} + ny - 2);
    test.w = DefinedFigure(between / ((x.ss + y.ss) / df));
    if (!test.w)
        return test;
    test.p = FigureOf([&] {
        const boost::math::fisher_f_distribution<long double, FigurePolicy> distribution(1, df);
        return cdf(complement(distribution, *test.w));
    });
    return test;
}

} // namespace

SampleSpreads SpreadsOf(const ExtendedArray &values, int32_t n, const SampleCentres &centres)
{
    if (n < 1)
        return {};
    // A centre the data leave undefined (an overflowing mean) still lets
    // the other test be made.
    auto or0 = [](const Figure &f) { return f.value_or(0); };
    const std::array<Spread, 2> both = spreads(values, n, {or0(centres.mean), or0(centres.median)});
    return {both[0], both[1]};
}

SpreadTests LeveneTests(const SampleSpreads &x, int32_t nx, const SampleCentres &centresX,
                        const SampleSpreads &y, int32_t ny, const SampleCentres &centresY)
{
    SpreadTests tests;
    if (nx < 1 || ny < 1 || int64_t{nx} + ny - 2 < 1)
        return tests;
    if (centresX.mean && centresY.mean)
        tests.levene = anova(x.aboutMean, nx, y.aboutMean, ny);
    if (centresX.median && centresY.median)
        tests.brownForsythe = anova(x.aboutMedian, nx, y.aboutMedian, ny);
    return tests;
}

SpreadTests LeveneTests(const ExtendedArray &valuesX, int32_t nx, const SampleCentres &centresX,
                        const ExtendedArray &valuesY, int32_t ny, const SampleCentres &centresY)
{
    if (nx < 1 || ny < 1 || int64_t{nx} + ny - 2 < 1)
        return {};
    return LeveneTests(SpreadsOf(valuesX, nx, centresX), nx, centresX,
                       SpreadsOf(valuesY, ny, centresY), ny, centresY);
}
