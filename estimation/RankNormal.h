#pragma once

#include <cstdint>
#include <vector>

// Pieces of the normal approximation of rank statistics as R's wilcox.test
// makes it, and of the interval that inverts it.

// The centred statistic v standardized with R's two-sided continuity
// correction: (v − sign(v)·½) / σ.
//   (3, 2) → 1.25   (−3, 2) → −1.25   (0, 2) → 0
inline long double CorrectedZ(long double centred, long double sigma)
{
    const long double correction = centred > 0 ? 0.5L : centred < 0 ? -0.5L : 0;
    return (centred - correction) / sigma;
}

// Σ (t³ − t) over the runs of equal values of a sorted sample, the tie term
// of the variance of a rank statistic.
//   {1, 2, 2, 3, 3, 3} → 6 + 24 = 30   {1, 2} → 0
long double TieTerm(const std::vector<long double> &sorted);

// The largest count c in lo … hi with f(c) ≤ 0, for f nondecreasing in c;
// lo − 1 when there is none. A standardized rank statistic is a step
// function of how many differences (or Walsh averages) lie beyond the shift,
// so the shift where it crosses a quantile, the root R's uniroot approaches
// as tol.root shrinks, is the order statistic at the count found here.
//   f(c) = c − 2.5 on 0 … 10 → 2;   f(c) = 1 → −1 (lo 0)
template <typename F> int64_t LastCountAtMostZero(int64_t lo, int64_t hi, F f)
{
    if (f(lo) > 0)
        return lo - 1;
    while (lo < hi) { // f(lo) ≤ 0
        const int64_t mid = lo + (hi - lo + 1) / 2;
        if (f(mid) <= 0)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}
