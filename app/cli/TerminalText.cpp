/*
 * Brings the program's texts, held as CP932 or Unicode, to the bytes the user's terminal expects.
 * The conversions meet in Utf8ToTerminalText: the other forms are first turned into UTF-8, which
 * goes out unchanged for a UTF-8 codeset and through TextConverter otherwise. Writing a line looks
 * the codeset up anew from the environment, so no state is kept between calls.
 */
#include "app/cli/TerminalText.h"

#include "textio/Cp932.h"
#include "textio/TextConverter.h"
#include "textio/WriteAll.h"

#include <QString>

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

QByteArray TerminalCodeset()
{
    // A locale object of its own reads the environment without touching the locale the process
    // runs under.
    const locale_t ctype = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (ctype == static_cast<locale_t>(nullptr))
        return "UTF-8";
    // Copied before freelocale, because the name belongs to the locale object.
    QByteArray codeset(nl_langinfo_l(CODESET, ctype));
    freelocale(ctype);
    // glibc gives this name for the plain ASCII of the C locale.
    if (codeset.isEmpty() || codeset == "ANSI_X3.4-1968")
        return "UTF-8";
    return codeset;
}

QByteArray ToTerminalText(QByteArrayView cp932, const QByteArray &codeset)
{
    return Utf8ToTerminalText(FromCp932(cp932).toUtf8(), codeset);
}

QByteArray ToTerminalText(QStringView text, const QByteArray &codeset)
{
    return Utf8ToTerminalText(text.toUtf8(), codeset);
}

namespace {

// The bytes of the UTF-8 character at in, 0 when none starts there.
size_t utf8CharacterLength(const char *in, size_t inLeft)
{
    const QString rest = QString::fromUtf8(in, static_cast<qsizetype>(inLeft));
    if (rest.isEmpty())
        return 0;
    // Encoding the first character back gives its length: "あ" is one UTF-16 unit and 3 bytes, an
    // emoji a surrogate pair and 4 bytes.
    return static_cast<size_t>(
        QStringView(rest).left(rest.at(0).isHighSurrogate() ? 2 : 1).toUtf8().size());
}

} // namespace

QByteArray Utf8ToTerminalText(const QByteArray &utf8, const QByteArray &codeset)
{
    if (codeset.compare("UTF-8", Qt::CaseInsensitive) == 0)
        return utf8;
    TextConverter converter((codeset + "//TRANSLIT").constData(), "UTF-8");
    if (!converter.IsOpen())
        return utf8;
    // A character even transliteration cannot give shows as "?".
    QByteArray out;
    converter.RunReplacing(utf8, "?", utf8CharacterLength, out);
    return out;
}

bool JapaneseMessages()
{
    // A variable set to an empty text counts as unset, and the first other one decides: LC_ALL=C
    // with LANG=ja_JP.UTF-8 gives false.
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
    WriteTerminalLine(descriptor, FromCp932(cp932));
}

void WriteTerminalLine(int descriptor, QStringView text)
{
    // Nothing is left to tell of a terminal that takes no message.
    const QByteArray line = ToTerminalText(text, TerminalCodeset()) + '\n';
    WriteAll(descriptor, line.constData(), static_cast<size_t>(line.size()));
}
