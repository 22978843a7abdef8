#include "textio/OldContentsCopy.h"

#include "textio/FolderOf.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Ending = ".old";

QByteArray baseName(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The name of a copy up to its suffix, with the target's name cut so that
// the whole name fits in NAME_MAX.
QByteArray cutToFit(const QByteArray &before, const QByteArray &name, const QByteArray &after)
{
    const qsizetype room =
        NAME_MAX - before.size() - after.size() - OldContentsCopy::SuffixLength - Ending.size();
    return before + name.left(std::max<qsizetype>(room, 1)) + after;
}

QByteArray besidePrefix(const QByteArray &target)
{
    return cutToFit(".", baseName(target), ".");
}

QByteArray folderPrefix(const QByteArray &target, dev_t device, ino_t inode)
{
    return cutToFit("", baseName(target),
                    '.' + QByteArray::number(static_cast<qulonglong>(device)) + '-' +
                        QByteArray::number(static_cast<qulonglong>(inode)) + '.');
}

bool isSuffixCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Whether name is prefix, a suffix and the ending: a copy's name, which no
// temporary of a save (".<name>.XXXXXX") can be.
bool isCopyName(const QByteArray &name, const QByteArray &prefix)
{
    if (name.size() != prefix.size() + OldContentsCopy::SuffixLength + Ending.size() ||
        !name.startsWith(prefix) || !name.endsWith(Ending))
        return false;
    const QByteArray suffix = name.mid(prefix.size(), OldContentsCopy::SuffixLength);
    return std::all_of(suffix.begin(), suffix.end(), isSuffixCharacter);
}

// The paths of folder's entries that isCopyName of prefix, in name order.
QByteArrayList copiesIn(const QByteArray &folder, const QByteArray &prefix)
{
    QByteArrayList found;
    DIR *listing = opendir(folder.constData());
    if (listing == nullptr)
        return found;
    while (const dirent *entry = readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (isCopyName(name, prefix))
            found << (folder.endsWith('/') ? folder : folder + '/') + name;
    }
    closedir(listing);
    std::sort(found.begin(), found.end());
    return found;
}

// Whether another writer holds the file's write lock now.
bool rewriteUnderway(const QByteArray &file)
{
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

bool isOwnFolder(const QByteArray &path)
{
    struct stat status;
    return stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid();
}

} // namespace

QByteArray OldContentsCopy::NameBeside(const QByteArray &target, const QByteArray &suffix)
{
    return target.left(target.lastIndexOf('/') + 1) + besidePrefix(target) + suffix + Ending;
}

QByteArray OldContentsCopy::NameInFolder(const QByteArray &folder, const QByteArray &target,
                                         dev_t device, ino_t inode, const QByteArray &suffix)
{
    return folder + '/' + folderPrefix(target, device, inode) + suffix + Ending;
}

QByteArray OldContentsCopy::userFolder()
{
    // As the XDG base directories have it: a relative XDG_STATE_HOME is not one.
    const char *state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/')
        return QByteArray(state) + "/ttest";
    const char *home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd *user = getpwuid(geteuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/')
        return {};
    return QByteArray(home) + "/.local/state/ttest";
}

QByteArray OldContentsCopy::MadeUserFolder()
{
    const QByteArray folder = userFolder();
    if (folder.isEmpty())
        return {};
    // Each missing folder on the way, as mkdir -p -m 0700 makes them.
    for (qsizetype slash = folder.indexOf('/', 1); slash >= 0;
         slash = folder.indexOf('/', slash + 1))
        mkdir(folder.left(slash).constData(), 0700);
    mkdir(folder.constData(), 0700);
    return isOwnFolder(folder) ? folder : QByteArray();
}

QByteArrayList OldContentsCopy::LeftBehind(const QByteArray &target)
{
    // The file a link names is the one rewritten, and its folder holds the copy.
    char *resolved = realpath(target.constData(), nullptr);
    if (resolved == nullptr)
        return {};
    const QByteArray file(resolved);
    std::free(resolved);
    struct stat status;
    if (stat(file.constData(), &status) != 0 || !S_ISREG(status.st_mode) || rewriteUnderway(file))
        return {};
    QByteArrayList found = copiesIn(FolderOf(file), besidePrefix(file));
    const QByteArray folder = userFolder();
    if (!folder.isEmpty() && isOwnFolder(folder))
        found << copiesIn(folder, folderPrefix(file, status.st_dev, status.st_ino));
    return found;
}
