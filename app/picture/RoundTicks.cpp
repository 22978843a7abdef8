/*
 * Places axis ticks by trying steps of 1, 2 and 5 times a rising power of ten until few enough
 * multiples fit the span, then works out how the labels are written. Label needs the power and
 * decimals that Over derives from the same step. PadSpan widens a span before an axis is laid over
 * it.
 */
#include "app/picture/RoundTicks.h"

#include "app/picture/FigureText.h"

#include <algorithm>
#include <cmath>

RoundTicks RoundTicks::Over(long double low, long double high, int maxTicks)
{
    RoundTicks ticks;
    const long double span = high - low;
    if (!(span > 0) || !std::isfinite(span))
        return ticks;
    // A span holding zero keeps a tick at any step, so a limit of 0 would never be met.
    maxTicks = std::max(maxTicks, 2);
    long double power = std::pow(10.0L, std::floor(std::log10(span / maxTicks)));
    int exponent = static_cast<int>(std::lround(std::log10(power)));
    for (;;) {
        bool found = false;
        for (const int factor : {1, 2, 5}) {
            const long double step = factor * power;
            // Multiples on the span, both ends included: −1.6 … 5.5 at step 1 gives 5 − (−1) + 1 =
            // 7.
            const long double count = std::floor(high / step) - std::ceil(low / step) + 1;
            if (count <= maxTicks) {
                ticks.step = step;
                found = true;
                break;
            }
        }
        if (found)
            break;
        power *= 10;
        ++exponent;
    }
    ticks.values = MultiplesOf(ticks.step, low, high);
    long double largest = 0;
    for (const long double value : ticks.values)
        largest = std::max(largest, std::fabs(value));
    const int largestPower =
        largest > 0 ? static_cast<int>(std::floor(std::log10(largest))) : exponent;
    if (exponent < SmallestPlainStep || largestPower >= LargestPlainPower)
        ticks.power = largestPower;
    // Step 2e-6 with a largest tick of 1e-5 gives power −5 and exponent −6, so one decimal: "0.2"
    // … "1.0".
    ticks.decimals = std::max(0, ticks.power - exponent);
    return ticks;
}

std::vector<long double> RoundTicks::MultiplesOf(long double step, long double low,
                                                 long double high)
{
    std::vector<long double> values;
    if (!(step > 0))
        return values;
    const long double first = std::ceil(low / step);
    const long double last = std::floor(high / step);
    // Multiplying k keeps rounding errors from adding up along the axis.
    for (long double k = first; k <= last && values.size() < 1000; ++k)
        // Zero, not -0, where the multiple is zero.
        values.push_back(k == 0 ? 0.0L : k * step);
    return values;
}

QString RoundTicks::Label(long double tick, char decimalMark) const
{
    return FixedText(power == 0 ? tick : tick / std::pow(10.0L, power), decimals, decimalMark);
}

bool RoundTicks::PadSpan(long double &low, long double &high)
{
    if (!(high > low)) {
        // All values alike: an axis around them.
        const long double around = low == 0 ? 1.0L : std::fabs(low) * 0.1L;
        low -= around;
        high += around;
    }
    const long double pad = (high - low) * 0.04L;
    low -= pad;
    high += pad;
    // The sums can overflow; low and high are already changed when this returns false.
    return std::isfinite(high - low);
}
