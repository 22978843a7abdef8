/*
 * Reduces each sample to its moments once and derives the descriptives and both t tests from them,
 * so these share one n, mean and sum of squares. Members of the result that are not assigned here,
 * the quartiles among them, keep their defaults.
 */
#include "estimation/Estimates.h"

#include "estimation/DefinedFigure.h"
#include "estimation/SampleMoments.h"
#include "estimation/TwoSampleTests.h"

#include <boost/math/distributions/students_t.hpp>

#include <cmath>

namespace {

SampleEstimates describe(const SampleMoments &moments, const QByteArray &name,
                         long double confidence)
{
    SampleEstimates sample;
    sample.name = name;
    sample.n = moments.n;
    sample.mean = moments.mean;
    sample.min = moments.min;
    sample.max = moments.max;
    // The divisor n − 1 would be 0 for a single value, so below two values the spread and the
    // interval stay empty while n, mean, min and max are still given.
    if (moments.n >= 2 && moments.ss) {
        const auto n = static_cast<long double>(moments.n);
        sample.variance = DefinedFigure(*moments.ss / (n - 1));
        if (sample.variance) {
            sample.sd = DefinedFigure(std::sqrt(*sample.variance));
            sample.se = DefinedFigure(std::sqrt(*sample.variance / n));
        }
        if (sample.se && sample.mean) {
            const boost::math::students_t_distribution<long double, QuietPolicy> t(n - 1);
            // Half of 1 − confidence lies in each tail: {1, 2, 3} at 0.95 has se 0.57735 and q
            // 4.3027 at df 2, hence 2 ± 2.4841.
            const long double q = quantile(complement(t, (1 - confidence) / 2));
            sample.ciLow = DefinedFigure(*sample.mean - q * *sample.se);
            sample.ciHigh = DefinedFigure(*sample.mean + q * *sample.se);
        }
    }
    return sample;
}

} // namespace

Estimates Estimate(const SampleValues &valuesX, int32_t nx, const QByteArray &nameX,
                   const SampleValues &valuesY, int32_t ny, const QByteArray &nameY,
                   long double confidence)
{
    Estimates estimates;
    estimates.confidence = confidence;
    const SampleMoments x = ComputeMoments(valuesX, nx);
    const SampleMoments y = ComputeMoments(valuesY, ny);
    estimates.x = describe(x, nameX, confidence);
    estimates.y = describe(y, nameY, confidence);
    estimates.student = StudentTest(x, y, confidence);
    estimates.welch = WelchTest(x, y, confidence);
    return estimates;
}
