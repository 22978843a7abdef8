/*
 * Asks the system for a file's device and inode; when stat or fstat fails, the result is the
 * identity that matches nothing, not even itself.
 */
#include "textio/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

FileIdentity FileIdentity::OfName(const QString &fileName)
{
    struct stat status;
    if (fileName.isEmpty() || ::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return FileIdentity();
    return FileIdentity(status.st_dev, status.st_ino);
}

FileIdentity FileIdentity::OfDescriptor(int descriptor)
{
    struct stat status;
    if (::fstat(descriptor, &status) != 0)
        return FileIdentity();
    return FileIdentity(status.st_dev, status.st_ino);
}
