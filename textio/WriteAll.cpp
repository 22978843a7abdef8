/*
 * Calls write until nothing is left, moving past the bytes each call took; size 0 gives 0 without
 * a call.
 */
#include "textio/WriteAll.h"

#include <cerrno>
#include <unistd.h>

int WriteAll(int descriptor, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t count = ::write(descriptor, data, size);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += count;
        size -= static_cast<size_t>(count);
    }
    return 0;
}
