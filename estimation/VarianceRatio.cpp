#include "estimation/VarianceRatio.h"

#include "estimation/DefinedFigure.h"

#include <boost/math/distributions/fisher_f.hpp>

#include <algorithm>
#include <limits>

VarianceRatio VarianceRatioTest(const SampleMoments &x, const SampleMoments &y)
{
    VarianceRatio test;
    if (x.n < 2 || y.n < 2 || !x.ss || !y.ss)
        return test;
    const auto df1 = static_cast<long double>(x.n - 1);
    const auto df2 = static_cast<long double>(y.n - 1);
    test.df1 = df1;
    test.df2 = df2;
    // No spread in Y against some in X: F is infinite, and so far out that
    // no two-sided tail is left, as R's var.test has it.
    if (*y.ss == 0 && *x.ss > 0) {
        test.f = std::numeric_limits<long double>::infinity();
        test.p = 0;
        return test;
    }
    test.f = DefinedFigure((*x.ss / df1) / (*y.ss / df2));
    if (!test.f)
        return test;
    test.p = FigureOf([&] {
        const boost::math::fisher_f_distribution<long double, FigurePolicy> distribution(df1, df2);
        return 2 * std::min(cdf(distribution, *test.f), cdf(complement(distribution, *test.f)));
    });
    return test;
}
