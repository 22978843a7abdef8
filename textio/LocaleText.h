#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The C library's own texts (strerror's, and so what() of a
// std::system_error) come in the encoding of the program's locale
// (nl_langinfo(CODESET) of LC_CTYPE), in its language (LC_MESSAGES), never in
// CP932. A byte the locale's encoding does not read becomes "?".

// In Unicode, for a terminal.
//   ja_JP.UTF-8 or ja_JP.eucJP: strerror(EAGAIN) → u"リソースが一時的に利用できません"
//   C: "Resource temporarily unavailable" → u"Resource temporarily unavailable"
QString LocaleTextToUnicode(QByteArrayView text);

// In CP932, for the window; a character CP932 cannot hold stands as "?".
//   ja_JP.eucJP: strerror(EIO) → Cp932("入力/出力エラーです")
QByteArray LocaleTextToCp932(QByteArrayView text);
