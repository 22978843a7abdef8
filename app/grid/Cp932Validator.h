#pragma once

#include <QByteArray>
#include <QValidator>

#include <optional>

class EEncodingError;

// The text rules of the name boxes and typing boxes. A character that CP932
// cannot hold is refused; U+FFFD stands for bytes of a loaded file that are
// not CP932 and is let through. CR, LF and Ctrl-Z, which would end a line of
// the data file, never stay: of a text inserted with line ends (pasted,
// dropped, from an input method) only its first line is kept, and a Ctrl-Z
// is dropped.
//   "１２.5" → Acceptable   "😀" → Invalid
//   "ab|" + inserted "1\n2\n3" + "|cd" → "ab1cd", caret after the 1
class Cp932Validator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;

    // What a sheet or a name box says when it refuses a paste for a
    // character that CP932 cannot hold, in CP932.
    //   U+1F600 → "貼り付けられません。Shift_JIS で表せない文字があります: U+1F600"
    static QByteArray RefusedPasteText(const EEncodingError &refused);
    // That text for a pasted or dropped text holding such a character
    // (U+FFFD let through); none for one CP932 holds.
    //   u"身長😀" → "貼り付けられません。…: U+1F600"    u"身長" → none
    static std::optional<QByteArray> RefusalOf(const QString &inserted);
};
