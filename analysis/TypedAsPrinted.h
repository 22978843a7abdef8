#pragma once

#include <QByteArrayView>

// Whether a value text is already, byte for byte, what the results report
// prints for its value: TextToReal(text, mark) is a number whose general form
// with precision 9 and exponent digits 1 (RealToGeneralText) is the text
// itself. A report copies such texts instead of forming them again. True only
// for plain decimals that need no rounding and no other notation: an optional
// "-", an integer part without leading zeros, the mark and fraction digits
// not ending in "0", at most 9 significant digits, no more than 9 integer
// digits and at most 3 zeros after "0" and the mark; the mark "." or ",".
// False for every other text, whether or not it prints as itself.
//   ("51.2345", '.') → true    ("-0.0005", '.') → true   ("123456789", '.') → true
//   ("1.50", '.') → false ("1.5")    ("0.00001", '.') → false ("1E-5")
//   ("+1", '.') → false ("1")        ("-0", '.') → false ("0")
//   ("1234567891", '.') → false ("1.23456789E9")   ("1,5", '.') → false (not a number)
bool TypedAsPrinted(QByteArrayView text, char decimalMark);
