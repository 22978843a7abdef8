#include "analysis/PrintedFromText.h"

namespace {

// The report's precision: more digits would be rounded.
constexpr int Precision = 9;
// Mantissas of up to 19 digits are exact integers in the reading.
constexpr int MostMantissaDigits = 19;
// Far inside the normal range: neither the power nor the product is rounded
// to fewer bits.
constexpr int MostDecimalExponent = 4000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int PrintedFromText(QByteArrayView text, char decimalMark, std::span<char, RealTextCapacity> out)
{
    if (decimalMark != '.' && decimalMark != ',')
        return -1;
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    // The mantissa's digits from its first that is not 0; the value is
    // 0.d1d2… × 10^(position + exponent).
    char digits[MostMantissaDigits];
    int count = 0;
    int position = 0; // the digits before the point, counted from d1
    bool any = false;
    bool started = false;
    for (; p != end && isDigit(*p); ++p) {
        any = true;
        started = started || *p != '0';
        if (!started)
            continue;
        if (count == MostMantissaDigits)
            return -1;
        digits[count++] = *p;
        ++position;
    }
    if (p != end && *p == decimalMark) {
        for (++p; p != end && isDigit(*p); ++p) {
            any = true;
            if (!started && *p == '0') {
                --position;
                continue;
            }
            started = true;
            if (count == MostMantissaDigits)
                return -1;
            digits[count++] = *p;
        }
    }
    if (!any)
        return -1;
    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool exponentNegative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            exponentNegative = *p == '-';
            ++p;
        }
        for (; p != end && isDigit(*p); ++p) {
            exponent = exponent * 10 + (*p - '0');
            if (exponent > MostDecimalExponent)
                return -1;
        }
        if (exponentNegative)
            exponent = -exponent;
    }
    while (p != end && *p == ' ')
        ++p;
    if (p != end)
        return -1;

    while (count > 0 && digits[count - 1] == '0')
        --count;
    if (count > Precision)
        return -1;
    const int decimalExponent = position + exponent;
    if (count > 0 &&
        (decimalExponent > MostDecimalExponent || decimalExponent < -MostDecimalExponent))
        return -1;
    return DigitsToGeneralChars(negative, QByteArrayView(digits, count), decimalExponent, Precision,
                                1, decimalMark, out);
}
