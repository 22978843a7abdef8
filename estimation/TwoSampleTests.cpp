/*
 * Turns the moments of two samples, or of paired differences, into t-test figures. The three
 * public functions differ only in how they set the difference, its standard error and its df; each
 * then hands the half-filled result to completeTest, which derives t, the p-values and the
 * interval. Those three figures must therefore be set first, and one left empty leaves empty
 * whatever depends on it.
 */
#include "estimation/TwoSampleTests.h"

#include "estimation/DefinedFigure.h"

#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <functional>

namespace {

// t = difference / se, its p-values and the interval of the difference, from
// Student's t with the test's df.
void completeTest(TestEstimates &test, long double confidence)
{
    if (test.difference && test.se)
        test.t = DefinedFigure(*test.difference / *test.se);
    if (!test.df || *test.df <= 0)
        return;
    const long double df = *test.df;
    using Distribution = boost::math::students_t_distribution<long double, FigurePolicy>;
    if (test.t) {
        const long double t = *test.t;
        test.pLess = FigureOf([&] { return cdf(Distribution(df), t); });
        // The upper tail is computed directly, since 1 − cdf would cancel to few digits for a
        // large t.
        test.pGreater = FigureOf([&] { return cdf(complement(Distribution(df), t)); });
        test.pTwoSided = FigureOf([&] { return 2 * cdf(Distribution(df), -std::fabs(t)); });
    }
    // Without spread there is no interval, as there is no t.
    if (test.difference && test.se && *test.se > 0) {
        // Half of what the confidence leaves goes in each tail: 0.95 asks for the point with 0.025
        // above it, 2.7764 at df 4.
        const Figure q =
            FigureOf([&] { return quantile(complement(Distribution(df), (1 - confidence) / 2)); });
        if (q) {
            test.ciLow = DefinedFigure(*test.difference - *q * *test.se);
            test.ciHigh = DefinedFigure(*test.difference + *q * *test.se);
        }
    }
}

} // namespace

TestEstimates StudentTest(const SampleMoments &x, const SampleMoments &y, long double confidence)
{
    TestEstimates test;
    test.difference = CombineFigures(x.mean, y.mean, std::minus<>());
    const int64_t df = int64_t{x.n} + y.n - 2;
    // Counts 1 and 2 are enough (df 1); 1 and 1 give df 0, and only the difference is kept.
    if (df >= 1 && x.ss && y.ss) {
        test.df = static_cast<long double>(df);
        // For {1, 2, 3} and {2, 4, 6}: (2 + 8) / 4 = 2.5, w = 2/3, se 1.2910.
        const long double pooled = (*x.ss + *y.ss) / static_cast<long double>(df);
        const long double w = 1 / static_cast<long double>(x.n) + 1 / static_cast<long double>(y.n);
        test.se = DefinedFigure(std::sqrt(pooled * w));
    }
    completeTest(test, confidence);
    return test;
}

TestEstimates WelchTest(const SampleMoments &x, const SampleMoments &y, long double confidence)
{
    TestEstimates test;
    test.difference = CombineFigures(x.mean, y.mean, std::minus<>());
    if (x.n >= 2 && y.n >= 2 && x.ss && y.ss) {
        const auto nx = static_cast<long double>(x.n);
        const auto ny = static_cast<long double>(y.n);
        const long double ax = *x.ss / (nx - 1) / nx; // vx / nx
        const long double ay = *y.ss / (ny - 1) / ny;
        const long double se2 = ax + ay;
        test.se = DefinedFigure(std::sqrt(se2));
        // For the same samples ax is 1/3 and ay 4/3, so 2.7778 / 0.9444 = 2.9412. With no spread
        // in either it is 0 / 0.
        test.df = DefinedFigure(se2 * se2 / (ax * ax / (nx - 1) + ay * ay / (ny - 1)));
    }
    completeTest(test, confidence);
    return test;
}

TestEstimates PairedTest(const SampleMoments &differences, long double confidence)
{
    TestEstimates test;
    test.difference = differences.mean;
    if (differences.n >= 2 && differences.ss) {
        const auto n = static_cast<long double>(differences.n);
        test.df = n - 1;
        test.se = DefinedFigure(std::sqrt(*differences.ss / (n - 1) / n));
    }
    completeTest(test, confidence);
    return test;
}
