/*
 * Wraps one iconv descriptor, opened by the constructor and closed by the destructor. Run converts
 * up to the first obstacle and moves the caller's in and inLeft there; RunReplacing calls it again
 * after each skipped stretch. The descriptor holds the shift state, so two threads must not share
 * a converter at once.
 */
#include "textio/TextConverter.h"

#include <cerrno>

TextConverter::TextConverter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}

TextConverter::~TextConverter()
{
    if (IsOpen())
        iconv_close(cd_);
}

bool TextConverter::IsOpen() const
{
    return cd_ != reinterpret_cast<iconv_t>(-1);
}

TextConverter::Stop TextConverter::Run(const char *&in, size_t &inLeft, QByteArray &out)
{
    if (!IsOpen())
        return Stop::Invalid;
    // Drops any shift state that an earlier run, stopped midway, left in the descriptor.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    Stop stop = Stop::Done;
    char buffer[4096];
    while (inLeft > 0 && stop == Stop::Done) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd_, const_cast<char **>(&in), &inLeft, &outPtr, &outLeft);
        // Appended before the error is looked at, as a failing call may have converted characters
        // first. E2BIG only means the buffer is full, so the loop goes on.
        out.append(buffer, outPtr - buffer);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG)
            stop = errno == EINVAL ? Stop::Incomplete : Stop::Invalid;
    }
    // A stateful encoding (ISO-2022-JP) goes back to its initial state, so
    // that what follows, a replacement too, reads as it is.
    char *outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, outPtr - buffer);
    return stop;
}

void TextConverter::RunReplacing(QByteArrayView text, QByteArrayView replacement, SkipLength skip,
                                 QByteArray &out)
{
    const char *in = text.data();
    auto inLeft = static_cast<size_t>(text.size());
    while (Run(in, inLeft, out) != Stop::Done) {
        out.append(replacement);
        const size_t skipped = skip(in, inLeft);
        if (skipped == 0 || skipped > inLeft)
            return;
        in += skipped;
        inLeft -= skipped;
    }
}
