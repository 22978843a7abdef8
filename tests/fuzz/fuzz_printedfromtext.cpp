// Fuzz target: the report's form of a value written from the digits of its
// text (PrintedFromText) against the form written from the value. The first
// byte picks the decimal mark ("," for a comma, "." otherwise), the rest is
// the text.
//
// Property: for every text TextToReal reads, PrintedFromText either declines
// (−1) or writes exactly the bytes of RealToGeneralChars(value, 9, 1, mark).

#include "analysis/PrintedFromText.h"
#include "analysis/TextToReal.h"
#include "textio/SystemErrors.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char mark = data[0] == ',' ? ',' : '.';
    const QByteArrayView text(reinterpret_cast<const char *>(data) + 1,
                              static_cast<qsizetype>(size - 1));
    Extended value;
    try {
        value = TextToReal(text, mark);
    } catch (const EConvertError &) {
        return 0;
    }
    std::array<char, RealTextCapacity> fromText{}, fromValue{};
    const int length = PrintedFromText(text, mark, fromText);
    if (length < 0)
        return 0;
    const int expected = RealToGeneralChars(value, 9, 1, mark, fromValue);
    if (length != expected ||
        std::memcmp(fromText.data(), fromValue.data(), static_cast<size_t>(length)) != 0) {
        std::fprintf(stderr,
                     "property broken: printed from the text \"%.*s\", from the value "
                     "\"%.*s\"\n",
                     length, fromText.data(), expected, fromValue.data());
        std::abort();
    }
    return 0;
}
