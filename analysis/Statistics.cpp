#include "analysis/Statistics.h"

#include "analysis/CheckedArithmetic.h"

using checked::Add;
using checked::Div;
using checked::Mul;
using checked::Sqrt;
using checked::Sub;

namespace {

// 0 + v[1] + … + v[n], left to right.
Extended Sum(const ExtendedArray &values, int32_t n)
{
    Extended sum = 0;
    for (int32_t i = 1; i <= n; ++i)
        sum = Add(sum, values[static_cast<size_t>(i)]);
    return sum;
}

// 0 + (v[1] − mean)² + … + (v[n] − mean)², a second pass with the finished mean.
Extended SumOfSquaredDeviations(const ExtendedArray &values, int32_t n, Extended mean)
{
    Extended sum = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const Extended d = Sub(values[static_cast<size_t>(i)], mean);
        const Extended q = Mul(d, d);
        sum = Add(sum, q);
    }
    return sum;
}

Extended Real(int32_t count)
{
    return static_cast<Extended>(count);
}

} // namespace

BasicStatistics ComputeBasic(const ExtendedArray &valuesX, int32_t nx, const ExtendedArray &valuesY,
                             int32_t ny)
{
    BasicStatistics s;
    s.sumX = Sum(valuesX, nx);
    s.meanX = Div(s.sumX, Real(nx));
    s.sumY = Sum(valuesY, ny);
    s.meanY = Div(s.sumY, Real(ny));
    s.ssX = SumOfSquaredDeviations(valuesX, nx, s.meanX);
    s.sdX = Sqrt(Variance(s.ssX, nx));
    s.ssY = SumOfSquaredDeviations(valuesY, ny, s.meanY);
    s.sdY = Sqrt(Variance(s.ssY, ny));
    return s;
}

Extended Variance(Extended ss, int32_t n)
{
    return Div(ss, Real(n));
}

Extended UnbiasedVariance(Extended ss, int32_t n)
{
    return Div(ss, Real(n - 1));
}

Extended UnbiasedSd(Extended ss, int32_t n)
{
    return Sqrt(UnbiasedVariance(ss, n));
}

PooledStatistics ComputePooled(const BasicStatistics &basic, int32_t nx, int32_t ny)
{
    // One statement per step keeps the order of evaluation, and so which
    // failure comes first, exactly as written.
    const Extended ax = Mul(Mul(basic.sdX, basic.sdX), Real(nx));
    const Extended ay = Mul(Mul(basic.sdY, basic.sdY), Real(ny));
    const Extended s = Add(ax, ay);
    const Extended reciprocalX = Div(1, Real(nx));
    const Extended reciprocalY = Div(1, Real(ny));
    const Extended w = Add(reciprocalX, reciprocalY);
    const Extended p = Mul(s, w);
    PooledStatistics pooled;
    pooled.df = nx + ny - 2;
    const Extended q = Div(p, Real(pooled.df));
    pooled.se = Sqrt(q);
    const Extended difference = Sub(basic.meanX, basic.meanY);
    pooled.t = Div(difference, pooled.se);
    return pooled;
}
