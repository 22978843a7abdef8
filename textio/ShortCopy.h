#pragma once

#include <cstddef>
#include <cstring>

// Copies up to 16 bytes with fixed-size moves, which the compiler inlines; a
// call to memcpy for each of many short texts costs more than their bytes.
//   CopyShort(to, "51.2345", 7) → to holds "51.2345"
inline void CopyShort(char *to, const char *from, std::size_t size)
{
    if (size >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else {
        for (std::size_t i = 0; i < size; ++i)
            to[i] = from[i];
    }
}
