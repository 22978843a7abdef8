#pragma once

#include <QValidator>

// Refuses a typed text holding a character that CP932 cannot hold. U+FFFD
// stands for bytes of a loaded file that are not CP932 and is let through.
//   "１２.5" → Acceptable   "😀" → Invalid
class Cp932Validator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};
