#include "textio/LocaleText.h"

#include "textio/Cp932.h"
#include "textio/TextConverter.h"

#include <langinfo.h>

QString LocaleTextToUnicode(QByteArrayView text)
{
    TextConverter converter("UTF-8", nl_langinfo(CODESET));
    if (!converter.IsOpen())
        return QString::fromUtf8(text);
    // "?" for a byte that starts no character of the encoding, or a
    // character cut off at the end.
    QByteArray utf8;
    converter.RunReplacing(text, "?", TextConverter::OneByte, utf8);
    return QString::fromUtf8(utf8);
}

QByteArray LocaleTextToCp932(QByteArrayView text)
{
    return ToCp932ForMessage(LocaleTextToUnicode(text));
}
