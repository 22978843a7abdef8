/*
 * Reads a word in one pass: the sign, a prefix that picks the base, then digits gathered in 64
 * bits under a limit; the sign is applied last.
 */
#include "textio/IntegerWord.h"

namespace {

int digitValue(char c, int base)
{
    // Starting at base makes any character that is no digit fail the final test.
    int value = base;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    return value < base ? value : -1;
}

} // namespace

std::optional<int32_t> IntegerOfWord(QByteArrayView word)
{
    qsizetype i = 0;
    const bool negative = word.startsWith('-');
    if (negative || word.startsWith('+'))
        ++i;
    const QByteArrayView rest = word.sliced(i);
    int base = 10;
    if (rest.startsWith('$') || rest.startsWith('x') || rest.startsWith('X')) {
        base = 16;
        i += 1;
    } else if (rest.startsWith("0x") || rest.startsWith("0X")) {
        base = 16;
        i += 2;
    }
    if (i == word.size())
        return std::nullopt;
    // Decimal allows the magnitude of −2^31; hexadecimal any 32-bit pattern.
    const uint64_t limit = base == 16 ? 0xFFFFFFFFu : 0x80000000u;
    uint64_t magnitude = 0;
    for (; i < word.size(); ++i) {
        const int digit = digitValue(word[i], base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Tested after each digit, so magnitude is below 2^32 before the next multiplication and a
        // long word cannot overflow.
        if (magnitude > limit)
            return std::nullopt;
    }
    if (base == 10 && !negative && magnitude == limit)
        return std::nullopt;
    const auto pattern = static_cast<uint32_t>(magnitude);
    // Negated as unsigned, since 2^31 does not fit int32: 0u - 0x80000000 is 0x80000000, read as
    // −2^31.
    return static_cast<int32_t>(negative ? 0u - pattern : pattern);
}
