// Fuzz target: the report's copy of a typed text against the general path,
// on arbitrary bytes. The decimal mark is the input's first byte (so marks
// the copy refuses are tried too); the text is the rest of the input.
//
// Property: whenever TypedAsPrinted takes a text, TextToReal reads it as a
// number and RealToGeneralText of that number, at the report's precision 9
// and exponent digits 1, is the text byte for byte: copying it writes what
// forming it would.

#include "analysis/TextToReal.h"
#include "analysis/TypedAsPrinted.h"
#include "textio/NumberForms.h"
#include "textio/SystemErrors.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void broken(const char *what, QByteArrayView text, char mark)
{
    std::fprintf(stderr, "property broken: %s\nmark %02X, text (%lld bytes): ", what,
                 static_cast<unsigned char>(mark), static_cast<long long>(text.size()));
    for (const char c : text)
        std::fprintf(stderr, "%02X ", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\n");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto mark = static_cast<char>(data[0]);
    const QByteArrayView text(reinterpret_cast<const char *>(data) + 1,
                              static_cast<qsizetype>(size - 1));
    if (!TypedAsPrinted(text, mark))
        return 0;
    Extended value = 0;
    try {
        value = TextToReal(text, mark);
    } catch (const EConvertError &) {
        broken("copied a text that is not a number", text, mark);
    }
    if (RealToGeneralText(value, 9, 1, mark) != text)
        broken("copied a text that prints otherwise", text, mark);
    return 0;
}
