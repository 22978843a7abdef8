#pragma once

#include <QByteArray>
#include <QString>

// A text from a name box or a typing box as the CP932 bytes the sheets keep.
// The validator has let only CP932 characters and U+FFFD through; U+FFFD
// (bytes of a loaded file that were not CP932, now edited) becomes "?".
//   u"Ｘ変数" → "\x82\x77\x95\xCF\x90\x94"   u"a\uFFFDb" → "a?b"
QByteArray TypedTextToCp932(QString text);
