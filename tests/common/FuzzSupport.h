#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

// A property of a fuzz target that must hold for every input: a broken one
// stops the run with its name, and libFuzzer keeps the input.
inline void require(bool holds, const char *what)
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// One memory file for the whole run, rewritten for every input and opened
// by name as any file is.
struct MemoryFile
{
    explicit MemoryFile(const char *name) : fd(memfd_create(name, MFD_CLOEXEC))
    {
        require(fd >= 0, "memfd_create");
        path = "/proc/self/fd/" + QString::number(fd);
    }
    void put(std::string_view bytes) const
    {
        require(ftruncate(fd, 0) == 0, "ftruncate");
        require(pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()),
                "pwrite");
    }
    int fd;
    QString path;
};
