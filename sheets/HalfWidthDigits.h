#pragma once

#include "sheets/SampleSheet.h"

#include <QByteArray>
#include <QByteArrayView>

// A CP932 value text with the full-width characters of a number in their
// ASCII forms: the digits "０" … "９", the signs "＋" and "－" (which is also
// how CP932 holds "−", U+2212), and the points "．" and "，". Every other
// character stays as it is, and a byte that follows a lead byte is never
// read as a character of its own.
//   "１２．５" → "12.5"   "－３" → "-3"   "１，５" → "1,5"   "ab" → "ab"
//   "モO" ("\x83\x82" "O": a trail byte 0x82, then 'O') → "モO"
QByteArray HalfWidthDigits(QByteArrayView text);

// True when HalfWidthDigits changes the text.
//   "１２" → true   "12" → false   "Ｘ変数" → false
bool HasFullWidthDigits(QByteArrayView text);

// The ASCII characters that HalfWidthDigits puts in, in order.
//   "－１2" → "-1"   "12" → ""
QByteArray FullWidthDigitsOf(QByteArrayView text);

// The value cells of the sheet that HalfWidthDigits changes, each with its
// new text: every cell the sheet shows as a value, the header-ordinary row
// 0 included.
//   "１２．５" "3" "－１" → rows {1, 3}, texts {"12.5", "-1"}
SampleSheet::RowTexts HalfWidthChanges(const SampleSheet &sheet);
