#include "textio/DiskReader.h"

#include "textio/FolderOf.h"
#include "textio/IoCodeOfErrno.h"
#include "textio/SystemErrors.h"
#include "threads/BackgroundWork.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr qsizetype BufferSize = 64 * 1024;
// The first of the large blocks: taking it begins after a short read, and
// each block after it, twice as large, is read while the one before it is
// taken.
constexpr qsizetype FirstBlock = 1024 * 1024;
constexpr char CtrlZ = '\x1A';

// Whether the directory that should hold the file is itself missing, which
// makes a missing file a wrong path (3) rather than a missing file (2).
bool directoryMissing(const QByteArray &path)
{
    struct stat status;
    return stat(FolderOf(path).constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// 0 when fd is a file that may be read, whose reads then wait as a file's
// reads always do; otherwise the I/O code.
int readyForReading(int fd, DiskReader::Sources sources)
{
    struct stat status;
    if (fstat(fd, &status) != 0)
        return IoCodeOfErrno(errno);
    if (sources == DiskReader::Sources::RegularFilesOnly && !S_ISREG(status.st_mode))
        return EInOutError::NotARegularFile;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return IoCodeOfErrno(errno);
    return 0;
}

// Every save and report holds its target's write lock (flock) until the new
// contents are in place; a read takes the shared lock, so that it never
// reads a file that is being rewritten in place half-way. It waits as long
// as a save waits for another's, then gives EInOutError::FileInUse; a file
// system without locks is read as it is.
int waitForWriters(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::chrono::milliseconds pause{1};
    while (flock(fd, LOCK_SH | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return 0;
        if (std::chrono::steady_clock::now() >= deadline)
            return EInOutError::FileInUse;
        std::this_thread::sleep_for(pause);
        pause = std::min(2 * pause, std::chrono::milliseconds(50));
    }
    return 0;
}

} // namespace

DiskReader::DiskReader() = default;

DiskReader::~DiskReader()
{
    close();
}

int DiskReader::open(const QByteArray &path, Sources sources)
{
    close();
    // As a rule only a regular file is read. A pipe with no writer would
    // block the open and the first read, a device such as /dev/zero never
    // ends, and a device may act on being opened at all: they are refused by
    // their type first, and the open itself never waits.
    struct stat status;
    if (sources == Sources::RegularFilesOnly && stat(path.constData(), &status) == 0 &&
        !S_ISREG(status.st_mode))
        return EInOutError::NotARegularFile;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return error == ENOENT && directoryMissing(path) ? 3 : IoCodeOfErrno(error);
    }
    // The name may have changed hands between the look and the open.
    int code = readyForReading(fd, sources);
    const bool regular = code == 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (regular)
        code = waitForWriters(fd);
    if (code != 0) {
        ::close(fd);
        return code;
    }
    fd_ = fd;
    regular_ = regular;
    if (!buffer_ || capacity_ != BufferSize) {
        buffer_ = std::make_unique<char[]>(BufferSize);
        capacity_ = BufferSize;
    }
    ahead_.reset();
    blockSize_ = mostBlock_ = 0;
    begin_ = end_ = 0;
    error_ = 0;
    atEnd_ = false;
    return 0;
}

int DiskReader::close()
{
    if (fd_ < 0)
        return 0;
    reading_.reset(); // it reads fd_ into ahead_
    const int result = ::close(fd_);
    fd_ = -1;
    begin_ = end_ = 0;
    return result == 0 ? 0 : IoCodeOfErrno(errno);
}

QByteArrayView DiskReader::available()
{
    if (begin_ == end_ && !refill())
        return {};
    return QByteArrayView(buffer_.get() + begin_, end_ - begin_);
}

int DiskReader::peek()
{
    if (begin_ == end_ && !refill())
        return -1;
    return static_cast<unsigned char>(buffer_[static_cast<size_t>(begin_)]);
}

void DiskReader::readInLargeBlocks(qsizetype most)
{
    if (fd_ < 0 || most <= capacity_)
        return;
    // Not zeroed: the reads fill them, and zeroing megabytes first costs as
    // long as reading them.
    auto larger = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(most));
    auto ahead = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(most));
    std::memcpy(larger.get(), buffer_.get() + begin_, static_cast<size_t>(end_ - begin_));
    end_ -= begin_;
    begin_ = 0;
    buffer_ = std::move(larger);
    ahead_ = std::move(ahead);
    capacity_ = most;
    mostBlock_ = most;
    blockSize_ = std::min(FirstBlock, most);
    if (!atEnd_ && error_ == 0)
        startReadAhead();
}

bool DiskReader::lineEndWithin(qsizetype bytes)
{
    const auto endIn = [](const char *from, qsizetype size) {
        return std::memchr(from, '\n', static_cast<size_t>(size)) != nullptr;
    };
    const qsizetype buffered = std::min(bytes, end_ - begin_);
    if (endIn(buffer_.get() + begin_, buffered) || (bytes >= end_ - begin_ && atEnd_))
        return true;
    // A block read ahead stays for the reads to come: the look starts where
    // the unread bytes end, before it.
    if (reading_)
        reading_->wait();
    off_t at = lseek(fd_, 0, SEEK_CUR);
    if (at < 0)
        return true;
    if (reading_)
        at -= static_cast<off_t>(aheadFilled_.read);
    constexpr qsizetype Step = 1 << 20;
    const auto scratch = std::make_unique<char[]>(static_cast<size_t>(Step));
    for (qsizetype left = bytes - buffered; left > 0;) {
        const ssize_t count =
            pread(fd_, scratch.get(), static_cast<size_t>(std::min(left, Step)), at);
        if (count < 0 && errno == EINTR)
            continue;
        // The end of the file, a Ctrl-Z or a failing read end the line too.
        if (count <= 0 || endIn(scratch.get(), count) ||
            std::memchr(scratch.get(), CtrlZ, static_cast<size_t>(count)) != nullptr)
            return true;
        left -= count;
        at += count;
    }
    return false;
}

int DiskReader::takeError()
{
    const int code = error_;
    error_ = 0;
    return code;
}

DiskReader::Filled DiskReader::fill(char *into, qsizetype size) const
{
    for (;;) {
        const ssize_t count = ::read(fd_, into, static_cast<size_t>(size));
        if (count >= 0) {
            const void *ctrlZ = std::memchr(into, CtrlZ, static_cast<size_t>(count));
            if (ctrlZ == nullptr)
                return {count, count, 0, false};
            return {count, static_cast<const char *>(ctrlZ) - into, 0, true};
        }
        if (errno != EINTR)
            return {0, -1, errno, false};
    }
}

qsizetype DiskReader::nextBlockSize()
{
    if (mostBlock_ == 0)
        return capacity_;
    const qsizetype size = blockSize_;
    blockSize_ = std::min(2 * blockSize_, mostBlock_);
    return size;
}

void DiskReader::startReadAhead()
{
    if (!regular_ || mostBlock_ == 0 || reading_)
        return;
    const qsizetype size = nextBlockSize();
    try {
        reading_ = std::make_unique<BackgroundWork>(
            [this, size] { aheadFilled_ = fill(ahead_.get(), size); });
    } catch (const std::bad_alloc &) {
        // The block is read when it is needed.
    }
}

bool DiskReader::refill()
{
    if (fd_ < 0 || error_ != 0 || atEnd_)
        return false;
    Filled filled;
    if (reading_) {
        reading_->wait();
        reading_.reset();
        std::swap(buffer_, ahead_);
        filled = aheadFilled_;
    } else {
        filled = fill(buffer_.get(), nextBlockSize());
    }
    if (filled.count < 0) {
        error_ = IoCodeOfErrno(filled.error);
        return false;
    }
    begin_ = 0;
    end_ = filled.count;
    atEnd_ = filled.ctrlZ || filled.count == 0;
    if (!atEnd_)
        startReadAhead();
    return end_ > 0;
}
