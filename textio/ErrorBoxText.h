#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <exception>

// The text of the default error box for a failure's CP932 message: the
// message with a "." appended when its last character sorts after ".".
//   "ファイルが見つかりません" → "ファイルが見つかりません."
//   "I/O エラー (32)" → "I/O エラー (32)"    "Done." → "Done."    "" → ""
QByteArray ErrorBoxText(QByteArrayView cp932Message);

// The same for a failure that escaped an action: the calculator's own
// failures by their CP932 message, a failed allocation as EOutOfMemory's,
// any other by its what(), which is the C library's text in the locale's
// encoding (see LocaleText), in CP932.
//   EZeroDivide → "0 による浮動小数点数除算."   std::bad_alloc → "メモリが足りません."
//   std::system_error of EAGAIN, in ja_JP.UTF-8 → "リソースが一時的に利用できません."
QByteArray ErrorBoxText(const std::exception &failure);

// The same in Unicode, for a terminal: another failure's what() goes there
// from the locale's encoding with no CP932 between, so that a character
// CP932 lacks (a German "ü") stays itself.
QString ErrorBoxUnicodeText(const std::exception &failure);
