#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <sys/types.h>

#include <cstring>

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
    // 0, or the code of this or an earlier failure. The short pieces of a
    // report line are copied in place; a full buffer goes the long way.
    int write(QByteArrayView bytes)
    {
        const qsizetype size = bytes.size();
        if (error_ != 0 || size > 16 || used_ + size > BufferSize)
            return writeLong(bytes);
        copyShort(buffer_.get() + used_, bytes.data(), size);
        used_ += size;
        return 0;
    }
    // Writes what is buffered, closes, and puts the file in place: 0 or the
    // code of the first failure. The writer is closed either way.
    int commit();
    // Closes and removes the temporary, leaving the target as it was.
    void abandon();
    bool isOpen() const { return fd_ >= 0; }

private:
    static constexpr qsizetype BufferSize = 64 * 1024;

    // Up to 16 bytes with fixed-size moves, which the compiler inlines; a
    // call to memcpy costs more than these few bytes.
    static void copyShort(char *to, const char *from, qsizetype size)
    {
        if (size >= 8) {
            std::memcpy(to, from, 8);
            std::memcpy(to + size - 8, from + size - 8, 8);
        } else if (size >= 4) {
            std::memcpy(to, from, 4);
            std::memcpy(to + size - 4, from + size - 4, 4);
        } else {
            for (qsizetype i = 0; i < size; ++i)
                to[i] = from[i];
        }
    }
    int writeLong(QByteArrayView bytes);
    int openTemporary(const QByteArray &target, std::optional<mode_t> mode);
    int openInPlace(const QByteArray &target);
    void start(int fd);
    int flush();
    // Counts bytes handed to the system and starts their writeback.
    void wrote(qsizetype size);
    int writeOut(const char *data, qsizetype size);

    int fd_ = -1;
    QByteArray target_;    // what commit renames the temporary onto
    QByteArray temporary_; // empty when the target is written in place
    std::unique_ptr<char[]> buffer_;
    qsizetype used_ = 0;
    off_t written_ = 0; // bytes handed to the system
    off_t synced_ = 0;  // of those, bytes whose writeback has been started
    int error_ = 0;
};
