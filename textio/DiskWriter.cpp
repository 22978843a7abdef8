#include "textio/DiskWriter.h"

#include "textio/FolderOf.h"
#include "textio/IoCodeOfErrno.h"
#include "textio/OldContentsCopy.h"
#include "textio/SystemErrors.h"
#include "textio/WriteAll.h"
#include "threads/WorkerPool.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

constexpr int SuffixLength = OldContentsCopy::SuffixLength;
constexpr off_t WritebackChunk = 4 * 1024 * 1024;
// How long a save waits for another program's save of the same file: long
// enough for a large report to be written, short enough for a window that
// waits with it.
constexpr std::chrono::seconds LockWait{5};

// When a file is being created, a missing entry on its path is a wrong path.
int openFailure(int errnoValue)
{
    return errnoValue == ENOENT ? 3 : IoCodeOfErrno(errnoValue);
}

// Closes the descriptor on one of the program's workers, or here when none
// can be had.
void closeAside(int fd)
{
    try {
        WorkerPool::Program().Start([fd] { ::close(fd); });
    } catch (...) {
        ::close(fd);
    }
}

// Renames from onto to. A file it replaces stays open over the rename, so
// that the system takes back its blocks (tens of milliseconds for a large
// report) at the close, on a worker, not in the rename. 0 or an errno.
int renameHoldingReplaced(const QByteArray &from, const QByteArray &to, bool replaces)
{
    const int replaced =
        replaces ? ::open(to.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY)
                 : -1;
    const int error = rename(from.constData(), to.constData()) == 0 ? 0 : errno;
    if (replaced >= 0)
        closeAside(replaced);
    return error;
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

// ".<name>.XXXXXX" in the folder of path: a save's temporary.
QByteArray besideName(const QByteArray &path, const QByteArray &suffix)
{
    const qsizetype slash = path.lastIndexOf('/');
    return path.left(slash + 1) + '.' + path.mid(slash + 1).left(NAME_MAX - SuffixLength - 2) +
           '.' + suffix;
}

// Tries the names nameOf(suffix) gives for fresh suffixes until make(name)
// succeeds or fails other than with EEXIST: 0 with name set, or the errno
// of the last try.
template <typename NameOf, typename Make>
int withFreshName(QByteArray &name, NameOf nameOf, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = nameOf(randomSuffix());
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

// Gives back, on one of the program's workers, the cached pages of a file
// that a new one is about to replace. The system frees them when the file's
// last name and descriptor go, which for a large report takes tens of
// milliseconds (a fifth of a second for 555 MB) at the very end of the
// save; done now, it runs while the new file is written. The file's bytes
// stay as they are, should it stay. Its own descriptor (fd is the lock's):
// the lock goes with the lock's descriptor alone.
void dropCachedPagesAside(int fd)
{
    const int own = ::open(procLink(fd).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (own < 0)
        return;
    try {
        WorkerPool::Program().Start([own] {
            posix_fadvise(own, 0, 0, POSIX_FADV_DONTNEED);
            ::close(own);
        });
    } catch (...) {
        ::close(own);
    }
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The name of a file new in folder lasts a crash once the folder is on disk
// too; a folder that cannot say so is left as it is.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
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

int DiskWriter::open(const QByteArray &path, Targets targets)
{
    abandon();
    const int code = openTarget(path, targets);
    if (code != 0)
        unlock();
    return code;
}

int DiskWriter::openTarget(const QByteArray &path, Targets targets)
{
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
            return openInPlace(path, targets); // opening creates the file a dangling link names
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
        return targets == Targets::RegularFilesOnly ? EInOutError::NotARegularFile
                                                    : openInPlace(target, targets);
    if (const int code = lockTarget(target, status); code == TargetGone)
        return openReplacement(target, nullptr);
    else if (code != 0)
        return code;
    if (status.st_nlink == 1 && !stickyFolderRefusesRename(target, status)) {
        const int code = openReplacement(target, &status);
        if (code != CannotStandIn)
            return code;
    }
    return openKeepingCopy(target, status);
}

// Every save and report of this program takes the file's advisory write
// lock (flock) before it decides how to write it, and keeps it until the
// file is in place: another program's save of the same file, rewriting it
// in place or putting a new file in its place, waits for it instead of
// interleaving its bytes with this one's. A file replaced while this one
// waited is locked anew, under its new inode.
int DiskWriter::lockTarget(const QByteArray &target, struct stat &status)
{
    const auto deadline = std::chrono::steady_clock::now() + LockWait;
    std::chrono::milliseconds pause{1};
    for (;;) {
        // The lock needs an open file, read-only where it may be. A file this
        // process may only write, and one on NFS (whose locks need a file
        // open for writing), is opened for writing, which leaves its bytes alone.
        const auto openFor = [&target](int access) {
            return ::open(target.constData(), access | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        };
        bool forWriting = false;
        int fd = openFor(O_RDONLY);
        if (fd < 0 && errno == EACCES) {
            forWriting = true;
            fd = openFor(O_WRONLY);
        }
        if (fd < 0)
            return errno == ENOENT ? TargetGone : 0; // the opens to come report the rest
        while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno == EBADF && !forWriting) {
                ::close(fd);
                forWriting = true;
                if ((fd = openFor(O_WRONLY)) < 0)
                    return 0;
                continue;
            }
            if (errno != EWOULDBLOCK) { // a file system without locks
                ::close(fd);
                return 0;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                ::close(fd);
                return EInOutError::FileInUse;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min(2 * pause, std::chrono::milliseconds(50));
        }
        struct stat locked;
        const bool current = fstat(fd, &locked) == 0 && stat(target.constData(), &status) == 0;
        const bool gone = !current && errno == ENOENT;
        if (current && sameFile(locked, status)) {
            lockFd_ = fd;
            return 0;
        }
        ::close(fd);
        if (gone)
            return TargetGone;
        if (!current)
            return 0;
        if (std::chrono::steady_clock::now() >= deadline)
            return EInOutError::FileInUse;
    }
}

void DiskWriter::unlock()
{
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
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
    if (targetExisted_ && lockFd_ >= 0)
        dropCachedPagesAside(lockFd_);
    return 0;
}

// 0, or the errno of the failed creation.
int DiskWriter::openNamedTemporary(const QByteArray &target)
{
    QByteArray name;
    const int error = withFreshName(
        name, [&](const QByteArray &suffix) { return besideName(target, suffix); },
        [this](const QByteArray &fresh) {
            fd_ = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return fd_ >= 0;
        });
    if (error == 0)
        temporary_ = name;
    return error;
}

int DiskWriter::openInPlace(const QByteArray &target, Targets targets)
{
    // A pipe with no reader is refused (ENXIO) rather than waited for.
    const int fd = ::open(target.constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0)
        return openFailure(errno);
    struct stat status;
    const int flags = fcntl(fd, F_GETFL);
    int code = 0;
    if (fstat(fd, &status) != 0 || flags < 0)
        code = IoCodeOfErrno(errno);
    else if (targets == Targets::RegularFilesOnly && !S_ISREG(status.st_mode))
        code = EInOutError::NotARegularFile; // it changed hands since it was looked at
    else if (fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        code = IoCodeOfErrno(errno);
    if (code != 0) {
        ::close(fd);
        return code;
    }
    start(fd);
    return 0;
}

int DiskWriter::openKeepingCopy(const QByteArray &target, const struct stat &status)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return openFailure(errno);
    // The new contents are made whole in an unnamed file first, beside the
    // target or in the user's folder, and copied in only at commit, so that
    // a kill while they are made leaves the target untouched.
    int staged = ::open(FolderOf(target).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (staged < 0) {
        const QByteArray folder = OldContentsCopy::MadeUserFolder();
        if (!folder.isEmpty())
            staged = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    }
    if (staged >= 0) {
        targetFd_ = fd;
        target_ = target;
        start(staged);
        return 0;
    }
    // Without one, the target itself is written once its old contents are kept.
    if (const int code = keepOldContents(target, status); code != 0) {
        ::close(fd);
        return code;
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

int DiskWriter::keepOldContents(const QByteArray &target, const struct stat &status)
{
    // A file that cannot be read cannot be copied either; it is written as a
    // direct open would write it.
    const int old = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
    if (old < 0)
        return 0;
    int error = makeCopy(old, FolderOf(target), [&](const QByteArray &suffix) {
        return OldContentsCopy::NameBeside(target, suffix);
    });
    if (error != 0) {
        // The folder takes no new entry (or no copy): the user's own folder does.
        const QByteArray folder = OldContentsCopy::MadeUserFolder();
        if (!folder.isEmpty() && makeCopy(old, folder, [&](const QByteArray &suffix) {
                                     return OldContentsCopy::NameInFolder(
                                         folder, target, status.st_dev, status.st_ino, suffix);
                                 }) == 0)
            error = 0;
    }
    ::close(old);
    // Without a named copy the old contents could be lost to a crash: no rewrite then.
    return error == 0 ? 0 : IoCodeOfErrno(error);
}

int DiskWriter::commitStaged()
{
    int code = error_;
    // Complete and on disk before the target is touched: a full disk shows here.
    if (code == 0 && fdatasync(fd_) != 0)
        code = IoCodeOfErrno(errno);
    struct stat status;
    if (code == 0 && fstat(targetFd_, &status) != 0)
        code = IoCodeOfErrno(errno);
    if (code == 0)
        code = keepOldContents(target_, status);
    if (code == 0) {
        if (ftruncate(targetFd_, 0) != 0 || copyAll(fd_, targetFd_) != 0 ||
            fdatasync(targetFd_) != 0) {
            code = IoCodeOfErrno(errno);
            // The old contents back; should that fail, the copy stays for the user.
            if (copyFd_ >= 0 && restoreFromCopy(targetFd_) != 0)
                copyName_.clear();
        }
        dropCopy();
    }
    if (::close(std::exchange(targetFd_, -1)) != 0 && code == 0)
        code = IoCodeOfErrno(errno);
    abandon();
    return code;
}

// Where the system allows, the copy is an unnamed file that gets its name
// only once it holds every byte on disk, so a copy found by its name is
// always whole; elsewhere it is named from the start.
int DiskWriter::makeCopy(int old, const QByteArray &folder,
                         const std::function<QByteArray(const QByteArray &)> &nameOf)
{
    int fd = -1;
    if (procLinksWork()) {
        fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
    }
    QByteArray name;
    if (fd >= 0) {
        int error = copyAll(old, fd) != 0 || fdatasync(fd) != 0 ? errno : 0;
        if (error == 0)
            error = withFreshName(name, nameOf, [fd](const QByteArray &fresh) {
                return linkat(AT_FDCWD, procLink(fd).constData(), AT_FDCWD, fresh.constData(),
                              AT_SYMLINK_FOLLOW) == 0;
            });
        if (error != 0) {
            ::close(fd);
            return error;
        }
        copyFd_ = fd;
        copyName_ = name;
    } else {
        // Filled under a name no copy has, and given its own once whole.
        const auto partial = [](const QByteArray &copy) { return copy + ".part"; };
        if (const int error = withFreshName(name, nameOf,
                                            [&](const QByteArray &fresh) {
                                                fd = ::open(partial(fresh).constData(),
                                                            O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                                                            0600);
                                                return fd >= 0;
                                            });
            error != 0)
            return error;
        copyFd_ = fd;
        copyName_ = partial(name);
        if (copyAll(old, fd) != 0 || fdatasync(fd) != 0 ||
            rename(copyName_.constData(), name.constData()) != 0) {
            const int error = errno;
            dropCopy();
            return error;
        }
        copyName_ = name;
    }
    syncFolder(folder);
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
    if (targetFd_ >= 0)
        return commitStaged();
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
        if (const int error = renameHoldingReplaced(temporary_, target_, targetExisted_);
            error == 0)
            temporary_.clear();
        else
            error_ = IoCodeOfErrno(error);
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
    if (copyFd_ >= 0 && fd_ >= 0 && restoreFromCopy(fd_) == 0)
        dropCopy();
    if (fd_ >= 0)
        ::close(fd_);
    if (targetFd_ >= 0)
        ::close(targetFd_); // untouched: the new contents were only staged
    if (!temporary_.isEmpty() && !unnamed_)
        unlink(temporary_.constData());
    if (copyFd_ >= 0)
        ::close(copyFd_);
    unlock(); // last: the old contents are back, or the new ones in place
    fd_ = -1;
    targetFd_ = -1;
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
    if (const int error = withFreshName(
            name, [this](const QByteArray &suffix) { return besideName(target_, suffix); }, link);
        error != 0)
        return IoCodeOfErrno(error);
    const int error = renameHoldingReplaced(name, target_, true);
    if (error == 0)
        return 0;
    unlink(name.constData());
    return IoCodeOfErrno(error);
}

int DiskWriter::restoreFromCopy(int target)
{
    if (ftruncate(target, 0) != 0 || copyAll(copyFd_, target) != 0 || fdatasync(target) != 0)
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
    if ((!temporary_.isEmpty() || targetFd_ >= 0) && written_ - synced_ >= WritebackChunk) {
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
