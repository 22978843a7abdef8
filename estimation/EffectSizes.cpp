#include "estimation/EffectSizes.h"

#include "estimation/DefinedFigure.h"

#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/roots.hpp>

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

namespace {

// Steps of the bracket search before δ counts as out of reach.
constexpr int BracketSteps = 64;
// Boost.Math sums the noncentral t from the Poisson weights around δ²/2, so
// its time grows with δ: both limits take about 50 ms at |t| 10^4, and past
// δ ≈ 6.5·10^4 the sum cannot be indexed at all. Beyond this |t| the
// interval is not given.
constexpr long double MaxIntervalT = 1e4L;

// δ, or NaN where the search finds none.
long double noncentralityAt(long double t, long double df, long double p,
                            std::uintmax_t evaluations)
{
    auto excess = [&](long double delta) {
        const boost::math::non_central_t_distribution<long double, FigurePolicy> distribution(
            df, delta);
        return cdf(distribution, t) - p;
    };
    // The distribution's spread about δ is near √(1 + t²/(2 df)); steps of
    // that size, doubling, find a δ on each side of the root.
    const long double step = std::sqrt(1 + t * t / (2 * df));
    long double low = t - step;
    long double high = t + step;
    long double atLow = excess(low);
    long double atHigh = excess(high);
    for (int i = 0; i < BracketSteps && atLow < 0; ++i) {
        high = low;
        atHigh = atLow;
        low -= step * std::ldexp(1.0L, i);
        atLow = excess(low);
    }
    for (int i = 0; i < BracketSteps && atHigh > 0; ++i) {
        low = high;
        atLow = atHigh;
        high += step * std::ldexp(1.0L, i);
        atHigh = excess(high);
    }
    if (!(atLow >= 0 && atHigh <= 0))
        return std::numeric_limits<long double>::quiet_NaN();
    if (atLow == 0)
        return low;
    if (atHigh == 0)
        return high;
    std::uintmax_t used = evaluations;
    const std::pair<long double, long double> root =
        boost::math::tools::toms748_solve(excess, low, high, atLow, atHigh,
                                          boost::math::tools::eps_tolerance<long double>(
                                              std::numeric_limits<long double>::digits - 4),
                                          used, FigurePolicy());
    // A search that took all its evaluations ended without the root: the
    // middle of its last bracket is no limit.
    if (used >= evaluations)
        return std::numeric_limits<long double>::quiet_NaN();
    return (root.first + root.second) / 2;
}

} // namespace

Figure NoncentralityAt(long double t, long double df, long double p, std::uintmax_t evaluations)
{
    if (!(std::fabs(t) <= MaxIntervalT) || !(df > 0))
        return std::nullopt;
    return FigureOf([&] { return noncentralityAt(t, df, p, evaluations); });
}

EffectEstimates ComputeEffects(const SampleMoments &x, const SampleMoments &y,
                               const TestEstimates &student, long double confidence)
{
    EffectEstimates effect;
    if (!student.df || !student.difference || !x.ss || !y.ss)
        return effect;
    const long double df = *student.df;
    const long double pooledSd = std::sqrt((*x.ss + *y.ss) / df);
    effect.cohenD = DefinedFigure(*student.difference / pooledSd);
    if (!effect.cohenD)
        return effect;
    if (student.t) {
        const long double scale =
            std::sqrt(1 / static_cast<long double>(x.n) + 1 / static_cast<long double>(y.n));
        const long double tail = (1 - confidence) / 2;
        const Figure low = NoncentralityAt(*student.t, df, 1 - tail);
        const Figure high = NoncentralityAt(*student.t, df, tail);
        if (low)
            effect.cohenDCiLow = DefinedFigure(*low * scale);
        if (high)
            effect.cohenDCiHigh = DefinedFigure(*high * scale);
    }
    if (df >= 2) {
        const Figure j = FigureOf([&] {
            return boost::math::tgamma_ratio(df / 2, (df - 1) / 2, FigurePolicy()) /
                   std::sqrt(df / 2);
        });
        auto corrected = [&j](const Figure &figure) -> Figure {
            if (!figure || !j)
                return std::nullopt;
            return DefinedFigure(*j * *figure);
        };
        effect.hedgesG = corrected(effect.cohenD);
        effect.hedgesGCiLow = corrected(effect.cohenDCiLow);
        effect.hedgesGCiHigh = corrected(effect.cohenDCiHigh);
    }
    return effect;
}
