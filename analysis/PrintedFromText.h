#pragma once

#include "textio/NumberForms.h"

#include <QByteArrayView>

#include <span>

// The results report's form of a value (the general form, precision 9,
// exponent digits 1: RealToGeneralChars), written from the digits of the
// text it was read from instead of from the value: a text that TextToReal
// reads with at most 9 significant digits (leading and trailing zeros not
// counted), at most 19 mantissa digits after its leading zeros and a decimal
// exponent within ±4000. Its value is then within 3·10^−19 of the decimal
// the text writes, whose digits the 18-digit conversion gives back exactly.
// Gives the length written, or −1 for any other text (the caller forms the
// value then); the mark "." or "," only.
//   ("4.57629E1", '.') → "45.7629"   ("+1.50", '.') → "1.5"   (" 7 ", '.') → "7"
//   ("1e-7", '.') → "1E-7"   ("-0", '.') → "0"   ("1.234567891", '.') → −1
int PrintedFromText(QByteArrayView text, char decimalMark, std::span<char, RealTextCapacity> out);
