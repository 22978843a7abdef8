#pragma once

#include "textio/BackgroundWriteback.h"
#include "textio/ShortCopy.h"

#include <QByteArray>
#include <QByteArrayView>

#include <sys/types.h>

#include <cstring>

#include <functional>
#include <memory>
#include <optional>

// The bytes of a disk file open for writing, through a buffer of its own.
//
// A new name, or a regular file that a new file can stand in for, is written
// to a temporary file beside it, which commit() puts in its place: until then
// the file the name held stays as it was, and abandoning the writer (an
// action stopped by a failure) only drops the temporary. The temporary has
// no name (O_TMPFILE, linked in at commit) where the file system allows, so
// a crash leaves nothing behind; elsewhere it is ".<name>.XXXXXX". A file
// replaced so keeps its mode, owner and group.
//
// Where a new file cannot stand in for it (other hard links to it, an owner
// or group this process cannot give, a folder that refuses the new entry or
// its rename, as a sticky /tmp does for another user's file) the file itself
// is rewritten. The new contents are written whole to an unnamed file beside
// it, or in the user's own folder when its folder takes no new entry, and
// synced; only then, at commit, are the old contents copied to a named file
// (see OldContentsCopy; with no copy at all the file is not rewritten), and
// the new ones copied in. An abandoned write or a crash before the commit
// leaves the file untouched; a failed copy-in puts the old contents back,
// and the copy goes once the new contents are on disk. A crash during the
// copy-in leaves the copy for the user. Where no unnamed file can be made,
// the file is emptied and written directly, its old contents copied first. A
// device, a pipe or a dangling link is written directly; a pipe with no
// reader is refused at once (ENXIO) rather than waited for.
//
// One writer at a time: an existing regular file is locked (flock) from
// open() until it is in place, whichever way it is written, so that two
// programs saving it at once write one after the other. open() waits a few
// seconds for another's lock, then gives EInOutError::FileInUse.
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

    // What the target may be besides a regular file: anything a direct open
    // can write (a device such as /dev/full, a pipe), or nothing else.
    enum class Targets { AnyFile, RegularFilesOnly };

    // 0, or the I/O code a direct open would give: a missing directory → 3,
    // a read-only file → 5, a directory → 21 (EISDIR); a device or a pipe with
    // RegularFilesOnly → EInOutError::NotARegularFile; a file another
    // program keeps locked → EInOutError::FileInUse.
    int open(const QByteArray &path, Targets targets = Targets::AnyFile);
    // 0, or the code of this or an earlier failure. The short pieces of a
    // report line are copied in place; a full buffer goes the long way.
    int write(QByteArrayView bytes)
    {
        const qsizetype size = bytes.size();
        if (error_ != 0 || size > 16 || used_ + size > BufferSize)
            return writeLong(bytes);
        CopyShort(buffer_.get() + used_, bytes.data(), static_cast<size_t>(size));
        used_ += size;
        return 0;
    }
    // Writes what is buffered, closes, and puts the file in place: 0 or the
    // code of the first failure. The writer is closed either way.
    int commit();
    // Closes and removes the temporary, leaving the target as it was.
    void abandon();

private:
    static constexpr qsizetype BufferSize = 64 * 1024;
    // openReplacement: no new file can stand in for the existing one.
    static constexpr int CannotStandIn = -100000;
    // lockTarget: the file went away meanwhile; the name is a new file's.
    static constexpr int TargetGone = -100001;

    int writeLong(QByteArrayView bytes);
    int openTarget(const QByteArray &path, Targets targets);
    int lockTarget(const QByteArray &target, struct stat &status);
    void unlock();
    int openReplacement(const QByteArray &target, const struct stat *existing);
    int openNamedTemporary(const QByteArray &target);
    int openInPlace(const QByteArray &target, Targets targets);
    int openKeepingCopy(const QByteArray &target, const struct stat &status);
    // 0 with the target's old contents in a named copy (none for a file that
    // cannot be read), or the I/O code of the copy that could not be made.
    int keepOldContents(const QByteArray &target, const struct stat &status);
    int commitStaged();
    // 0 or the errno; the copy's name is nameOf(a fresh suffix) in folder.
    int makeCopy(int old, const QByteArray &folder,
                 const std::function<QByteArray(const QByteArray &)> &nameOf);
    int linkUnnamed();
    int restoreFromCopy(int target);
    void dropCopy();
    void start(int fd);
    int flush();
    // Counts bytes handed to the system and starts their writeback.
    void wrote(qsizetype size);
    int writeOut(const char *data, qsizetype size);

    int fd_ = -1;
    // The target, while the new contents are staged in fd_ to be copied in.
    int targetFd_ = -1;
    QByteArray target_;    // what commit puts the temporary in place of
    QByteArray temporary_; // empty when the target is written in place
    bool unnamed_ = false; // the temporary is an O_TMPFILE, temporary_ its /proc link
    bool targetExisted_ = false;
    int lockFd_ = -1;     // holds the target's write lock
    int copyFd_ = -1;     // the old contents of a file written in place
    QByteArray copyName_; // the copy's name, empty when there is none
    std::unique_ptr<char[]> buffer_;
    qsizetype used_ = 0;
    off_t written_ = 0; // bytes handed to the system
    off_t synced_ = 0;  // of those, bytes whose writeback has been asked for
    BackgroundWriteback writeback_;
    int error_ = 0;
};
