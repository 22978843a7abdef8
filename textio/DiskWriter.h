#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <sys/types.h>

#include <memory>
#include <optional>

// The bytes of a disk file open for writing, through a buffer of its own.
//
// A regular file, or a new name, is written to a temporary file beside it
// (".<name>.XXXXXX"), which commit() renames onto the name: until then the
// file the name held stays as it was, and abandoning the writer (an action
// stopped by a failure) only removes the temporary. Where no temporary can
// stand in for the file (a device, a pipe, a dangling link, or a directory
// that takes no new entries beside a writable file) the file itself is
// emptied and written.
//
// The first failure sticks: later writes and the commit give its code again,
// and a failed commit leaves the target untouched.
class DiskWriter
{
public:
    DiskWriter();
    ~DiskWriter();
    DiskWriter(const DiskWriter &) = delete;
    DiskWriter &operator=(const DiskWriter &) = delete;

    // 0, or the I/O code a direct open would give: a missing directory → 3,
    // a read-only file → 5, a directory → 21 (EISDIR).
    int open(const QByteArray &path);
    // 0, or the code of this or an earlier failure.
    int write(QByteArrayView bytes);
    // Writes what is buffered, closes, and puts the file in place: 0 or the
    // code of the first failure. The writer is closed either way.
    int commit();
    // Closes and removes the temporary, leaving the target as it was.
    void abandon();
    bool isOpen() const { return fd_ >= 0; }

private:
    int openTemporary(const QByteArray &target, std::optional<mode_t> mode);
    int openInPlace(const QByteArray &target);
    void start(int fd);
    int flush();
    int writeOut(const char *data, qsizetype size);

    int fd_ = -1;
    QByteArray target_;    // what commit renames the temporary onto
    QByteArray temporary_; // empty when the target is written in place
    std::unique_ptr<char[]> buffer_;
    qsizetype used_ = 0;
    int error_ = 0;
};
