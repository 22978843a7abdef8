#include "estimation/RankNormal.h"

#include <cstddef>

long double TieTerm(const std::vector<long double> &sorted)
{
    long double term = 0;
    for (size_t first = 0; first < sorted.size();) {
        size_t last = first + 1;
        while (last < sorted.size() && sorted[last] == sorted[first])
            ++last;
        const auto t = static_cast<long double>(last - first);
        term += t * t * t - t;
        first = last;
    }
    return term;
}
