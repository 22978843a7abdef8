#pragma once

#include "estimation/Estimates.h"

#include <QString>

// The texts of the results' figures wherever they are shown: the table, the
// picture's ticks and its spoken description. Fixed decimals are rounded as
// the report rounds its "0.000" (half away from zero, never "-0.000"); the
// exact figure, for tooltips and --summary, has the report's 18 digits. The
// decimal mark is the one the sheets are read with.
//   FixedText(-1.5804, 3, '.') → "-1.580"     FixedText(2.5, 0, '.') → "3"
//   PValueText(0.07918, '.') → "0.079"        PValueText(0.0000123, '.') → "< 0.001"
//   ExactText(0.1L, '.') → "0.1"              ExactText(-2.5, ',') → "-2,5"
//   an empty figure → ""    an infinite one → "∞" (InfinityText)
QString FixedText(long double value, int decimals, char decimalMark);
QString FixedText(const Figure &value, int decimals, char decimalMark);
QString PValueText(const Figure &p, char decimalMark);
QString ExactText(const Figure &value, char decimalMark);
// "∞" or "-∞" for an infinite value.
QString InfinityText(long double value);

// Decimals that show a figure of the size of spread (a standard deviation)
// to about four significant digits; 3 when there is no spread to go by.
//   1.79 → 3   0.0123 → 5   2345 → 0   empty or 0 → 3
int DecimalsFor(const Figure &spread);

// How the figures in the values' units (means, deviations, intervals,
// differences) are written: fixed decimals that show the larger standard
// deviation to about four significant digits, while that takes at most
// MaxDecimals decimals and the values stay below 10^MaxWholeDigits; beyond,
// the general form with the significant digits that tell the values apart.
// A figure that is not zero never shows as zeros: one that fixed decimals
// round to zero is written in the general form with three digits.
//   sd 1.79, 2.00             → decimals 3:  2 → "2.000", -0.00002 → "-2E-5"
//   sd 1e-300, values ~ 4e-300 → general, 4 digits: → "4E-300", "1.155E-300"
//   sd 1, values ~ 1e15       → general, 19 digits capped at 18
struct ValueForm
{
    static constexpr int MaxDecimals = 8;
    static constexpr int MaxWholeDigits = 10;

    int decimals = 3;
    int significant = 0; // > 0: the general form with so many digits

    static ValueForm Of(const Estimates &estimates);
    QString Text(long double value, char decimalMark) const;
    QString Text(const Figure &value, char decimalMark) const;
};
