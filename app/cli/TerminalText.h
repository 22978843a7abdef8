#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The encoding of the user's terminal: the codeset of the LC_CTYPE locale
// that the environment names. The C and POSIX locales, and a locale that is
// not installed, name no terminal's encoding; they count as UTF-8, as Qt
// reads them.
//   LC_ALL=ja_JP.eucJP → "EUC-JP"   LC_ALL=C.UTF-8 → "UTF-8"   LC_ALL=C → "UTF-8"
QByteArray TerminalCodeset();

// A CP932 text in the given codeset; a character the codeset cannot hold
// becomes "?", and an unknown codeset gives UTF-8.
//   "ファイル" (CP932), "EUC-JP" → "\xA5\xD5\xA5\xA1\xA5\xA4\xA5\xEB"
//   "ファイル", "ISO-8859-1" → "????"
QByteArray ToTerminalText(QByteArrayView cp932, const QByteArray &codeset);

// The same for a UTF-8 text, for what the program words in Unicode.
//   "—", "UTF-8" → "—"   "—", "ISO-8859-1" → "--" (as iconv transliterates it)
QByteArray Utf8ToTerminalText(const QByteArray &utf8, const QByteArray &codeset);

// True when the environment's locale for messages (LC_ALL, LC_MESSAGES,
// LANG, the first one set) is a Japanese one.
//   "ja_JP.UTF-8" → true   "ja" → true   "C.UTF-8" → false   unset → false
bool JapaneseMessages();

// Writes a CP932 text and a line end to the descriptor in the terminal's
// encoding; a failing write is not reported, as there is nowhere to.
void WriteTerminalLine(int descriptor, QByteArrayView cp932);
