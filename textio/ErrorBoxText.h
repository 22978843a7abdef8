#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <exception>

// The text of the default error box for a failure's CP932 message: the
// message with a "." appended when its last character sorts after ".".
//   "ファイルが見つかりません" → "ファイルが見つかりません."
//   "I/O エラー (32)" → "I/O エラー (32)"    "Done." → "Done."    "" → ""
QByteArray ErrorBoxText(QByteArrayView cp932Message);

// The same for a failure that escaped an action: the calculator's own
// failures by their CP932 message, a failed allocation as EOutOfMemory's,
// any other by its what().
//   EZeroDivide → "0 による浮動小数点数除算."   std::bad_alloc → "メモリが足りません."
//   std::out_of_range("no such row") → "no such row."
QByteArray ErrorBoxText(const std::exception &failure);
