/*
 * Converts between Qt's UTF-16 strings and CP932 bytes, with UTF-8 as the step between. Encoding
 * is strict and throws at the first character without a CP932 form; the message variant encodes
 * one character at a time to contain that. Decoding substitutes instead, and the validity check
 * runs the same decoder, keeping only how it stopped.
 */
#include "textio/Cp932.h"

#include "textio/SystemErrors.h"
#include "textio/TextConverter.h"

#include <QList>

#include <stdexcept>

namespace {

// One converter per direction and thread; each run starts afresh.
TextConverter &openConverter(TextConverter &converter)
{
    if (!converter.IsOpen())
        throw std::runtime_error("iconv cannot convert between UTF-8 and CP932");
    return converter;
}

TextConverter &toCp932()
{
    thread_local TextConverter converter("CP932", "UTF-8");
    return openConverter(converter);
}

TextConverter &fromCp932()
{
    thread_local TextConverter converter("UTF-8", "CP932");
    return openConverter(converter);
}

char32_t firstCodePoint(const char *utf8, size_t length)
{
    const QString rest = QString::fromUtf8(utf8, static_cast<qsizetype>(length));
    if (rest.isEmpty())
        return 0xFFFD;
    // Beyond U+FFFF a character takes two units: D83D DE00 gives 1F600.
    return rest.at(0).isHighSurrogate() && rest.size() > 1
               ? QChar::surrogateToUcs4(rest.at(0), rest.at(1))
               : rest.at(0).unicode();
}

QByteArray utf8ToCp932(const char *in, size_t length)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(length));
    // Run advances in and length past what it converted, so after a stop they begin at the
    // character to report.
    if (toCp932().Run(in, length, out) != TextConverter::Stop::Done)
        throw EEncodingError(firstCodePoint(in, length));
    return out;
}

} // namespace

QByteArray ToCp932(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    return utf8ToCp932(utf8.constData(), static_cast<size_t>(utf8.size()));
}

QByteArray ToCp932ForMessage(QStringView text)
{
    QByteArray bytes;
    // Whole code points, so an emoji gives one '?', not one per surrogate.
    for (const char32_t c : text.toUcs4()) {
        try {
            bytes += ToCp932(QString::fromUcs4(&c, 1));
        } catch (const EEncodingError &) {
            bytes += '?';
        }
    }
    return bytes;
}

QString FromCp932(QByteArrayView bytes)
{
    QByteArray utf8;
    // Two-byte kanji take three UTF-8 bytes, so 100 bytes reserve 150; half-width katakana grow
    // from one to three and can exceed it.
    utf8.reserve(bytes.size() * 3 / 2);
    // U+FFFD for each byte that starts no character.
    fromCp932().RunReplacing(bytes, "\xEF\xBF\xBD", TextConverter::OneByte, utf8);
    return QString::fromUtf8(utf8);
}

bool IsValidCp932(QByteArrayView bytes)
{
    QByteArray ignored;
    const char *in = bytes.data();
    size_t left = static_cast<size_t>(bytes.size());
    return fromCp932().Run(in, left, ignored) == TextConverter::Stop::Done;
}
