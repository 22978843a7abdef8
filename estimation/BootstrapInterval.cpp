/*
 * Draws resamples of two samples on several threads, takes the difference of means of each, and
 * reads bias-corrected, accelerated limits from the sorted replicates. Control runs from
 * BootstrapMeanDifference through the parallel drawing to the acceleration, then to the limits,
 * which need the replicates in place. Each replicate has its own generator and its own slot, so
 * the threads share no changing state but the stop flag.
 */
#include "estimation/BootstrapInterval.h"

#include "estimation/DefinedFigure.h"
#include "estimation/ResampleStreams.h"
#include "estimation/UniformIndex.h"

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

constexpr uint64_t BootstrapStream = 1;

using Normal = boost::math::normal_distribution<long double, FigurePolicy>;

// boot's norm.inter: the replicate at (B + 1)·level, interpolated on the
// normal scale between the two about it; the extremes outside them.
long double readAt(const std::vector<long double> &sorted, long double level)
{
    const Normal normal;
    const auto count = static_cast<long double>(sorted.size());
    // Level 0.05 of 100 replicates gives rank 5.05, so k is 5 and the result lies between the
    // fifth and sixth values; level 0.005 gives rank 0.505, k 0 and the smallest value.
    const long double rank = (count + 1) * level;
    const long double k = std::trunc(rank);
    if (k <= 0)
        return sorted.front();
    // At k = count there is no next value: sorted[at] below would lie past the end.
    if (k >= count)
        return sorted.back();
    const auto at = static_cast<size_t>(k); // from 1
    if (k == rank)
        return sorted[at - 1];
    const long double zk = quantile(normal, k / (count + 1));
    const long double zk1 = quantile(normal, (k + 1) / (count + 1));
    return sorted[at - 1] +
           (quantile(normal, level) - zk) / (zk1 - zk) * (sorted[at] - sorted[at - 1]);
}

} // namespace

long double PlainMean(std::span<const long double> values)
{
    long double sum = 0;
    for (const long double v : values)
        sum += v;
    return sum / static_cast<long double>(values.size());
}

BcaLimits BcaInterval(std::vector<long double> replicates, long double estimate,
                      long double acceleration, long double confidence)
{
    BcaLimits limits;
    if (replicates.empty() || !std::isfinite(acceleration))
        return limits;
    const auto below = std::count_if(replicates.begin(), replicates.end(),
                                     [estimate](long double t) { return t < estimate; });
    // The normal quantile of 0 or 1 is infinite, which FigurePolicy turns into an exception, and
    // no FigureOf stands around the calls below.
    if (below == 0 || static_cast<size_t>(below) == replicates.size())
        return limits;
    std::sort(replicates.begin(), replicates.end());
    const Normal normal;
    const long double z0 = quantile(normal, static_cast<long double>(below) /
                                                static_cast<long double>(replicates.size()));
    // With replicates 1 … 100 and estimate 50.5, 50 lie below and z0 is 0; with acceleration 0 the
    // level is then alpha itself, 0.05 for a confidence of 0.9, read at rank 5.05.
    const auto level = [&](long double alpha) {
        const long double z = z0 + quantile(normal, alpha);
        return cdf(normal, z0 + z / (1 - acceleration * z));
    };
    limits.low = DefinedFigure(readAt(replicates, level((1 - confidence) / 2)));
    limits.high = DefinedFigure(readAt(replicates, level((1 + confidence) / 2)));
    return limits;
}

Figure MeanDifferenceAcceleration(std::span<const long double> x, std::span<const long double> y)
{
    long double cubes = 0, squares = 0;
    for (const auto *sample : {&x, &y}) {
        const long double mean = PlainMean(*sample);
        const auto n = static_cast<long double>(sample->size());
        // Y is subtracted in the estimate, so its influences change sign: the cubes of two samples
        // skewed alike work against each other, while the squares add up.
        const long double sign = sample == &x ? 1 : -1;
        long double c = 0, s = 0;
        for (const long double v : *sample) {
            const long double l = sign * (v - mean);
            c += l * l * l;
            s += l * l;
        }
        cubes += c / (n * n * n);
        squares += s / (n * n);
    }
    return DefinedFigure(cubes / (6 * std::pow(squares, 1.5L)));
}

BootstrapEstimates BootstrapMeanDifference(std::span<const long double> x,
                                           std::span<const long double> y, long double confidence,
                                           ResampleSettings settings, size_t workers,
                                           const std::atomic<bool> *stop)
{
    BootstrapEstimates bootstrap;
    bootstrap.settings = settings;
    if (x.empty() || y.empty())
        return bootstrap;
    std::vector<long double> &replicates = bootstrap.replicates;
    // Sized before the threads start, since each writes replicates[index] directly and growth
    // would move the elements.
    replicates.resize(settings.resamples);
    // Four sums in turn, so that each addition need not wait for the one
    // before it; the same order for every resample and every thread.
    // A resample of 10^7 values takes about a second of random reads: it
    // gives up within a few milliseconds once stopped, what it gave unused.
    const auto resampledMean = [stop](std::mt19937_64 &generator, std::span<const long double> v) {
        SmallIndices draw(generator);
        const auto count = static_cast<uint32_t>(v.size());
        long double sums[4] = {0, 0, 0, 0};
        size_t i = 0;
        for (; i + 4 <= v.size(); i += 4) {
            if (i % StopCheckDraws == 0 && stop && stop->load(std::memory_order_relaxed))
                return 0.0L;
            for (long double &sum : sums)
                sum += v[draw(count)];
        }
        // Of 10 values, two rounds of four are drawn above and the last two go to sums[0].
        for (; i < v.size(); ++i)
            sums[0] += v[draw(count)];
        return ((sums[0] + sums[1]) + (sums[2] + sums[3])) / static_cast<long double>(v.size());
    };
    workers = workers == 0 ? ResampleWorkers() : workers;
    ForEachResample(
        settings.resamples, x.size() + y.size(), workers, workers,
        [&](uint64_t index, size_t) {
            std::mt19937_64 generator = ResampleGenerator(settings.seed, BootstrapStream, index);
            // X is drawn in a statement of its own because both means take from one generator and
            // C++ leaves the operand order of a subtraction open; the same seed could otherwise
            // give other figures.
            const long double mx = resampledMean(generator, x);
            replicates[index] = mx - resampledMean(generator, y);
        },
        stop);
    const Figure acceleration = MeanDifferenceAcceleration(x, y);
    if (acceleration) {
        const BcaLimits limits =
            BcaInterval(replicates, PlainMean(x) - PlainMean(y), *acceleration, confidence);
        bootstrap.ciLow = limits.low;
        bootstrap.ciHigh = limits.high;
    }
    // BcaInterval sorted its own copy, so the replicates handed back are sorted here, also when
    // there is no interval.
    std::sort(replicates.begin(), replicates.end());
    return bootstrap;
}
