#include "analysis/TypedAsPrinted.h"

namespace {

// Both the general form's plain notation at precision 9 (up to 9 integer
// digits) and its rounding to 9 significant digits leave such texts alone.
constexpr int Precision = 9;
// Below 0.0001 the general form turns to the E notation.
constexpr int MostLeadingZeros = 3;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool TypedAsPrinted(QByteArrayView text, char decimalMark)
{
    if (decimalMark != '.' && decimalMark != ',')
        return false;
    const char *p = text.data();
    const char *const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;

    const char *const whole = p;
    while (p != end && isDigit(*p))
        ++p;
    const auto wholeDigits = static_cast<int>(p - whole);
    if (wholeDigits == 0 || wholeDigits > Precision || (wholeDigits > 1 && *whole == '0'))
        return false;
    const bool zeroWhole = *whole == '0';
    if (p == end) // an integer; "-0" reads as −0, which prints as "0"
        return !(negative && zeroWhole);

    if (*p != decimalMark)
        return false;
    const char *const fraction = ++p;
    while (p != end && isDigit(*p))
        ++p;
    const auto fractionDigits = static_cast<int>(p - fraction);
    if (p != end || fractionDigits == 0 || end[-1] == '0')
        return false;
    if (!zeroWhole)
        return wholeDigits + fractionDigits <= Precision;
    int zeros = 0;
    while (fraction[zeros] == '0')
        ++zeros;
    return zeros <= MostLeadingZeros && fractionDigits - zeros <= Precision;
}
