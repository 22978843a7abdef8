#include "textio/DiskWriter.h"

#include "textio/FolderOf.h"
#include "textio/IoCodeOfErrno.h"
#include "textio/WriteAll.h"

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

// ".<name>.XXXXXX" in the folder of path.
QByteArray besideName(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return path.left(slash + 1) + '.' + path.mid(slash + 1).left(NAME_MAX - SuffixLength - 2) +
           '.' + randomSuffix();
}

// Tries fresh besideName(target) names until make(name) succeeds or fails
// other than with EEXIST: 0 with name set, or the errno of the last try.
template <typename Make> int withFreshName(const QByteArray &target, QByteArray &name, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = besideName(target);
        if (make(name))
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// An unnamed file is given its name through its /proc link.
QByteArray procLink(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

bool procLinksWork()
{
    return access("/proc/self/fd", X_OK) == 0;
}

QByteArray temporaryFolder()
{
    const char *folder = std::getenv("TMPDIR");
    return folder != nullptr && *folder != '\0' ? QByteArray(folder) : QByteArray("/tmp");
}

// In a sticky folder only the owner of a file or of the folder may rename
// onto it (short of a capability, whose use this does not count on).
bool stickyFolderRefusesRename(const QByteArray &target, const struct stat &file)
{
    struct stat folder;
    if (stat(FolderOf(target).constData(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0)
        return false;
    const uid_t user = geteuid();
    return file.st_uid != user && folder.st_uid != user;
}

// Every byte of from, from its start, written to to from its start: 0, or
// −1 with errno set.
int copyAll(int from, int to)
{
    char buffer[64 * 1024];
    off_t at = 0;
    for (;;) {
        const ssize_t count = pread(from, buffer, sizeof buffer, at);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (count == 0)
            return 0;
        for (ssize_t done = 0; done < count;) {
            const ssize_t put =
                pwrite(to, buffer + done, static_cast<size_t>(count - done), at + done);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return -1;
            }
            done += put;
        }
        at += count;
    }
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
        return errno == ENOENT ? openReplacement(path, nullptr) : openFailure(errno);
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
    if (status.st_nlink == 1 && !stickyFolderRefusesRename(target, status)) {
        const int code = openReplacement(target, &status);
        if (code != CannotStandIn)
            return code;
    }
    return openKeepingCopy(target);
}

// A new file: as the umask makes it. Over an existing one: with its mode,
// owner and group, or CannotStandIn when the folder takes no new entry or
// they cannot be given.
int DiskWriter::openReplacement(const QByteArray &target, const struct stat *existing)
{
    const auto refused = [existing](int error) {
        if (existing != nullptr && (error == EACCES || error == EPERM))
            return CannotStandIn;
        return openFailure(error);
    };
    int fd = -1;
    if (procLinksWork()) {
        // 0666 lets the umask decide the bits of a new file, as a direct open would.
        fd = ::open(FolderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // Not every file system has unnamed files; the named temporary serves there.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return refused(errno);
    }
    if (fd >= 0) {
        unnamed_ = true;
        temporary_ = procLink(fd);
    } else if (const int error = openNamedTemporary(target); error != 0) {
        return refused(error);
    } else {
        fd = fd_;
    }
    if (existing != nullptr) {
        struct stat made;
        const bool owned = fstat(fd, &made) == 0 && made.st_uid == existing->st_uid &&
                           made.st_gid == existing->st_gid;
        // The owner first: changing it clears set-user and set-group bits.
        if ((!owned && fchown(fd, existing->st_uid, existing->st_gid) != 0) ||
            fchmod(fd, existing->st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            if (!unnamed_)
                unlink(temporary_.constData());
            fd_ = -1;
            temporary_.clear();
            unnamed_ = false;
            return refused(error);
        }
    }
    start(fd);
    target_ = target;
    targetExisted_ = existing != nullptr;
    return 0;
}

// 0, or the errno of the failed creation.
int DiskWriter::openNamedTemporary(const QByteArray &target)
{
    QByteArray name;
    const int error = withFreshName(target, name, [this](const QByteArray &fresh) {
        fd_ = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd_ >= 0;
    });
    if (error == 0)
        temporary_ = name;
    return error;
}

int DiskWriter::openInPlace(const QByteArray &target)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return openFailure(errno);
    start(fd);
    return 0;
}

int DiskWriter::openKeepingCopy(const QByteArray &target)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return openFailure(errno);
    // A file that cannot be read cannot be copied either; it is written as a
    // direct open would write it.
    const int old = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
    if (old >= 0) {
        int code = 0;
        const auto createCopy = [this](const QByteArray &fresh) {
            copyFd_ = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            return copyFd_ >= 0;
        };
        if (withFreshName(target, copyName_, createCopy) != 0) {
            copyName_.clear();
            copyFd_ = ::open(temporaryFolder().constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        }
        if (copyFd_ < 0)
            code = IoCodeOfErrno(errno);
        else if (copyAll(old, copyFd_) != 0 || fdatasync(copyFd_) != 0)
            code = IoCodeOfErrno(errno);
        ::close(old);
        if (code != 0) {
            ::close(fd);
            dropCopy();
            return code;
        }
    }
    if (ftruncate(fd, 0) != 0) {
        const int code = IoCodeOfErrno(errno);
        ::close(fd);
        dropCopy();
        return code;
    }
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
    writeback_.Finish(); // all of it started before the sync
    const bool keepsCopy = copyFd_ >= 0;
    if (error_ == 0 && (!temporary_.isEmpty() || keepsCopy) && fsync(fd_) != 0)
        error_ = IoCodeOfErrno(errno);
    if (error_ != 0 && keepsCopy) {
        const int code = error_;
        abandon(); // puts the old contents back
        return code;
    }
    if (error_ == 0 && unnamed_) {
        error_ = linkUnnamed();
        temporary_.clear();
    }
    if (::close(fd_) != 0 && error_ == 0)
        error_ = IoCodeOfErrno(errno);
    fd_ = -1;
    if (error_ == 0 && !temporary_.isEmpty() && !unnamed_) {
        if (rename(temporary_.constData(), target_.constData()) == 0)
            temporary_.clear();
        else
            error_ = IoCodeOfErrno(errno);
    }
    if (error_ == 0)
        dropCopy(); // the new contents are on disk
    const int code = error_;
    abandon();
    return code;
}

void DiskWriter::abandon()
{
    writeback_.Finish(); // before the descriptor goes
    // A file written in place gets its old contents back; should that fail,
    // the copy stays for the user.
    if (copyFd_ >= 0 && fd_ >= 0 && restoreFromCopy() == 0)
        dropCopy();
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.isEmpty() && !unnamed_)
        unlink(temporary_.constData());
    if (copyFd_ >= 0)
        ::close(copyFd_);
    fd_ = -1;
    copyFd_ = -1;
    copyName_.clear();
    target_.clear();
    temporary_.clear();
    unnamed_ = false;
    targetExisted_ = false;
    used_ = 0;
    error_ = 0;
}

int DiskWriter::linkUnnamed()
{
    const auto link = [this](const QByteArray &name) {
        return linkat(AT_FDCWD, temporary_.constData(), AT_FDCWD, name.constData(),
                      AT_SYMLINK_FOLLOW) == 0;
    };
    if (!targetExisted_ && link(target_))
        return 0;
    if (!targetExisted_ && errno != EEXIST)
        return IoCodeOfErrno(errno);
    // linkat replaces no name: the file is linked in under a name of the
    // moment and renamed onto the one it replaces.
    QByteArray name;
    if (const int error = withFreshName(target_, name, link); error != 0)
        return IoCodeOfErrno(error);
    if (rename(name.constData(), target_.constData()) == 0)
        return 0;
    const int code = IoCodeOfErrno(errno);
    unlink(name.constData());
    return code;
}

int DiskWriter::restoreFromCopy()
{
    if (ftruncate(fd_, 0) != 0 || copyAll(copyFd_, fd_) != 0 || fdatasync(fd_) != 0)
        return IoCodeOfErrno(errno);
    return 0;
}

void DiskWriter::dropCopy()
{
    if (copyFd_ >= 0)
        ::close(copyFd_);
    if (!copyName_.isEmpty())
        unlink(copyName_.constData());
    copyFd_ = -1;
    copyName_.clear();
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
        writeback_.Request(fd_, written_);
        synced_ = written_;
    }
}

int DiskWriter::writeOut(const char *data, qsizetype size)
{
    const int error = WriteAll(fd_, data, static_cast<size_t>(size));
    if (error == 0)
        return 0;
    error_ = IoCodeOfErrno(error);
    return error_;
}
