#include "textio/Cp932.h"

#include "textio/SystemErrors.h"

#include <QList>

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

// One converter per direction and thread, reset before each use.
class Converter
{
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between UTF-8 and CP932");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    enum class Stop { Done, Invalid, Incomplete };

    // Converts as much of [in, in + inLeft) as it can, appending to out.
    Stop run(const char *&in, size_t &inLeft, QByteArray &out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[4096];
        while (inLeft > 0) {
            char *outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(cd_, const_cast<char **>(&in), &inLeft, &outPtr, &outLeft);
            out.append(buffer, outPtr - buffer);
            if (rc != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            return errno == EINVAL ? Stop::Incomplete : Stop::Invalid;
        }
        return Stop::Done;
    }

private:
    iconv_t cd_;
};

Converter &toCp932()
{
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

Converter &fromCp932()
{
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

char32_t firstCodePoint(const char *utf8, size_t length)
{
    const QString rest = QString::fromUtf8(utf8, static_cast<qsizetype>(length));
    if (rest.isEmpty())
        return 0xFFFD;
    return rest.at(0).isHighSurrogate() && rest.size() > 1
               ? QChar::surrogateToUcs4(rest.at(0), rest.at(1))
               : rest.at(0).unicode();
}

QByteArray utf8ToCp932(const char *in, size_t length)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(length));
    if (toCp932().run(in, length, out) != Converter::Stop::Done)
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
    utf8.reserve(bytes.size() * 3 / 2);
    const char *in = bytes.data();
    size_t left = static_cast<size_t>(bytes.size());
    while (fromCp932().run(in, left, utf8) != Converter::Stop::Done) {
        utf8.append("\xEF\xBF\xBD"); // U+FFFD for the byte that starts no character
        ++in;
        --left;
    }
    return QString::fromUtf8(utf8);
}

bool IsValidCp932(QByteArrayView bytes)
{
    QByteArray ignored;
    const char *in = bytes.data();
    size_t left = static_cast<size_t>(bytes.size());
    return fromCp932().run(in, left, ignored) == Converter::Stop::Done;
}

QByteArray Cp932(const char *utf8)
{
    return utf8ToCp932(utf8, std::char_traits<char>::length(utf8));
}
