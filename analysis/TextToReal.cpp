#include "analysis/TextToReal.h"

#include "textio/PowersOfTen.h"
#include "textio/SystemErrors.h"

#include <cmath>
#include <cstdint>

namespace {

// All mantissa digits, integer and fraction, as one decimal integer built
// left to right as value × 10 + digit in extended, rounding at every step.
//   ("12", "5") → 125   (30 digits "1…1", "") → rounded from the 20th digit on
Extended LongMantissa(QByteArrayView integerDigits, QByteArrayView fractionDigits)
{
    Extended value = 0;
    for (char c : integerDigits)
        value = value * 10 + (c - '0');
    for (char c : fractionDigits)
        value = value * 10 + (c - '0');
    return value;
}

// While the value stays below 2^64 every step of that rule is exact, so up to
// 18 digits the plain integer is the same value, converted at once.
constexpr long long ExactDigitLimit = 18; // 10^18 − 1 < 2^63

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The short cut's texts have at most this many fraction digits, whose
// powers it keeps at hand.
constexpr int ShortFractionDigits = 27;

struct ShortPowers
{
    Extended inverse[ShortFractionDigits + 1]; // NearestPowerOfTen(−k)
};

const ShortPowers &shortPowers()
{
    static const ShortPowers powers = [] {
        ShortPowers table{};
        for (int k = 0; k <= ShortFractionDigits; ++k)
            table.inverse[k] = NearestPowerOfTen(-k);
        return table;
    }();
    return powers;
}

// The texts most values are typed as: an optional "-", digits, optionally the
// mark and more digits, nothing else, with at most 19 significant digits and
// ShortFractionDigits fraction digits. Their mantissa is below 10^19 < 2^64,
// so it is exact as an integer, and the value is that integer times the
// nearest extended to 10^−fraction digits: the full rule's very operations,
// without its checks for blanks, signs, exponents and long mantissas.
// False for any other text, or another decimal mark, which the full rule
// then reads.
bool readShortText(QByteArrayView text, char decimalMark, Extended &value)
{
    // Another mark could stand where a blank or a sign stands in the full rule.
    if (decimalMark != '.' && decimalMark != ',')
        return false;
    const char *p = text.data();
    const char *const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    const char *const digitsBegin = p;
    uint64_t mantissa = 0;
    int significant = 0;
    // Leading zeros add nothing to the mantissa, nor count as its digits.
    const auto gather = [&](char c) {
        if (mantissa == 0 && c == '0')
            return;
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        ++significant;
    };
    for (; p != end && IsDigit(*p); ++p)
        gather(*p);
    const char *const integerEnd = p;
    int fractionDigits = 0;
    if (p != end && *p == decimalMark) {
        const char *const fractionBegin = ++p;
        for (; p != end && IsDigit(*p); ++p)
            gather(*p);
        fractionDigits = static_cast<int>(p - fractionBegin);
    }
    if (p != end || significant > 19 || fractionDigits > ShortFractionDigits ||
        (integerEnd == digitsBegin && fractionDigits == 0))
        return false;
    const Extended magnitude =
        static_cast<Extended>(mantissa) * shortPowers().inverse[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

Extended TextToReal(QByteArrayView text, char decimalMark)
{
    Extended value;
    if (readShortText(text, decimalMark, value))
        return value;
    return TextToRealByFullRule(text, decimalMark);
}

Extended TextToRealByFullRule(QByteArrayView text, char decimalMark)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    const auto skipBlanks = [&] {
        while (p != end && *p == ' ')
            ++p;
    };

    skipBlanks();
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    // The digits are gathered as an integer on the way; past 18 of them it
    // may have wrapped, and the mantissa is built again by the full rule.
    uint64_t leading = 0;
    const char *const integerBegin = p;
    for (; p != end && IsDigit(*p); ++p)
        leading = leading * 10 + static_cast<uint64_t>(*p - '0');
    const QByteArrayView integerDigits(integerBegin, p);
    QByteArrayView fractionDigits;
    const bool markSeen = p != end && *p == decimalMark;
    if (markSeen) {
        const char *const fractionBegin = ++p;
        for (; p != end && IsDigit(*p); ++p)
            leading = leading * 10 + static_cast<uint64_t>(*p - '0');
        fractionDigits = QByteArrayView(fractionBegin, p);
    }
    if (integerDigits.isEmpty() && !markSeen)
        throw EConvertError(text);

    // Digits are read while the exponent is below 500; one left over after
    // that makes the text invalid at the end check below.
    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool exponentNegative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            exponentNegative = *p == '-';
            ++p;
        }
        for (; p != end && IsDigit(*p) && exponent < 500; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (exponentNegative)
            exponent = -exponent;
    }

    skipBlanks();
    if (p != end)
        throw EConvertError(text);

    // Faults stay masked; an infinite mantissa, an overflowing product and
    // 0 × inf all leave a non-finite result.
    const Extended power = NearestPowerOfTen(exponent - fractionDigits.size());
    const Extended mantissa = integerDigits.size() + fractionDigits.size() <= ExactDigitLimit
                                  ? static_cast<Extended>(static_cast<int64_t>(leading))
                                  : LongMantissa(integerDigits, fractionDigits);
    const Extended magnitude = mantissa * power;
    if (!std::isfinite(magnitude))
        throw EConvertError(text);
    return negative ? -magnitude : magnitude;
}

bool IsNumberText(QByteArrayView text, char decimalMark)
{
    try {
        TextToReal(text, decimalMark);
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}
