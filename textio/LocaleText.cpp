#include "textio/LocaleText.h"

#include "textio/Cp932.h"

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

QString LocaleTextToUnicode(QByteArrayView text)
{
    const iconv_t cd = iconv_open("UTF-8", nl_langinfo(CODESET));
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromUtf8(text);
    QByteArray utf8;
    const char *in = text.data();
    auto inLeft = static_cast<size_t>(text.size());
    char buffer[1024];
    while (inLeft > 0) {
        char *out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, const_cast<char **>(&in), &inLeft, &out, &outLeft);
        utf8.append(buffer, out - buffer);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // A byte that starts no character of the encoding, or a character cut off at the end.
            utf8.append('?');
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return QString::fromUtf8(utf8);
}

QByteArray LocaleTextToCp932(QByteArrayView text)
{
    return ToCp932ForMessage(LocaleTextToUnicode(text));
}
