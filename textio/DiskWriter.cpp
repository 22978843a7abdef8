#include "textio/DiskWriter.h"

#include "textio/IoCodeOfErrno.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int SuffixLength = 6;
constexpr off_t WritebackChunk = 4 * 1024 * 1024;

// When a file is being created, a missing entry on its path is a wrong path.
int openFailure(int errnoValue)
{
    return errnoValue == ENOENT ? 3 : IoCodeOfErrno(errnoValue);
}

QByteArray randomSuffix()
{
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(SuffixLength, Qt::Uninitialized);
    for (char &c : suffix)
        c = Letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof Letters - 1))];
    return suffix;
}

} // namespace

DiskWriter::DiskWriter() = default;

DiskWriter::~DiskWriter()
{
    abandon();
}

int DiskWriter::open(const QByteArray &path)
{
    abandon();
    if (path.isEmpty()) // as open("") would; the temporary must not land in the working directory
        return openFailure(ENOENT);
    struct stat status;
    if (lstat(path.constData(), &status) != 0)
        return errno == ENOENT ? openTemporary(path, std::nullopt) : openFailure(errno);
    QByteArray target = path;
    if (S_ISLNK(status.st_mode)) {
        // Replace the file the link names and keep the link.
        char *resolved = realpath(path.constData(), nullptr);
        if (resolved == nullptr)
            return openInPlace(path); // opening creates the file a dangling link names
        target = resolved;
        std::free(resolved);
        if (stat(target.constData(), &status) != 0)
            return openFailure(errno);
    }
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    // Refuse what a direct open would refuse, so that a read-only file is
    // never replaced behind its owner's back.
    if (faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return openFailure(errno);
    if (!S_ISREG(status.st_mode))
        return openInPlace(target);
    const int code = openTemporary(target, status.st_mode & 0777);
    // A directory that refuses new entries still lets its writable files be rewritten.
    return code == 5 ? openInPlace(target) : code;
}

int DiskWriter::openTemporary(const QByteArray &target, std::optional<mode_t> mode)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray stem = target.left(slash + 1) + '.' +
                            target.mid(slash + 1).left(NAME_MAX - SuffixLength - 2) + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = stem + randomSuffix();
        // 0666 lets the umask decide the bits of a new file, as a direct open would.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return openFailure(errno);
        }
        if (mode && fchmod(fd, *mode) != 0) {
            const int code = IoCodeOfErrno(errno);
            ::close(fd);
            unlink(name.constData());
            return code;
        }
        start(fd);
        target_ = target;
        temporary_ = name;
        return 0;
    }
    return EEXIST;
}

int DiskWriter::openInPlace(const QByteArray &target)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return openFailure(errno);
    start(fd);
    return 0;
}

void DiskWriter::start(int fd)
{
    fd_ = fd;
    written_ = synced_ = 0;
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(static_cast<size_t>(BufferSize));
    used_ = 0;
    error_ = 0;
}

int DiskWriter::writeLong(QByteArrayView bytes)
{
    if (error_ != 0 || bytes.isEmpty())
        return error_;
    if (used_ + bytes.size() > BufferSize) {
        if (flush() != 0)
            return error_;
        if (bytes.size() >= BufferSize) {
            // A large block (a report's lines formatted ahead) goes out as it is.
            if (writeOut(bytes.data(), bytes.size()) == 0)
                wrote(bytes.size());
            return error_;
        }
    }
    std::memcpy(buffer_.get() + used_, bytes.data(), static_cast<size_t>(bytes.size()));
    used_ += bytes.size();
    return 0;
}

int DiskWriter::commit()
{
    if (error_ == 0)
        flush();
    if (error_ == 0 && !temporary_.isEmpty() && fsync(fd_) != 0)
        error_ = IoCodeOfErrno(errno);
    if (::close(fd_) != 0 && error_ == 0)
        error_ = IoCodeOfErrno(errno);
    fd_ = -1;
    if (error_ == 0 && !temporary_.isEmpty()) {
        if (rename(temporary_.constData(), target_.constData()) == 0)
            temporary_.clear();
        else
            error_ = IoCodeOfErrno(errno);
    }
    const int code = error_;
    abandon();
    return code;
}

void DiskWriter::abandon()
{
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.isEmpty())
        unlink(temporary_.constData());
    fd_ = -1;
    target_.clear();
    temporary_.clear();
    used_ = 0;
    error_ = 0;
}

int DiskWriter::flush()
{
    const int code = writeOut(buffer_.get(), used_);
    if (code == 0)
        wrote(used_);
    used_ = 0;
    return code;
}

void DiskWriter::wrote(qsizetype size)
{
    written_ += size;
    // Start the disk on what is written so far, so that the sync at commit
    // waits for the last part only; the writeback overlaps the work of
    // producing the rest of the file.
    if (!temporary_.isEmpty() && written_ - synced_ >= WritebackChunk) {
        sync_file_range(fd_, synced_, written_ - synced_, SYNC_FILE_RANGE_WRITE);
        synced_ = written_;
    }
}

int DiskWriter::writeOut(const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t count = ::write(fd_, data, static_cast<size_t>(size));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error_ = IoCodeOfErrno(errno);
            return error_;
        }
        data += count;
        size -= count;
    }
    return 0;
}
