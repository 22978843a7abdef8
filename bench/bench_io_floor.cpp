// The floor under ttest --report: the least any program that reads the data
// file and leaves a report of the same size on disk has to do. It reads
// DATAFILE to its end and writes as many bytes as LIKE holds into a new file
// beside OUTPUT, starting the disk's writeback on every 4 MiB written as a
// report does, fsyncs it and renames it over OUTPUT, as a report replaces
// its file; nothing is parsed or formatted.
//
//   bench_io_floor DATAFILE OUTPUT LIKE
//
// Timed from outside against ttest --report DATAFILE OUTPUT, whose report
// LIKE is, the ratio of the two whole-process times is what the report's work
// costs above the I/O.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

int fail(const char *what, const std::string &name)
{
    std::fprintf(stderr, "bench_io_floor: %s %s: %s\n", what, name.c_str(), std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_io_floor DATAFILE OUTPUT LIKE\n");
        return 2;
    }
    const std::string dataName = argv[1], outputName = argv[2], likeName = argv[3];
    struct stat like;
    if (stat(likeName.c_str(), &like) != 0)
        return fail("cannot stat", likeName);

    // The same 16 MiB reads a large load makes.
    std::vector<char> buffer(16 * 1024 * 1024, 'x');
    const int data = open(dataName.c_str(), O_RDONLY | O_CLOEXEC);
    if (data < 0)
        return fail("cannot open", dataName);
    for (;;) {
        const ssize_t got = read(data, buffer.data(), buffer.size());
        if (got < 0)
            return fail("cannot read", dataName);
        if (got == 0)
            break;
    }
    close(data);

    const std::string temporary = outputName + ".floor";
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return fail("cannot create", temporary);
    std::memset(buffer.data(), 'x', buffer.size());
    constexpr size_t WritebackChunk = 4 * 1024 * 1024;
    auto left = static_cast<size_t>(like.st_size);
    off_t written = 0;
    while (left > 0) {
        const size_t chunk = std::min(left, WritebackChunk);
        const ssize_t put = write(out, buffer.data(), chunk);
        if (put < 0)
            return fail("cannot write", temporary);
        left -= static_cast<size_t>(put);
        sync_file_range(out, written, put, SYNC_FILE_RANGE_WRITE);
        written += put;
    }
    if (fsync(out) != 0)
        return fail("cannot fsync", temporary);
    close(out);
    if (rename(temporary.c_str(), outputName.c_str()) != 0)
        return fail("cannot rename to", outputName);
    return 0;
}
