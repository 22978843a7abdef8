#pragma once

#include "estimation/Estimates.h"

#include <QString>

// The texts of the results' figures wherever they are shown: the table, the
// picture's ticks and its spoken description. Fixed decimals are rounded as
// the report rounds its "0.000" (half away from zero, never "-0.000"); the
// exact figure, for tooltips and copies, has the report's 18 digits. The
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
// The decimals of the figures in the values' units (means, intervals,
// differences): DecimalsFor the larger standard deviation of the two.
//   sd 1.79 and 2.00 → 3
int ValueDecimals(const Estimates &estimates);
