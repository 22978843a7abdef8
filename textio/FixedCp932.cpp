/*
 * Converts UTF-8 texts to CP932 through a converter each thread opens once and reuses.
 */
#include "textio/FixedCp932.h"

#include "textio/TextConverter.h"

#include <stdexcept>
#include <string>

QByteArray Cp932(const char *utf8)
{
    thread_local TextConverter converter("CP932", "UTF-8");
    size_t length = std::char_traits<char>::length(utf8);
    QByteArray out;
    // Room enough, as CP932 is never longer than UTF-8: "1番目" takes 5 bytes instead of 7.
    out.reserve(static_cast<qsizetype>(length));
    if (!converter.IsOpen() || converter.Run(utf8, length, out) != TextConverter::Stop::Done)
        throw std::logic_error(std::string("a fixed text CP932 cannot hold: ") + utf8);
    return out;
}
