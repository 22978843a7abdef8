#include "estimation/RankSumDistribution.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>

RankSumDistribution::RankSumDistribution(int m, int n) : mn_(int64_t{m} * n)
{
    const auto rows = static_cast<size_t>(m), unchosen = static_cast<size_t>(n);
    const auto half = static_cast<size_t>(mn_ / 2);
    // ways[j][u]: subsets of j of the places seen so far whose chosen places
    // have u unchosen places before them in all. Place t (from 1) chosen as
    // the (j + 1)-th adds the t − 1 − j unchosen places before it. Only sums
    // of positive counts: no cancellation, whatever the sizes.
    std::vector<std::vector<long double>> ways(rows + 1, std::vector<long double>(half + 1, 0));
    ways[0][0] = 1;
    for (size_t t = 1; t <= rows + unchosen; ++t) {
        for (size_t j = std::min(t, rows); j-- > 0;) {
            const size_t before = t - 1 - j;
            if (before > unchosen || before > half)
                continue;
            const std::vector<long double> &from = ways[j];
            std::vector<long double> &to = ways[j + 1];
            for (size_t u = half - before + 1; u-- > 0;)
                to[u + before] += from[u];
        }
    }
    cumulative_.resize(half + 1);
    long double sum = 0;
    for (size_t u = 0; u <= half; ++u)
        cumulative_[u] = sum += ways[rows][u];
    // By symmetry the counts above mn/2 mirror those below it.
    total_ = 2 * cumulative_[half] - (mn_ % 2 == 0 ? ways[rows][half] : 0);
}

long double RankSumDistribution::lowerCount(int64_t w) const
{
    return w < 0 ? 0 : cumulative_[static_cast<size_t>(w)];
}

long double RankSumDistribution::Cdf(int64_t w) const
{
    if (w < 0)
        return 0;
    if (w >= mn_)
        return 1;
    if (w <= mn_ / 2)
        return lowerCount(w) / total_;
    return 1 - lowerCount(mn_ - w - 1) / total_;
}

int64_t RankSumDistribution::Quantile(long double p) const
{
    const long double target = p - 10 * DBL_EPSILON;
    const int64_t half = mn_ / 2;
    int64_t w = 0;
    while (w < half && lowerCount(w) / total_ < target)
        ++w;
    return w;
}
