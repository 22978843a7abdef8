#include "analysis/Statistics.h"

#include "analysis/CheckedArithmetic.h"

#include <cmath>

using checked::Add;
using checked::Div;
using checked::Mul;
using checked::Sqrt;
using checked::Sub;

namespace {

// The passes over the values run without a test at each operation: once a
// running sum, difference or square is not finite, every later running sum
// is not finite either (adding to an infinity gives it or NaN, never a finite
// number again), so one test of the result finds any failure. Only then is
// the pass run again operation by operation, to fail where and as that
// operation fails.

// 0 + v[1] + … + v[n], left to right, raising at the first failing addition.
Extended CheckedSum(const ExtendedArray &values, int32_t n)
{
    Extended sum = 0;
    for (int32_t i = 1; i <= n; ++i)
        sum = Add(sum, values[static_cast<size_t>(i)]);
    return sum;
}

Extended Sum(const ExtendedArray &values, int32_t n)
{
    Extended sum = 0;
    for (int32_t i = 1; i <= n; ++i)
        sum = sum + values[static_cast<size_t>(i)];
    if (!std::isfinite(sum)) [[unlikely]]
        return CheckedSum(values, n);
    return sum;
}

// 0 + (v[1] − mean)² + … + (v[n] − mean)², a second pass with the finished mean.
Extended CheckedSumOfSquaredDeviations(const ExtendedArray &values, int32_t n, Extended mean)
{
    Extended sum = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const Extended d = Sub(values[static_cast<size_t>(i)], mean);
        const Extended q = Mul(d, d);
        sum = Add(sum, q);
    }
    return sum;
}

Extended SumOfSquaredDeviations(const ExtendedArray &values, int32_t n, Extended mean)
{
    Extended sum = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const Extended d = values[static_cast<size_t>(i)] - mean;
        const Extended q = d * d;
        sum = sum + q;
    }
    if (!std::isfinite(sum)) [[unlikely]]
        return CheckedSumOfSquaredDeviations(values, n, mean);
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
    return CombineBasic(ComputeSampleBasic(valuesX, nx), ComputeSampleBasic(valuesY, ny));
}

SampleBasic ComputeSampleBasic(const ExtendedArray &values, int32_t n)
{
    SampleBasic s;
    try {
        s.sum = Sum(values, n);
        s.mean = Div(s.sum, Real(n));
    } catch (...) {
        s.meanFailure = std::current_exception();
        return s;
    }
    try {
        s.ss = SumOfSquaredDeviations(values, n, s.mean);
        s.sd = Sqrt(Variance(s.ss, n));
    } catch (...) {
        s.sdFailure = std::current_exception();
    }
    return s;
}

BasicStatistics CombineBasic(const SampleBasic &x, const SampleBasic &y)
{
    for (const std::exception_ptr &failure :
         {x.meanFailure, y.meanFailure, x.sdFailure, y.sdFailure})
        if (failure)
            std::rethrow_exception(failure);
    return {x.sum, x.mean, x.ss, x.sd, y.sum, y.mean, y.ss, y.sd};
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
