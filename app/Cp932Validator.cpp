/*
 * Tries the conversion to CP932 on a copy without U+FFFD and turns an EEncodingError into a
 * refusal.
 */
#include "app/Cp932Validator.h"

#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

QValidator::State Cp932Validator::validate(QString &input, int &) const
{
    QString withoutMarks = input;
    withoutMarks.remove(QChar::ReplacementCharacter);
    try {
        ToCp932(withoutMarks);
        return Acceptable;
    } catch (const EEncodingError &) {
        return Invalid;
    }
}
