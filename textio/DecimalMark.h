#pragma once

// The decimal mark of the user's numeric locale (LC_NUMERIC, LC_ALL, LANG as
// the environment now says) when it is exactly one byte, else '.'. Read it at
// start-up and again when the locale changes; pass it to the conversions.
char ReadDecimalMark();

// The rule on its own: a one-byte radix text is the mark, anything else '.'.
//   "." → '.'   "," → ','   "" → '.'   "\xD9\xAB" → '.'   nullptr → '.'
char DecimalMarkFromRadix(const char *radix);
