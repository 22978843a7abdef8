#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

// The bytes of a disk file open for reading, through a buffer of its own so
// that reading many short lines costs few system calls. The line rules are
// the LineFile's; this class only hands out bytes.
//
// A Ctrl-Z byte (0x1A) is the end of the file wherever it stands: the bytes
// from it on are never handed out, and reading stays at the end.
//   "A\x1AB\r\nC" → "A", then the end of the file for good
//
// A failed read ends the file for the rest of the current operation: the
// bytes run out, and takeError() gives its code; the operation after it
// reads again.
class DiskReader
{
public:
    DiskReader();
    ~DiskReader();
    DiskReader(const DiskReader &) = delete;
    DiskReader &operator=(const DiskReader &) = delete;

    // What the file may be: a regular file, or anything that opens for
    // reading (a test's pipe).
    enum class Sources { RegularFilesOnly, AnyFile };

    // 0, or the I/O code: a missing file → 2, a missing directory on the path
    // → 3, a directory, a device or a pipe with RegularFilesOnly →
    // EInOutError::NotARegularFile, at once. The open itself never waits (for
    // a pipe's writer). A regular file is read under its shared lock (flock),
    // held until close: while a save or report of this program writes it, the
    // open waits for it, a few seconds at most (then EInOutError::FileInUse).
    int open(const QByteArray &path, Sources sources = Sources::RegularFilesOnly);
    // 0, or the I/O code of a failed close. The reader is closed either way.
    int close();

    // The unread bytes, read from the file when none are left; empty at the
    // end of the file.
    QByteArrayView available();
    // The next byte (0..255) without taking it, or −1 at the end of the file.
    int peek();
    void consume(qsizetype count) { begin_ += count; }

    // Reads from now on fill up to size bytes at once (until the next open),
    // for a reader of millions of lines; the unread bytes stay.
    void enlargeBuffer(qsizetype size);

    // Whether the unread bytes hold an LF, or the end of the file, within
    // their first `bytes`: looked ahead at without taking them or keeping
    // them, so that a line too long to read is known before it is read. True
    // where the file cannot be looked ahead in (a pipe).
    //   "abc\n…" (3) → false  (4) → true    3 GiB of NUL bytes (2^31) → false
    bool lineEndWithin(qsizetype bytes);

    // The code of a read that failed since the last call, 0 when none did.
    int takeError();

private:
    bool refill();

    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    qsizetype capacity_ = 0;
    qsizetype begin_ = 0;
    qsizetype end_ = 0;
    int error_ = 0;
    // Once a read has met the end (or a Ctrl-Z), reading past it asks the
    // system no more.
    bool atEnd_ = false;
};
