#pragma once

#include <cstdint>
#include <vector>

// The exact null distribution of the rank-sum statistic W = R₁ − m(m + 1)/2
// of m and n values without ties (R's dwilcox family), by the counting
// recurrence: the number of ways m of m + n places give W, for W up to mn/2,
// the rest by symmetry. Meant for m, n below 50, where R uses it.
//   m 3, n 2 → counts 1 1 2 2 2 1 1 (of 10); Cdf(1) 0.2; Quantile(0.025) 0
class RankSumDistribution
{
public:
    RankSumDistribution(int m, int n);

    // P(W ≤ w), as R's pwilcox(w, m, n).
    //   m 3, n 2: Cdf(-1) 0, Cdf(2) 0.4, Cdf(6) 1
    long double Cdf(int64_t w) const;
    // The smallest w with P(W ≤ w) ≥ p, for 0 < p ≤ 0.5, with R's allowance
    // of 10 double epsilons, as R's qwilcox(p, m, n).
    //   m 3, n 2: Quantile(0.2) 1, Quantile(0.3) 2
    int64_t Quantile(long double p) const;

private:
    long double lowerCount(int64_t w) const; // ways with W ≤ w, for w ≤ mn/2

    int64_t mn_;
    std::vector<long double> cumulative_; // ways with W ≤ w, w = 0 … ⌊mn/2⌋
    long double total_;                   // (m + n choose m)
};
