#pragma once

#include <QString>

#include <sys/types.h>

// Which file on disk a name or a descriptor stands for: its device and inode,
// so every name of one file (a hard link, a symbolic link, another path to
// it) gives the same identity. A name that stands for no file (not there yet,
// or not reachable) has none, and none is the same file as nothing.
//   "a.dat" and a hard link "b.dat" of it → SameFileAs   a copy "c.dat" → not
//   "missing.dat" → IsNone()
class FileIdentity
{
public:
    // Follows symbolic links, as opening the name would.
    static FileIdentity OfName(const QString &fileName);
    static FileIdentity OfDescriptor(int descriptor);

    bool IsNone() const { return !exists_; }
    bool SameFileAs(const FileIdentity &other) const
    {
        return exists_ && other.exists_ && device_ == other.device_ && inode_ == other.inode_;
    }

private:
    FileIdentity() = default;
    FileIdentity(dev_t device, ino_t inode) : exists_(true), device_(device), inode_(inode) {}

    bool exists_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
