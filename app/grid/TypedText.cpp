/*
 * Replaces U+FFFD first, so ToCp932 is handed no replacement characters.
 */
#include "app/grid/TypedText.h"

#include "textio/Cp932.h"

QByteArray TypedTextToCp932(QString text)
{
    text.replace(QChar::ReplacementCharacter, u'?');
    return ToCp932(text);
}
