#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <optional>

// The integer one word of a file stands for: an optional "+" or "-", then
// decimal digits in the int32 range, or hexadecimal digits after "$", "x",
// "X", "0x" or "0X" giving any 32-bit pattern, read as signed. Nothing for
// any other word.
//   "42" → 42   "-2147483648" → −2147483648   "$1F" → 31   "0x7FFFFFFF" → 2147483647
//   "$FFFFFFFF" → −1   "2147483648" → nothing   "12abc" → nothing   "0x" → nothing
std::optional<int32_t> IntegerOfWord(QByteArrayView word);
