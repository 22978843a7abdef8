#pragma once

#include "reals/Extended.h"

#include <QByteArrayView>

// A value text as a real, byte by byte: blanks (0x20 only), a sign glued to
// the number, digits, the decimal mark and fraction digits, an exponent
// (E/e, sign, digits read while below 500), blanks, end. The mantissa is
// built as value × 10 + digit in extended and multiplied once by the nearest
// extended to 10^(exponent − fraction digits). Throws EConvertError for an
// invalid text, an overflow or an invalid operation.
//   " 12 " → 12   "-.5" → −0.5   "." → 0   "2.5e" → 2.5   "1E600" → 10^600
//   "" " " "e5" "1,5" "1E6000" "1E4933" "INF" → throw   (mark ',': "1,5" → 1.5)
// Most texts (an optional "-", digits, the mark "." or "," and digits, at
// most 19 significant digits) take a short cut to the very value the full rule gives.
Extended TextToReal(QByteArrayView text, char decimalMark);

// The full rule alone, for every text: what TextToReal gives, by the long way.
//   "51.2345" → TextToReal("51.2345")   "1E600" → 10^600
Extended TextToRealByFullRule(QByteArrayView text, char decimalMark);

// Whether TextToReal takes the text, as 計算 will read it.
//   "61.2" '.' → true   "１２" '.' → false   "1,5" ',' → true   "" → false
bool IsNumberText(QByteArrayView text, char decimalMark);
