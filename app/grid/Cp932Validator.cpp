#include "app/grid/Cp932Validator.h"

#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <algorithm>

namespace {

bool endsLine(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The text held no line end before the change, so the first one stands in
// the inserted part, which ends at the caret: from there to the caret are
// the inserted text's further lines.
void keepFirstLine(QString &input, int &pos)
{
    const qsizetype first = std::find_if(input.cbegin(), input.cend(), endsLine) - input.cbegin();
    if (first < input.size()) {
        const qsizetype cut = std::max<qsizetype>(first, pos);
        input.remove(first, cut - first);
        pos = static_cast<int>(first);
        // A line end after the caret cannot be the user's; none may stay.
        input.removeIf(endsLine);
    }
    const qsizetype before = input.left(pos).count(u'\x1A');
    input.remove(u'\x1A');
    pos -= static_cast<int>(before);
}

} // namespace

QValidator::State Cp932Validator::validate(QString &input, int &pos) const
{
    keepFirstLine(input, pos);
    QString withoutMarks = input;
    withoutMarks.remove(QChar::ReplacementCharacter);
    try {
        ToCp932(withoutMarks);
        return Acceptable;
    } catch (const EEncodingError &) {
        return Invalid;
    }
}

QByteArray Cp932Validator::RefusedPasteText(const EEncodingError &refused)
{
    return Cp932("貼り付けられません。") + refused.message();
}

std::optional<QByteArray> Cp932Validator::RefusalOf(const QString &inserted)
{
    QString probe = inserted;
    probe.remove(QChar::ReplacementCharacter);
    try {
        ToCp932(probe);
    } catch (const EEncodingError &refused) {
        return RefusedPasteText(refused);
    }
    return std::nullopt;
}
