#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstddef>
#include <iconv.h>

// An iconv conversion from one encoding to another, for the program's own
// texts (CP932 and UTF-8) and the system's (the locale's, the terminal's).
//   TextConverter("UTF-8", "CP932"): "\x82\xA0" → "あ" in UTF-8
class TextConverter
{
public:
    // to, from: iconv's names ("CP932", "UTF-8", "EUC-JP//TRANSLIT").
    TextConverter(const char *to, const char *from);
    ~TextConverter();
    TextConverter(const TextConverter &) = delete;
    TextConverter &operator=(const TextConverter &) = delete;

    // Whether iconv knows the two encodings; a converter that is not open
    // converts nothing.
    bool IsOpen() const;

    enum class Stop { Done, Invalid, Incomplete };
    // Converts as much of [in, in + inLeft) as it can, appending to out, and
    // leaves in and inLeft where it stopped: at a character it cannot convert
    // (Invalid) or one cut off at the end (Incomplete). Each run starts from
    // the initial shift state and returns to it where it stops.
    Stop Run(const char *&in, size_t &inLeft, QByteArray &out);

    // Units that cannot be converted, skipped with a replacement.
    using SkipLength = size_t (*)(const char *in, size_t inLeft);
    // The whole text appended to out: where Run stops, the replacement
    // stands for the next skip(in, inLeft) bytes (0: the rest is dropped).
    //   skip one byte, replacement "?": CP932 "a\xFF" b → "a?b"
    void RunReplacing(QByteArrayView text, QByteArrayView replacement, SkipLength skip,
                      QByteArray &out);
    static size_t OneByte(const char *, size_t) { return 1; }

private:
    iconv_t cd_;
};
