// A failing disk, for the tests: read(), write(), fsync() and fdatasync() on
// a file whose path starts with $TTEST_EIO_PATH fail with EIO when
// $TTEST_EIO_ON names that call ("read", "write" or "sync", the last for
// both syncs). Without both variables every call goes through unchanged.
// With $TTEST_EIO_FROM too, a read fails only from that byte of the file on,
// as a disk does that fails midway.
//
// Built as a library for LD_PRELOAD into the program under test, and linked
// into a test executable of the window, whose own definitions then stand in
// for the C library's.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool failing(int fd, const char *call)
{
    const char *on = std::getenv("TTEST_EIO_ON");
    const char *prefix = std::getenv("TTEST_EIO_PATH");
    if (on == nullptr || prefix == nullptr || *prefix == '\0' || std::strcmp(on, call) != 0)
        return false;
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0)
        return false;
    path[length] = '\0';
    return std::strncmp(path, prefix, std::strlen(prefix)) == 0;
}

template <typename Function> Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t read(int fd, void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, void *, size_t)>("read");
    const char *from = std::getenv("TTEST_EIO_FROM");
    if (failing(fd, "read") &&
        (from == nullptr || lseek(fd, 0, SEEK_CUR) >= std::strtoll(from, nullptr, 10))) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, count);
}

ssize_t write(int fd, const void *buffer, size_t count)
{
    static const auto real = next<ssize_t (*)(int, const void *, size_t)>("write");
    if (failing(fd, "write")) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, count);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    if (failing(fd, "sync")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    if (failing(fd, "sync")) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}
}
