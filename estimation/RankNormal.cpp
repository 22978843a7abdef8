/*
 * Standardizes a rank statistic, turns the result into a two-sided p-value, and inverts the
 * standardization by stepping through that same function, so both directions round alike.
 */
#include "estimation/RankNormal.h"

#include "estimation/DefinedFigure.h"

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cmath>

long double StandardizedRank(long double s, long double mean, long double sigma, bool corrected)
{
    const long double centred = s - mean;
    long double correction = 0;
    // At the mean nothing is subtracted, so z is 0 there, not ∓0.5/σ.
    if (corrected && centred != 0)
        correction = centred > 0 ? 0.5L : -0.5L;
    return (centred - correction) / sigma;
}

Figure TwoSidedNormalP(long double z)
{
    if (std::isnan(z))
        return std::nullopt;
    return FigureOf([z] {
        const boost::math::normal_distribution<long double, FigurePolicy> normal;
        return 2 * std::min(cdf(normal, z), cdf(complement(normal, z)));
    });
}

long double LargestStatisticBelow(long double zq, long double mean, long double sigma,
                                  bool corrected)
{
    // z is nondecreasing in S: start next to mean + zq·σ and step to the edge.
    long double s = std::floor(mean + zq * sigma);
    // The start leaves out the correction, which can move the edge by one: 22.5 + 1.96·8.441 =
    // 39.04 starts at 39, and z(40) = 2.014 ends the climb.
    while (StandardizedRank(s + 1, mean, sigma, corrected) < zq)
        ++s;
    while (!(StandardizedRank(s, mean, sigma, corrected) < zq))
        --s;
    return s;
}
