#pragma once

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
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

// The bytes in a pipe in packets of at most chunk bytes (and at least what
// keeps them within the pipe's room), each of which one read returns
// alone: a reader of it meets the end of its buffered bytes after every
// packet. Opened by name as any file is; the writing end is closed, so the
// reader meets the end of the file after the last packet.
struct PacketPipe
{
    PacketPipe(std::string_view bytes, size_t chunk)
    {
        int ends[2];
        require(pipe2(ends, O_CLOEXEC | O_DIRECT | O_NONBLOCK) == 0, "pipe2");
        fd = ends[0];
        const int room = fcntl(ends[1], F_SETPIPE_SZ, 1 << 20) / 4096;
        require(room > 0, "F_SETPIPE_SZ");
        chunk = std::max(chunk, (bytes.size() + static_cast<size_t>(room) - 1) /
                                    static_cast<size_t>(room));
        for (size_t at = 0; at < bytes.size(); at += chunk) {
            const size_t length = std::min(chunk, bytes.size() - at);
            require(write(ends[1], bytes.data() + at, length) == static_cast<ssize_t>(length),
                    "write to the pipe");
        }
        close(ends[1]);
        path = "/proc/self/fd/" + QString::number(fd);
    }
    ~PacketPipe() { close(fd); }
    PacketPipe(const PacketPipe &) = delete;
    PacketPipe &operator=(const PacketPipe &) = delete;

    int fd;
    QString path;
};
