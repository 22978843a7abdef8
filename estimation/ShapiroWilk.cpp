#include "estimation/ShapiroWilk.h"

#include "estimation/DefinedFigure.h"

#include <boost/math/constants/constants.hpp>
#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace {

constexpr int32_t MinValues = 3;
constexpr int32_t MaxValues = 5000;

// Royston's polynomials, lowest order first.
constexpr std::array<long double, 6> AnCoefficients{0.0L,      0.221157L, -0.147981L,
                                                    -2.07119L, 4.434685L, -2.706056L};
constexpr std::array<long double, 6> AnMinus1Coefficients{0.0L,       0.042981L, -0.293762L,
                                                          -1.752461L, 5.682633L, -3.582633L};
// The three Small sets are evaluated at n itself, the two Large ones at ln n. Both LogSd sets give
// the logarithm of the standard deviation, so pValue takes exp of them.
constexpr std::array<long double, 2> GammaSmall{-2.273L, 0.459L};
constexpr std::array<long double, 4> MeanSmall{0.544L, -0.39978L, 0.025054L, -6.714e-4L};
constexpr std::array<long double, 4> LogSdSmall{1.3822L, -0.77857L, 0.062767L, -0.0020322L};
constexpr std::array<long double, 4> MeanLarge{-1.5861L, -0.31082L, -0.083751L, 0.0038915L};
constexpr std::array<long double, 3> LogSdLarge{-0.4803L, -0.082676L, 0.0030302L};

// R's shapiro.test has this p-value where its transform for 4 … 11 values
// runs out: a W that far below 1 is beyond doubt.
constexpr long double BeyondTheTransform = 1e-99L;

long double polynomial(std::span<const long double> coefficients, long double x)
{
    // Horner's scheme from the highest order down: {2, 3} at x 4 goes 3, then 3·4 + 2 = 14.
    long double value = 0;
    for (size_t i = coefficients.size(); i-- > 0;)
        value = value * x + coefficients[i];
    return value;
}

// The coefficients a_1 … a_⌊n/2⌋ of the largest values x_(n), x_(n−1), …;
// those of the smallest are their negatives, and a middle value has none.
std::vector<long double> coefficients(int32_t n)
{
    const size_t half = static_cast<size_t>(n / 2);
    std::vector<long double> a(half);
    if (n == 3) {
        a[0] = boost::math::constants::half_root_two<long double>();
        return a;
    }
    const boost::math::normal_distribution<long double, FigurePolicy> normal;
    const auto count = static_cast<long double>(n);
    // The normal scores m of the largest values and their sum of squares Σ m²
    // over the whole sample.
    std::vector<long double> m(half);
    long double sumSquares = 0;
    for (size_t i = 0; i < half; ++i) {
        m[i] = -quantile(normal, (static_cast<long double>(i + 1) - 0.375L) / (count + 0.25L));
        sumSquares += m[i] * m[i];
    }
    sumSquares *= 2;
    const long double u = 1 / std::sqrt(count);
    const long double rootSum = std::sqrt(sumSquares);
    a[0] = polynomial(AnCoefficients, u) + m[0] / rootSum;
    size_t firstScaled = 1;
    long double scale = 0;
    if (n > 5) {
        a[1] = polynomial(AnMinus1Coefficients, u) + m[1] / rootSum;
        scale = std::sqrt((sumSquares - 2 * m[0] * m[0] - 2 * m[1] * m[1]) /
                          (1 - 2 * a[0] * a[0] - 2 * a[1] * a[1]));
        firstScaled = 2;
    } else {
        scale = std::sqrt((sumSquares - 2 * m[0] * m[0]) / (1 - 2 * a[0] * a[0]));
    }
    for (size_t i = firstScaled; i < half; ++i)
        a[i] = m[i] / scale;
    return a;
}

// 1 − W, as the squared correlation of the ordered values with their
// coefficients gives it without the rounding of W near 1.
long double oneMinusW(const std::vector<long double> &sorted, const std::vector<long double> &a)
{
    const size_t n = sorted.size();
    const long double range = sorted[n - 1] - sorted[0];
    // Measured from the smallest value, exactly, before the scaling: a large
    // common offset would otherwise take the digits of the spacing with it.
    auto scaled = [&](size_t i) { return (sorted[i] - sorted[0]) / range; };
    auto coefficient = [&](size_t i) -> long double {
        const size_t mirror = n - 1 - i;
        if (i == mirror)
            return 0;
        return i < mirror ? -a[i] : a[mirror];
    };
    long double sumA = 0;
    long double sumX = 0;
    for (size_t i = 0; i < n; ++i) {
        sumA += coefficient(i);
        sumX += scaled(i);
    }
    const long double meanA = sumA / static_cast<long double>(n);
    const long double meanX = sumX / static_cast<long double>(n);
    long double ssa = 0;
    long double ssx = 0;
    long double sax = 0;
    for (size_t i = 0; i < n; ++i) {
        const long double da = coefficient(i) - meanA;
        const long double dx = scaled(i) - meanX;
        ssa += da * da;
        ssx += dx * dx;
        sax += da * dx;
    }
    const long double root = std::sqrt(ssa * ssx);
    return std::max(0.0L, (root - sax) * (root + sax) / (ssa * ssx));
}

long double pValue(int32_t n, long double w1)
{
    const auto count = static_cast<long double>(n);
    if (n == 3) {
        const long double pi = boost::math::constants::pi<long double>();
        return std::max(0.0L, 6 / pi * (std::asin(std::sqrt(1 - w1)) - pi / 3));
    }
    long double y = std::log(w1);
    long double mean = 0;
    long double sd = 0;
    if (n <= 11) {
        const long double gamma = polynomial(GammaSmall, count);
        if (y >= gamma)
            return BeyondTheTransform;
        y = -std::log(gamma - y);
        mean = polynomial(MeanSmall, count);
        sd = std::exp(polynomial(LogSdSmall, count));
    } else {
        const long double logN = std::log(count);
        mean = polynomial(MeanLarge, logN);
        sd = std::exp(polynomial(LogSdLarge, logN));
    }
    if (std::isinf(y))
        return 1; // W is 1: the values lie on the normal scores' line
    const boost::math::normal_distribution<long double, FigurePolicy> normal(mean, sd);
    return cdf(complement(normal, y));
}

} // namespace

NormalityTest ShapiroWilkTest(const ExtendedArray &values, int32_t n)
{
    NormalityTest test;
    if (n < MinValues || n > MaxValues)
        return test;
    std::vector<long double> sorted(static_cast<size_t>(n));
    for (size_t i = 0; i < sorted.size(); ++i)
        sorted[i] = values[i + 1];
    std::sort(sorted.begin(), sorted.end());
    if (!(sorted.back() > sorted.front()) || !std::isfinite(sorted.back() - sorted.front()))
        return test;
    const Figure w1 = FigureOf([&] { return oneMinusW(sorted, coefficients(n)); });
    if (!w1)
        return test;
    test.w = DefinedFigure(1 - *w1);
    if (test.w)
        test.p = FigureOf([&] { return pValue(n, *w1); });
    return test;
}
