#pragma once

#include <cstddef>

// Every byte of data written to the descriptor at its position, retrying
// writes that a signal cut short or that took only part: 0, or the errno of
// the write that failed (the bytes before it are written).
//   WriteAll(fd, "abc", 3) → 0    WriteAll(closed, "abc", 3) → EBADF
int WriteAll(int descriptor, const char *data, size_t size);
