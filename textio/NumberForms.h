#pragma once

#include "reals/Extended.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <cstdint>
#include <span>

// The text forms of numbers. Every number the calculator writes passes
// through one of these. All results are single-byte (ASCII) texts; the
// decimal mark is the caller's DecimalMark.

// The intermediate decimal form: magnitude = 0.d1d2…dn × 10^exponent.
//   123.45 → digits "12345", exponent 3;  0.05 → digits "5", exponent −1.
struct DecimalDigits
{
    static constexpr int16_t InfinityExponent = 32767;
    static constexpr int16_t NaNExponent = -32768;

    bool negative = false;
    int16_t exponent = 0;
    QByteArray digits; // 0..18 digits, never ending in '0'; empty for zero
};

// The 18-digit decimal conversion: scale to 18 integer digits in extended,
// round that to an integer (ties to even), then round half away from zero to
// min(precision, exponent + decimals) digits.
//   (0.0625, 18, 3) → "63", exponent −1   (1/3, 9, 9999) → "333333333", exponent 0
DecimalDigits ToDecimalDigits(Extended value, int precision, int decimals);

// General form with precision (brought into 2..18) and exponent digits
// (outside 0..4 counts as 0). Plain notation when −3 ≤ E ≤ precision.
//   (2.0/3, 9, 1) → "0.666666667"   (1234567890, 9, 1) → "1.23456789E9"
//   (0.00001234, 9, 1) → "1.234E-5"  (+inf) → "INF"   (NaN) → "NAN"
QByteArray RealToGeneralText(Extended value, int precision, int exponentDigits, char decimalMark);

// The general form written into the caller's buffer, for writers of
// millions of numbers that want no allocation for each; returns the text's
// length. The longest texts, such as "-1.23456789012345678E-4000", take 26 bytes.
//   (−2.5, 9, 1) → "-2.5", 4
constexpr size_t RealTextCapacity = 32;
int RealToGeneralChars(Extended value, int precision, int exponentDigits, char decimalMark,
                       std::span<char, RealTextCapacity> out);

// The general form of ±0.d1…dn × 10^exponent written from its digits, for a
// writer that already knows them (a value read from such a text): the bytes
// RealToGeneralChars gives for a value whose decimal conversion is exactly
// those digits. digits: 1 … precision of them, the first and the last not
// "0"; empty for zero, which is "0" whatever the sign.
//   (false, "457629", 2, 9, 1) → "45.7629"   (true, "1", -6, 9, 1) → "-1E-7"
int DigitsToGeneralChars(bool negative, QByteArrayView digits, int exponent, int precision,
                         int exponentDigits, char decimalMark,
                         std::span<char, RealTextCapacity> out);

// Pattern form. The only pattern the calculator uses is "0.000": three
// decimals rounded half away from zero, never "-0.000".
//   0.0625 → "0.063"   −0.0004 → "0.000"   1e18 → "1E18"
QByteArray RealToPatternText(Extended value, QByteArrayView pattern, char decimalMark);

// Decimal integer, blanks in front up to width; never cut.
//   (−3, 5) → "   -3"   (123456, 5) → "123456"   (0, 0) → "0"
QByteArray IntegerToText(int32_t value, int width = 0);

// IntegerToText without blanks, into the caller's buffer; returns the length.
//   −2147483648 → "-2147483648", 11
constexpr size_t IntegerTextCapacity = 11;
int IntegerDigits(int32_t value, std::span<char, IntegerTextCapacity> out);
