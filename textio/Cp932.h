#pragma once

#include "textio/FixedCp932.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The calculator keeps every text as CP932 (Shift_JIS, code page 932) bytes,
// exactly as its files hold them. Unicode appears only where a widget shows
// or takes a text; these are the two crossings, on the C library's iconv.

// Unicode → CP932. Throws EEncodingError naming the first character that
// CP932 cannot hold.
//   u"～" (U+FF5E) → "\x81\x60"    u"ｱ" → "\xB1"    u"\\" → "\\"    u"😀" → throws
QByteArray ToCp932(QStringView text);

// Unicode → CP932 for a message that only has to be read, such as a file
// name or the system's own text: each character CP932 cannot hold stands as
// "?". Never fails.
//   u"/p/a.dat" → "/p/a.dat"    u"\U0001F600.dat" → "?.dat"
QByteArray ToCp932ForMessage(QStringView text);

// CP932 → Unicode, for showing. Never fails: each byte that does not start a
// valid CP932 character becomes U+FFFD.
//   "\x81\x60" → u"～"    "\x81\x5F" → u"＼"    "\xFF" → u"\uFFFD"
QString FromCp932(QByteArrayView bytes);

// True when every character of the bytes is valid CP932.
bool IsValidCp932(QByteArrayView bytes);
