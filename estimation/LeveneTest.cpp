/*
 * Compares how far the two samples' values lie from their centres, as a one-way ANOVA on absolute
 * deviations. Each sample's mean deviation has to be known before its squares about that mean can
 * be summed.
 */
#include "estimation/LeveneTest.h"

#include "estimation/DefinedFigure.h"
#include "estimation/SampleMoments.h"

#include <boost/math/distributions/fisher_f.hpp>

SpreadTest LeveneTest(const SampleValues &valuesX, int32_t nx, const Figure &centreX,
                      const SampleValues &valuesY, int32_t ny, const Figure &centreY)
{
    SpreadTest test;
    // Widened to 64 bits first, as two large int32_t counts could overflow when added.
    const int64_t df = int64_t{nx} + ny - 2;
    if (nx < 1 || ny < 1 || df < 1 || !centreX || !centreY)
        return test;
    const auto countX = static_cast<long double>(nx);
    const auto countY = static_cast<long double>(ny);
    const long double meanX = SumAbsoluteDeviations(valuesX, nx, *centreX) / countX;
    const long double meanY = SumAbsoluteDeviations(valuesY, ny, *centreY) / countY;
    const long double within = SumSquaredAbsoluteDeviations(valuesX, nx, *centreX, meanX) +
                               SumSquaredAbsoluteDeviations(valuesY, ny, *centreY, meanY);
    const long double grand = (countX * meanX + countY * meanY) / (countX + countY);
    const long double between =
        countX * (meanX - grand) * (meanX - grand) + countY * (meanY - grand) * (meanY - grand);
    const auto dfWithin = static_cast<long double>(df);
    // For X {1, 2, 3}, Y {2, 4, 6} about their means, between is 2/3 and within 10/3 on 4 df, so W
    // = (2/3) / (5/6) = 0.8.
    test.w = DefinedFigure(between / (within / dfWithin));
    if (!test.w)
        return test;
    const boost::math::fisher_f_distribution<long double, QuietPolicy> distribution(1, dfWithin);
    test.p = DefinedFigure(cdf(complement(distribution, *test.w)));
    return test;
}
