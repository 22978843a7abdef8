#include "app/cli/TerminalText.h"

#include "textio/Cp932.h"
#include "textio/WriteAll.h"

#include <QString>

#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

QByteArray TerminalCodeset()
{
    const locale_t ctype = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (ctype == static_cast<locale_t>(nullptr))
        return "UTF-8";
    QByteArray codeset(nl_langinfo_l(CODESET, ctype));
    freelocale(ctype);
    if (codeset.isEmpty() || codeset == "ANSI_X3.4-1968")
        return "UTF-8";
    return codeset;
}

QByteArray ToTerminalText(QByteArrayView cp932, const QByteArray &codeset)
{
    return Utf8ToTerminalText(FromCp932(cp932).toUtf8(), codeset);
}

QByteArray Utf8ToTerminalText(const QByteArray &utf8, const QByteArray &codeset)
{
    if (codeset.compare("UTF-8", Qt::CaseInsensitive) == 0)
        return utf8;
    const iconv_t cd = iconv_open((codeset + "//TRANSLIT").constData(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8;
    QByteArray out;
    const char *in = utf8.constData();
    size_t inLeft = static_cast<size_t>(utf8.size());
    char buffer[1024];
    while (inLeft > 0) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, const_cast<char **>(&in), &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // A character even transliteration cannot give: show it as "?".
            out.append('?');
            const QString rest = QString::fromUtf8(in, static_cast<qsizetype>(inLeft));
            const qsizetype skip =
                rest.isEmpty()
                    ? 0
                    : QStringView(rest).left(rest.at(0).isHighSurrogate() ? 2 : 1).toUtf8().size();
            if (skip == 0 || static_cast<size_t>(skip) > inLeft)
                break;
            in += skip;
            inLeft -= static_cast<size_t>(skip);
        }
    }
    char *outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, outPtr - buffer);
    iconv_close(cd);
    return out;
}

bool JapaneseMessages()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return value[0] == 'j' && value[1] == 'a' &&
                   (value[2] == '\0' || value[2] == '_' || value[2] == '.' || value[2] == '@');
    }
    return false;
}

void WriteTerminalLine(int descriptor, QByteArrayView cp932)
{
    // Nothing is left to tell of a terminal that takes no message.
    const QByteArray line = ToTerminalText(cp932, TerminalCodeset()) + '\n';
    WriteAll(descriptor, line.constData(), static_cast<size_t>(line.size()));
}
