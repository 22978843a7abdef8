#include "textio/ShownText.h"

#include "textio/Cp932.h"

#include <algorithm>

QString FromCp932Start(QByteArrayView cp932, qsizetype count, bool &whole)
{
    // A character takes at most two bytes, so these bytes give at least
    // count + 1 characters, of which only the last may come out otherwise
    // than in the whole text (its second byte cut off).
    const qsizetype taken = std::min(cp932.size(), 2 * count + 2);
    QString text = FromCp932(cp932.first(taken));
    whole = taken == cp932.size() && text.size() <= count;
    if (!whole)
        text.truncate(count);
    return text;
}

QString ShownText(QByteArrayView cp932)
{
    bool whole = true;
    QString text = FromCp932Start(cp932, ShownLength, whole);
    if (!whole)
        text += ShownTextMark;
    return text;
}

QString ShownText(QStringView text)
{
    if (text.size() <= ShownLength)
        return text.toString();
    // Not between the two halves of a character beyond U+FFFF.
    const qsizetype cut =
        text.at(ShownLength - 1).isHighSurrogate() ? ShownLength - 1 : ShownLength;
    return text.first(cut).toString() + ShownTextMark;
}
