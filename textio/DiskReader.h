#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

class BackgroundWork;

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

    // Reads from now on come in large blocks, for a reader of millions of
    // lines (until the next open); the unread bytes stay. From a regular file
    // the next block is read on a worker while the caller takes the current
    // one, so the caller rarely waits for the disk; the first blocks are
    // small, so that taking them starts soon. The bytes handed out and the
    // failures, in their order, are those one read after another gives.
    //   most 8 MiB → blocks of 1, 2, 4, 8, 8, … MiB
    void readInLargeBlocks(qsizetype most);

    // Whether the unread bytes hold an LF, or the end of the file, within
    // their first `bytes`: looked ahead at without taking them or keeping
    // them, so that a line too long to read is known before it is read. True
    // where the file cannot be looked ahead in (a pipe).
    //   "abc\n…" (3) → false  (4) → true    3 GiB of NUL bytes (2^31) → false
    bool lineEndWithin(qsizetype bytes);

    // The code of a read that failed since the last call, 0 when none did.
    int takeError();

private:
    // What one read of a block gave: its bytes up to a Ctrl-Z, or a failure.
    struct Filled
    {
        qsizetype read = 0;  // the bytes the read took from the file
        qsizetype count = 0; // the bytes read before any Ctrl-Z; −1 for a failure
        int error = 0;       // its errno
        bool ctrlZ = false;  // the read met a Ctrl-Z, at count
    };
    Filled fill(char *into, qsizetype size) const;
    bool refill();
    qsizetype nextBlockSize();
    void startReadAhead();

    int fd_ = -1;
    bool regular_ = false;
    std::unique_ptr<char[]> buffer_;
    qsizetype capacity_ = 0;
    // The large blocks: the size of the next read and the largest; the
    // second buffer, into which the next block is read ahead.
    qsizetype blockSize_ = 0;
    qsizetype mostBlock_ = 0;
    std::unique_ptr<char[]> ahead_;
    Filled aheadFilled_;
    std::unique_ptr<BackgroundWork> reading_; // the read into ahead_, while it runs
    qsizetype begin_ = 0;
    qsizetype end_ = 0;
    int error_ = 0;
    // Once a read has met the end (or a Ctrl-Z), reading past it asks the
    // system no more.
    bool atEnd_ = false;
};
