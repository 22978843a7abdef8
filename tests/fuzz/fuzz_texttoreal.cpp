// Fuzz target: TextToReal over arbitrary bytes, with "," as the decimal mark
// when the input's first byte is a comma and "." otherwise; the text is the
// rest of the input.
//
// Property: it never crashes; it accepts a text exactly when the grammar
// below (an automaton of its own, not the real parser) accepts it and the
// value, computed by the plain rule, is finite; an accepted text gives the
// bits of that value, and parsing it again, with a blank on each side, or
// with the other decimal mark in place of its own gives the same bits.

#include "analysis/TextToReal.h"
#include "textio/SystemErrors.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

void require(bool holds, const char *what, std::string_view text)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\ntext (%zu bytes): ", what, text.size());
    for (const char c : text)
        std::fprintf(stderr, "%02X ", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

// The text's pieces as the grammar reads them.
struct Reading
{
    bool negative = false;
    std::string digits; // integer and fraction digits, in order
    long long fractionDigits = 0;
    long long exponent = 0;
};

// blanks, [sign] digits [mark digits], [E|e [sign] digits], blanks; with at
// least one digit or the mark before the exponent, and exponent digits taken
// only while the exponent is below 500.
std::optional<Reading> readByGrammar(std::string_view text, char mark)
{
    enum State { Lead, Sign, Whole, Fraction, Letter, ExponentSign, Exponent, Trail, Reject };
    enum Class { Blank, PlusMinus, Digit, Mark, E, Other };
    // Next state for each state (row) and class of byte (column).
    static constexpr State Next[8][6] = {
        /* Lead         */ {Lead, Sign, Whole, Fraction, Reject, Reject},
        /* Sign         */ {Reject, Reject, Whole, Fraction, Reject, Reject},
        /* Whole        */ {Trail, Reject, Whole, Fraction, Letter, Reject},
        /* Fraction     */ {Trail, Reject, Fraction, Reject, Letter, Reject},
        /* Letter       */ {Trail, ExponentSign, Exponent, Reject, Reject, Reject},
        /* ExponentSign */ {Trail, Reject, Exponent, Reject, Reject, Reject},
        /* Exponent     */ {Trail, Reject, Exponent, Reject, Reject, Reject},
        /* Trail        */ {Trail, Reject, Reject, Reject, Reject, Reject},
    };
    const auto classOf = [mark](char c) {
        if (c == ' ')
            return Blank;
        if (c == '+' || c == '-')
            return PlusMinus;
        if (c >= '0' && c <= '9')
            return Digit;
        if (c == mark)
            return Mark;
        if (c == 'E' || c == 'e')
            return E;
        return Other;
    };

    Reading reading;
    bool exponentNegative = false;
    State state = Lead;
    for (const char c : text) {
        const State next = Next[state][classOf(c)];
        if (next == Sign)
            reading.negative = c == '-';
        else if (next == ExponentSign)
            exponentNegative = c == '-';
        else if (next == Whole || (next == Fraction && state == Fraction))
            reading.digits += c;
        if (next == Fraction && state == Fraction)
            ++reading.fractionDigits;
        if (next == Exponent) {
            if (reading.exponent >= 500) // a digit after the exponent reached 500
                return std::nullopt;
            reading.exponent = reading.exponent * 10 + (c - '0');
        }
        if (next == Reject)
            return std::nullopt;
        state = next;
    }
    if (state == Lead || state == Sign)
        return std::nullopt;
    if (exponentNegative)
        reading.exponent = -reading.exponent;
    return reading;
}

// The value by the rule itself: the digits as one integer built digit by
// digit in extended, times the extended nearest to 10^(exponent − fraction
// digits), negated for "-". Nothing when that is not finite.
std::optional<Extended> valueByRule(const Reading &reading)
{
    Extended mantissa = 0;
    for (const char c : reading.digits)
        mantissa = mantissa * 10 + (c - '0');
    const std::string power = "1e" + std::to_string(reading.exponent - reading.fractionDigits);
    const Extended magnitude = mantissa * std::strtold(power.c_str(), nullptr);
    if (!std::isfinite(magnitude))
        return std::nullopt;
    return reading.negative ? -magnitude : magnitude;
}

std::optional<Extended> parse(std::string_view text, char mark)
{
    try {
        return TextToReal(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), mark);
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

// The 80 bits of the format; the padding after them is not part of the value.
bool sameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char mark = data[0] == ',' ? ',' : '.';
    const char otherMark = mark == '.' ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char *>(data) + 1, size - 1);

    const std::optional<Reading> reading = readByGrammar(text, mark);
    const std::optional<Extended> expected = reading ? valueByRule(*reading) : std::nullopt;
    const std::optional<Extended> value = parse(text, mark);
    require(value.has_value() == expected.has_value(),
            value ? "accepted what the rules reject" : "rejected what the rules accept", text);
    if (!value)
        return 0;

    require(std::isfinite(*value), "accepted a value that is not finite", text);
    require(sameBits(*value, *expected), "value differs from the rule's", text);
    const std::optional<Extended> again = parse(text, mark);
    require(again && sameBits(*again, *value), "a second parse differs", text);
    const std::string padded = " " + std::string(text) + " ";
    const std::optional<Extended> blanked = parse(padded, mark);
    require(blanked && sameBits(*blanked, *value), "blanks around change the value", text);
    std::string swapped(text);
    for (char &c : swapped)
        if (c == mark)
            c = otherMark;
    const std::optional<Extended> remarked = parse(swapped, otherMark);
    require(remarked && sameBits(*remarked, *value), "the other mark changes the value", text);
    return 0;
}
