// Fuzz target: TextToReal's short cut against its full rule over arbitrary
// bytes. The first byte picks the decimal mark ("," for a comma, "." for a
// full stop, the byte itself otherwise), the rest is the text.
//
// Property: TextToReal and TextToRealByFullRule either both refuse the text
// or both give the same bits.

#include "analysis/TextToReal.h"
#include "textio/SystemErrors.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

template <typename Read> std::optional<Extended> readWith(Read read)
{
    try {
        return read();
    } catch (const EConvertError &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char mark = static_cast<char>(data[0]);
    const QByteArrayView text(reinterpret_cast<const char *>(data) + 1,
                              static_cast<qsizetype>(size - 1));
    const std::optional<Extended> quick = readWith([&] { return TextToReal(text, mark); });
    const std::optional<Extended> full = readWith([&] { return TextToRealByFullRule(text, mark); });
    bool same = quick.has_value() == full.has_value();
    if (same && quick)
        same = std::memcmp(&*quick, &*full, 10) == 0;
    if (!same) {
        std::fprintf(stderr, "property broken: the short cut differs from the full rule\n");
        std::abort();
    }
    return 0;
}
