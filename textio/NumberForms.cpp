#include "textio/NumberForms.h"

#include "textio/PowersOfTen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr int SignificantDigits = 18;
constexpr uint64_t TenTo17 = 100000000000000000;
constexpr uint64_t TenTo18 = 1000000000000000000;

// The two fields of an Extended: sign and biased exponent, and the 64-bit
// significand with its explicit integer bit.
struct ExtendedBits
{
    uint64_t significand = 0;
    uint16_t signExponent = 0;
};

ExtendedBits bitsOf(const Extended &value)
{
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.signExponent,
                reinterpret_cast<const char *>(&value) + sizeof bits.significand,
                sizeof bits.signExponent);
    return bits;
}

constexpr int ExponentBias = 16383;
constexpr int SignificandBits = 64;

// significand × 2^exponent with a 64-bit significand, as an Extended holds it
// but without its exponent limits. Scaling works on these in integers: the
// same rounding as the FPU's multiplication, without a round trip of each
// value through the FPU's registers, which costs more than the arithmetic.
struct Binary
{
    uint64_t significand = 0;
    int exponent = 0;
};

Binary binaryOf(const Extended &positiveNormal)
{
    const ExtendedBits bits = bitsOf(positiveNormal);
    return {bits.significand, (bits.signExponent & 0x7FFF) - ExponentBias - (SignificandBits - 1)};
}

using Uint128 = unsigned __int128;

// value / 2^shift rounded to nearest, ties to even; 0 < shift < 128.
constexpr Uint128 shiftRoundingToEven(Uint128 value, int shift)
{
    const Uint128 quotient = value >> shift;
    const Uint128 remainder = value & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    return quotient + (remainder > half || (remainder == half && (quotient & 1) != 0) ? 1 : 0);
}

// a × b rounded once to a 64-bit significand, to nearest, ties to even:
// exactly the product of the FPU's extended multiplication.
Binary multiply(Binary a, Binary b)
{
    const Uint128 product = Uint128{a.significand} * b.significand;
    const int shift = (product >> 127) != 0 ? SignificandBits : SignificandBits - 1;
    const Uint128 rounded = shiftRoundingToEven(product, shift);
    if ((rounded >> SignificandBits) != 0) // rounded up to 2^64
        return {uint64_t{1} << (SignificandBits - 1), a.exponent + b.exponent + shift + 1};
    return {static_cast<uint64_t>(rounded), a.exponent + b.exponent + shift};
}

// The smallest normal values need powers up to 10^4950, past the Extended
// range: those are read as 10^k × 2^−64, in decimal 5^64 × 10^(k−64), and get
// their 2^64 back in the exponent, which has no limit here. Not inlined, to
// keep the string work out of the common path.
[[gnu::noinline]] Binary powerOfTenBeyondRange(int k)
{
    const std::string scaled =
        "542101086242752217003726400434970855712890625e" + std::to_string(k - 64);
    Binary power = binaryOf(std::strtold(scaled.c_str(), nullptr));
    power.exponent += 64;
    return power;
}

// Scaling needs the nearest Extended to 10^k, the same power that parsing
// scales by; ordinary magnitudes find it in the shared table.
Binary powerOfTen(int k)
{
    if (k >= -TabledPowerReach && k <= TabledPowerReach)
        return binaryOf(TabledPowerOfTen(k));
    if (k <= std::numeric_limits<Extended>::max_exponent10)
        return binaryOf(NearestPowerOfTen(k));
    return powerOfTenBeyondRange(k);
}

// The integer part of a scaled magnitude, which lies between 10^16 and 2^64:
// its exponent is between −63 and 0.
uint64_t integerPart(Binary scaled)
{
    return scaled.significand >> -scaled.exponent;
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

// 10^0 to 10^18.
constexpr std::array<uint64_t, SignificantDigits + 1> IntegerPowersOfTen = [] {
    std::array<uint64_t, SignificantDigits + 1> powers{};
    uint64_t power = 1;
    for (uint64_t &entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// "00" to "99", so that each division yields two digits.
constexpr std::array<char, 200> DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The last count decimal digits of value.
void writeDigits(uint64_t value, int count, char *to)
{
    for (; count >= 2; count -= 2, value /= 100)
        std::memcpy(to + count - 2, &DigitPairs[2 * (value % 100)], 2);
    if (count == 1)
        to[0] = static_cast<char>('0' + value);
}

// The 18-digit form of a normal magnitude: the integer d1…d18 and the
// exponent E with magnitude ≈ 0.d1…d18 × 10^E.
struct EighteenDigits
{
    uint64_t integer = 0;
    int exponent = 0;
};

EighteenDigits toEighteenDigits(Binary magnitude)
{
    // floor(e2 × log10 2) with log10 2 × 2^32 rounded up: exact for every e2
    // of the format, as no e2 × log10 2 there lies within 2e-5 of an integer.
    // The magnitude then has E = estimate or estimate + 1 digits before the point.
    const int64_t binaryExponent = magnitude.exponent + (SignificandBits - 1);
    const int estimate = static_cast<int>((binaryExponent * 1292913987) >> 32) + 1;
    int k = SignificantDigits - estimate;
    Binary scaled = multiply(magnitude, powerOfTen(k));
    // The bounds are integers, so comparing the integer part is exact.
    if (integerPart(scaled) >= TenTo18)
        scaled = multiply(magnitude, powerOfTen(--k));
    else if (integerPart(scaled) < TenTo17) // a power of ten just below the magnitude, by rounding
        scaled = multiply(magnitude, powerOfTen(++k));
    auto integer = static_cast<uint64_t>(shiftRoundingToEven(scaled.significand, -scaled.exponent));
    if (integer >= TenTo18) { // only the rounding carry: 10^18 exactly
        integer /= 10;
        --k;
    }
    return {integer, SignificantDigits - k};
}

Digits convert(Extended value, int precision, int decimals)
{
    const auto [significand, signExponent] = bitsOf(value);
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

    auto [integer, exponent] =
        toEighteenDigits({significand, biasedExponent - ExponentBias - (SignificandBits - 1)});
    const int64_t k = std::min<int64_t>(int64_t{exponent} + decimals, precision);
    if (k < 0)
        return out;
    int count = SignificantDigits;
    if (k < SignificantDigits) {
        // Rounding half away from zero on the digits: up when d(k+1) is 5 or more,
        // that is when the digits after dk are at least half a unit of dk.
        count = static_cast<int>(k);
        const uint64_t unit = IntegerPowersOfTen[static_cast<size_t>(SignificantDigits - count)];
        const bool up = integer % unit >= unit / 2;
        integer = integer / unit + (up ? 1 : 0);
        if (integer == IntegerPowersOfTen[static_cast<size_t>(count)]) { // carried out of d1
            integer = 1;
            count = 1;
            ++exponent;
        }
    }
    while (count > 0 && integer % 10 == 0) {
        integer /= 10;
        --count;
    }
    writeDigits(integer, count, out.d.data());
    out.count = count;
    out.exponent = exponent;
    out.negative = signBit && count > 0;
    return out;
}

// Writes a text into a buffer of fixed size, made for the longest text of its
// form. Each put takes its room first: a text that would run past the end,
// which no input should make, ends the program there instead of writing
// beyond the buffer.
class TextWriter
{
public:
    explicit TextWriter(std::span<char> out)
        : begin_(out.data()), end_(begin_), limit_(begin_ + out.size())
    {
    }

    void put(char c) { *take(1) = c; }
    void put(qsizetype count, char c) { std::fill_n(take(count), count, c); }
    // Digits from..to−1, with "0" for the positions beyond the last digit.
    void putDigits(const Digits &digits, int from, int to)
    {
        char *at = take(std::max(to - from, 0));
        for (int i = from; i < to; ++i)
            *at++ = i < digits.count ? digits.d[static_cast<size_t>(i)] : '0';
    }
    void put(const char *from, const char *to) { std::copy(from, to, take(to - from)); }
    // value in decimal, after fill up to width characters.
    void putNumber(int32_t value, qsizetype width, char fill)
    {
        char buffer[IntegerTextCapacity];
        const char *last = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        put(std::max<qsizetype>(width - (last - buffer), 0), fill);
        put(buffer, last);
    }
    int length() const { return static_cast<int>(end_ - begin_); }

private:
    // The next count bytes of the buffer.
    char *take(qsizetype count)
    {
        if (count < 0 || count > limit_ - end_) [[unlikely]]
            std::abort();
        char *at = end_;
        end_ += count;
        return at;
    }

    char *begin_;
    char *end_;
    char *limit_;
};

int generalText(const Digits &digits, int precision, int exponentDigits, char decimalMark,
                std::span<char, RealTextCapacity> out)
{
    TextWriter text(out);
    if (digits.isInfinity() && digits.negative)
        text.put('-');
    if (digits.isNaN() || digits.isInfinity()) {
        const char *special = digits.isNaN() ? "NAN" : "INF";
        text.put(special, special + 3);
        return text.length();
    }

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
        text.putNumber(std::abs(e - 1), exponentDigits, '0');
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
    return text.length();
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
    std::array<char, RealTextCapacity> text;
    return QByteArray(text.data(),
                      RealToGeneralChars(value, precision, exponentDigits, decimalMark, text));
}

int RealToGeneralChars(Extended value, int precision, int exponentDigits, char decimalMark,
                       std::span<char, RealTextCapacity> out)
{
    precision = std::clamp(precision, 2, SignificantDigits);
    if (exponentDigits < 0 || exponentDigits > 4)
        exponentDigits = 0;
    return generalText(convert(value, precision, 9999), precision, exponentDigits, decimalMark,
                       out);
}

// Of the pattern only its characters after the '.' count, as the number of
// places (none without a '.'); the calculator only passes "0.000".
int DigitsToGeneralChars(bool negative, QByteArrayView digits, int exponent, int precision,
                         int exponentDigits, char decimalMark,
                         std::span<char, RealTextCapacity> out)
{
    Digits d;
    d.count = static_cast<int>(std::min<qsizetype>(digits.size(), SignificantDigits));
    std::copy_n(digits.data(), d.count, d.d.data());
    d.exponent = d.count > 0 ? exponent : 0;
    d.negative = negative && d.count > 0;
    return generalText(d, std::clamp(precision, 2, SignificantDigits),
                       exponentDigits >= 0 && exponentDigits <= 4 ? exponentDigits : 0, decimalMark,
                       out);
}

QByteArray RealToPatternText(Extended value, QByteArrayView pattern, char decimalMark)
{
    const qsizetype point = pattern.indexOf('.');
    const int places = point < 0 ? 0 : static_cast<int>(pattern.size() - point - 1);
    const Digits digits = convert(value, SignificantDigits, places);
    if (digits.isSpecial() || digits.exponent > SignificantDigits)
        return RealToGeneralText(value, 15, 0, decimalMark);

    // A sign, up to 18 integer digits, the mark and the places.
    QByteArray result(SignificantDigits + places + 2, Qt::Uninitialized);
    TextWriter text(result);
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
    result.truncate(text.length());
    return result;
}

QByteArray IntegerToText(int32_t value, int width)
{
    // The sign and ten digits at most, and the blanks in front.
    QByteArray result(std::max<qsizetype>(width, IntegerTextCapacity), Qt::Uninitialized);
    TextWriter text(result);
    text.putNumber(value, width, ' ');
    result.truncate(text.length());
    return result;
}

// Straight into the caller's buffer: a copy from one of our own costs a call
// to memmove for each of a report's millions of row numbers.
int IntegerDigits(int32_t value, std::span<char, IntegerTextCapacity> out)
{
    return static_cast<int>(std::to_chars(out.data(), out.data() + out.size(), value).ptr -
                            out.data());
}
