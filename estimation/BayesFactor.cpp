/*
 * Turns a two-sample t statistic into a Bayes factor and its reciprocal by one numeric integral
 * over g. Input without a factor returns early with both figures empty and only priorR set; an
 * error in the quadrature ends in an empty figure too, through FigureOf.
 */
#include "estimation/BayesFactor.h"

#include "estimation/DefinedFigure.h"

#include <boost/math/quadrature/exp_sinh.hpp>

#include <cmath>
#include <numbers>

BayesEstimates JzsBayesFactor(const Figure &t, long double n1, long double n2, long double priorR)
{
    BayesEstimates bayes;
    bayes.priorR = priorR;
    const long double nu = n1 + n2 - 2;
    if (!t || n1 < 1 || n2 < 1 || nu < 1 || !(priorR > 0))
        return bayes;
    const long double n = n1 * n2 / (n1 + n2);
    const long double t2 = *t * *t;
    const long double half = (nu + 1) / 2;
    // The integrand over the likelihood under the null, in logarithms, so
    // that neither overflows for a large t.
    const long double null = half * std::log1p(t2 / nu);
    const long double constant = -0.5L * std::log(2 * std::numbers::pi_v<long double>);
    const auto integrand = [&](long double g) -> long double {
        // The logarithm and 1 / (2g) below are infinite at g = 0, where the integrand itself tends
        // to 0.
        if (g <= 0)
            return 0;
        const long double scaled = 1 + n * g * priorR * priorR;
        const long double log = -0.5L * std::log(scaled) - half * std::log1p(t2 / (scaled * nu)) +
                                constant - 1.5L * std::log(g) - 1 / (2 * g) + null;
        return std::exp(log);
    };
    bayes.bf10 = FigureOf([&] {
        boost::math::quadrature::exp_sinh<long double, FigurePolicy> quadrature;
        return quadrature.integrate(integrand, 1e-13L);
    });
    // An integral that underflowed to 0 has no finite reciprocal, so bf01 stays empty.
    if (bayes.bf10 && *bayes.bf10 > 0)
        bayes.bf01 = DefinedFigure(1 / *bayes.bf10);
    return bayes;
}
