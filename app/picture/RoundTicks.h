#pragma once

#include <QString>

#include <vector>

// The ticks of a value axis at round values: multiples of a step that is 1,
// 2 or 5 times a power of ten, the smallest such step that puts no more than
// maxTicks ticks on [low, high] (low < high).
//   (0, 10, 6)          → step 2, ticks 0 2 4 6 8 10, decimals 0
//   (-1.6, 5.5, 8)      → step 1, ticks -1 0 1 … 5
//   (0.0012, 0.0047, 5) → step 0.001, ticks 0.002 0.003 0.004, decimals 3
// Ticks of a very small step or very large values share a power of ten,
// which the axis's title shows, so that the labels stay short:
//   (1e-300, 6.5e-300, 6) → step 1e-300, power -300, labels "1" … "6"
//   (0, 52000, 6)         → step 10000, power 4, labels "0" "1" … "5"
struct RoundTicks
{
    // Steps below 10^SmallestPlainStep and ticks from 10^LargestPlainPower up share a power.
    static constexpr int SmallestPlainStep = -4;
    static constexpr int LargestPlainPower = 5;

    long double step = 1;
    int decimals = 0; // that show every multiple of step, over 10^power, as it is
    int power = 0;
    std::vector<long double> values;

    // A tick's label: "2.5" for 2.5, "2,5" for 2.5e-300 of power -300 with ','.
    QString Label(long double tick, char decimalMark) const;

    static RoundTicks Over(long double low, long double high, int maxTicks);
    // The span an axis draws over values from low to high: 4 % more at each
    // end, and around them when all are alike; false when it is not finite.
    //   (0, 10) → (-0.4, 10.4)    (5, 5) → (4.46, 5.54)    (0, 0) → (-1.08, 1.08)
    static bool PadSpan(long double &low, long double &high);
    // The multiples of step on [low, high], for a second axis of the same step.
    static std::vector<long double> MultiplesOf(long double step, long double low,
                                                long double high);
};
