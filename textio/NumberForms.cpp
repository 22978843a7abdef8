#include "textio/NumberForms.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int SignificantDigits = 18;
constexpr Extended TenTo17 = 100000000000000000.0L;
constexpr Extended TenTo18 = 1000000000000000000.0L;
constexpr uint64_t TenTo18Integer = 1000000000000000000;

// Scaling needs the nearest Extended to 10^k. Up to 10^27 the powers are
// exact, and 1 / 10^j is then the nearest value to 10^−j, as division rounds
// correctly; that table serves ordinary magnitudes (1e-10 to 1e45). Beyond it
// glibc's strtold, which also rounds correctly, reads "1e<k>".
constexpr int TableReach = 27;
using PowerTable = std::array<Extended, 2 * TableReach + 1>;

constexpr PowerTable NearPowersOfTen = [] {
    PowerTable powers{};
    Extended power = 1;
    for (size_t i = 0; i <= TableReach; ++i, power *= 10) {
        powers[TableReach + i] = power;
        powers[TableReach - i] = 1 / power;
    }
    return powers;
}();

// The smallest normal values need up to 10^4950, beyond the Extended range:
// there the magnitude is first scaled by 2^64, which is exact and cannot
// overflow for such small values, and multiplied by the nearest Extended to
// 10^k × 2^−64, written in decimal as 5^64 × 10^(k−64). Rounding commutes with
// the power of two, so the product is the same as a one-step scaling.
[[gnu::noinline]] Extended scaleByFarPowerOfTen(Extended magnitude, int k)
{
    if (k <= std::numeric_limits<Extended>::max_exponent10)
        return magnitude * std::strtold(("1e" + std::to_string(k)).c_str(), nullptr);
    const std::string scaledPower =
        "542101086242752217003726400434970855712890625e" + std::to_string(k - 64);
    return (magnitude * 0x1p64L) * std::strtold(scaledPower.c_str(), nullptr);
}

// magnitude × 10^k rounded once, as if the nearest Extended to 10^k existed.
inline Extended scaleByPowerOfTen(Extended magnitude, int k)
{
    if (k >= -TableReach && k <= TableReach)
        return magnitude * NearPowersOfTen[static_cast<size_t>(k + TableReach)];
    return scaleByFarPowerOfTen(magnitude, k);
}

// DecimalDigits without the heap: the text forms run through this one.
struct Digits
{
    bool negative = false;
    int exponent = 0;
    int count = 0;
    std::array<char, SignificantDigits> d{};

    bool isInfinity() const { return exponent == DecimalDigits::InfinityExponent; }
    bool isNaN() const { return exponent == DecimalDigits::NaNExponent; }
    bool isSpecial() const { return isInfinity() || isNaN(); }
};

// "00" to "99", so that each division yields two digits.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

void writeNineDigits(uint32_t value, char *to)
{
    for (int i = 7; i > 0; i -= 2, value /= 100)
        std::memcpy(to + i, &DigitPairs[2 * (value % 100)], 2);
    to[0] = static_cast<char>('0' + value);
}

// The 18 digits of a normal magnitude and its exponent E (0.d1…d18 × 10^E).
void toEighteenDigits(Extended magnitude, int binaryExponent, Digits &out)
{
    // floor(e2 × log10 2) with log10 2 × 2^32 rounded up: exact for every e2
    // of the format, as no e2 × log10 2 there lies within 2e-5 of an integer.
    // The magnitude then has E = estimate or estimate + 1 digits before the point.
    const int estimate =
        static_cast<int>((static_cast<int64_t>(binaryExponent) * 1292913987) >> 32) + 1;
    int k = SignificantDigits - estimate;
    Extended scaled = scaleByPowerOfTen(magnitude, k);
    if (scaled >= TenTo18)
        scaled = scaleByPowerOfTen(magnitude, --k);
    else if (scaled < TenTo17) // a power of ten just below the magnitude, by rounding
        scaled = scaleByPowerOfTen(magnitude, ++k);
    // Below 2^63, so llrint rounds it exactly (to nearest, ties to even).
    auto integer = static_cast<uint64_t>(std::llrint(scaled));
    if (integer >= TenTo18Integer) { // only the rounding carry: 10^18 exactly
        integer /= 10;
        --k;
    }
    // Two halves of nine digits: two short chains of divisions instead of one long.
    writeNineDigits(static_cast<uint32_t>(integer / 1000000000), out.d.data());
    writeNineDigits(static_cast<uint32_t>(integer % 1000000000), out.d.data() + 9);
    out.count = SignificantDigits;
    out.exponent = SignificantDigits - k;
}

// Keeps k digits, rounding half away from zero on the digit string.
void roundToDigits(Digits &out, int64_t k)
{
    if (k >= SignificantDigits)
        return;
    const auto cut = static_cast<size_t>(k);
    if (out.d[cut] < '5') {
        out.count = static_cast<int>(k);
        return;
    }
    size_t kept = cut;
    while (kept > 0 && out.d[kept - 1] == '9')
        --kept;
    if (kept == 0) {
        out.d[0] = '1';
        out.count = 1;
        ++out.exponent;
        return;
    }
    ++out.d[kept - 1];
    out.count = static_cast<int>(kept);
}

Digits convert(Extended value, int precision, int decimals)
{
    uint64_t significand = 0;
    uint16_t signExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signExponent, reinterpret_cast<const char *>(&value) + sizeof significand,
                sizeof signExponent);
    const bool signBit = (signExponent & 0x8000U) != 0;
    const int biasedExponent = signExponent & 0x7FFF;
    constexpr uint64_t IntegerBit = uint64_t{1} << 63;

    Digits out;
    if (biasedExponent == 0)
        return out;
    if (biasedExponent == 0x7FFF) {
        const bool nan = (significand & IntegerBit) != 0 && (significand & ~IntegerBit) != 0;
        out.exponent = nan ? DecimalDigits::NaNExponent : DecimalDigits::InfinityExponent;
        out.negative = !nan && signBit;
        return out;
    }
    if ((significand & IntegerBit) == 0) {
        // An unnormal: the FPU refuses it as an operand and answers NaN.
        out.exponent = DecimalDigits::NaNExponent;
        return out;
    }

    toEighteenDigits(std::fabs(value), biasedExponent - 16383, out);
    const int64_t k = std::min<int64_t>(int64_t{out.exponent} + decimals, precision);
    if (k < 0) {
        out = Digits{};
        return out;
    }
    roundToDigits(out, k);
    while (out.count > 0 && out.d[static_cast<size_t>(out.count - 1)] == '0')
        --out.count;
    out.negative = signBit && out.count > 0;
    return out;
}

// Writes into a text allocated once for the longest result, cut to length at the end.
class TextWriter
{
public:
    explicit TextWriter(qsizetype capacity) : text_(capacity, Qt::Uninitialized), end_(text_.data())
    {
    }

    void put(char c) { *end_++ = c; }
    void put(qsizetype count, char c) { end_ = std::fill_n(end_, count, c); }
    // Digits from..to−1, with "0" for the positions beyond the last digit.
    void putDigits(const Digits &digits, int from, int to)
    {
        for (int i = from; i < to; ++i)
            put(i < digits.count ? digits.d[static_cast<size_t>(i)] : '0');
    }
    void putNumber(int value, int minimumDigits)
    {
        char buffer[12];
        const char *last = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        put(std::max<qsizetype>(minimumDigits - (last - buffer), 0), '0');
        end_ = std::copy(static_cast<const char *>(buffer), last, end_);
    }
    QByteArray take()
    {
        text_.truncate(end_ - text_.constData());
        return std::move(text_);
    }

private:
    QByteArray text_;
    char *end_;
};

QByteArray generalText(const Digits &digits, int precision, int exponentDigits, char decimalMark)
{
    if (digits.isNaN())
        return QByteArrayLiteral("NAN");
    if (digits.isInfinity())
        return digits.negative ? QByteArrayLiteral("-INF") : QByteArrayLiteral("INF");

    // "-", 18 digits, the mark and "E-" with four exponent digits at most.
    TextWriter text(SignificantDigits + 8);
    if (digits.negative)
        text.put('-');
    const int e = digits.exponent;
    if (e > precision || e < -3) {
        text.put(digits.d[0]);
        if (digits.count > 1) {
            text.put(decimalMark);
            text.putDigits(digits, 1, digits.count);
        }
        text.put('E');
        if (e - 1 < 0)
            text.put('-');
        text.putNumber(std::abs(e - 1), exponentDigits);
    } else if (e > 0) {
        text.putDigits(digits, 0, e);
        if (digits.count > e) {
            text.put(decimalMark);
            text.putDigits(digits, e, digits.count);
        }
    } else {
        text.put('0');
        if (digits.count > 0) {
            text.put(decimalMark);
            text.put(-e, '0');
            text.putDigits(digits, 0, digits.count);
        }
    }
    return text.take();
}

} // namespace

DecimalDigits ToDecimalDigits(Extended value, int precision, int decimals)
{
    const Digits digits = convert(value, precision, decimals);
    DecimalDigits result;
    result.negative = digits.negative;
    result.exponent = static_cast<int16_t>(digits.exponent);
    result.digits = QByteArray(digits.d.data(), digits.count);
    return result;
}

QByteArray RealToGeneralText(Extended value, int precision, int exponentDigits, char decimalMark)
{
    precision = std::clamp(precision, 2, SignificantDigits);
    if (exponentDigits < 0 || exponentDigits > 4)
        exponentDigits = 0;
    return generalText(convert(value, precision, 9999), precision, exponentDigits, decimalMark);
}

// Of the pattern only its characters after the '.' count, as the number of
// places (none without a '.'); the calculator only passes "0.000".
QByteArray RealToPatternText(Extended value, QByteArrayView pattern, char decimalMark)
{
    const qsizetype point = pattern.indexOf('.');
    const int places = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
    const Digits digits = convert(value, SignificantDigits, places);
    if (digits.isSpecial() || digits.exponent > SignificantDigits)
        return RealToGeneralText(value, 15, 0, decimalMark);

    TextWriter text(SignificantDigits + places + 2);
    if (digits.negative)
        text.put('-');
    const int e = digits.exponent;
    if (e > 0)
        text.putDigits(digits, 0, e);
    else
        text.put('0');
    if (places > 0) {
        text.put(decimalMark);
        const int leadingZeros = std::min(std::max(-e, 0), places);
        text.put(leadingZeros, '0');
        const int from = std::max(e, 0);
        text.putDigits(digits, from, from + places - leadingZeros);
    }
    return text.take();
}

QByteArray IntegerToText(int32_t value, int width)
{
    return QByteArray::number(value).rightJustified(width, ' ');
}
