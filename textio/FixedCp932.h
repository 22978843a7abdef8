#pragma once

#include <QByteArray>

// A fixed text of the program, written in UTF-8 in the source, as CP932.
// Every such text is one CP932 holds; one it could not hold is the
// program's fault, thrown as std::logic_error. The failures' own messages
// are made with it, so it stands below them.
//   Cp932("1番目") → "1\x94\xD4\x96\xDA"
QByteArray Cp932(const char *utf8);
