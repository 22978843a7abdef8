// Times of the rank-sum test (with the Hodges–Lehmann interval), the BCa
// bootstrap, the permutation test and the Bayes factor at N values per
// sample, each the median of RUNS runs:
//   build/bench/bench_ranks N [RUNS]
// The values are near-normal sums of scrambled uniforms with ties, Y
// shifted by a tenth of a standard deviation.
#include "bench/BenchTiming.h"
#include "estimation/BayesFactor.h"
#include "estimation/BootstrapInterval.h"
#include "estimation/PermutationTest.h"
#include "estimation/RankSumTest.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

std::vector<long double> sample(size_t n, uint64_t seed, long double shift)
{
    std::mt19937_64 generator(seed);
    std::vector<long double> v(n);
    for (long double &value : v) {
        long double sum = 0;
        for (int i = 0; i < 4; ++i)
            sum += static_cast<long double>(generator() % 10000) / 100;
        value = sum + shift;
    }
    return v;
}

void report(const char *what, std::vector<double> ms)
{
    const Timing t = Spread(std::move(ms));
    std::printf("  %-42s %10.1f ms  (%.1f … %.1f)\n", what, t.median, t.fastest, t.slowest);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_ranks N [RUNS]\n");
        return 2;
    }
    const auto n = static_cast<size_t>(std::strtoull(argv[1], nullptr, 10));
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::vector<long double> x = sample(n, 1, 0), y = sample(n, 2, 5.8L);
    std::printf("%zu + %zu values, %d runs\n", n, n, runs);
    std::vector<double> rank, boot, perm, bayes;
    for (int run = 0; run < runs; ++run) {
        rank.push_back(TimeMs([&] {
            std::vector<long double> sx = x, sy = y;
            std::sort(sx.begin(), sx.end());
            std::sort(sy.begin(), sy.end());
            RankSumTest(sx, sy, 0.95L);
        }));
        boot.push_back(TimeMs([&] { BootstrapMeanDifference(x, y, 0.95L, ResampleSettings{}); }));
        perm.push_back(TimeMs([&] { PermutationTest(x, y, ResampleSettings{}); }));
        bayes.push_back(TimeMs([&] { JzsBayesFactor(1.7L, n, n); }));
    }
    report("rank-sum test, HL estimate and interval", rank);
    report("BCa bootstrap, 5000 resamples", boot);
    report("permutation test, 5000 reshuffles", perm);
    report("Bayes factor", bayes);
    return 0;
}
