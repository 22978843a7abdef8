/*
 * Cuts before the last '/', but keeps a slash at index 0.
 */
#include "textio/FolderOf.h"

QByteArray FolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : path.left(slash > 0 ? slash : 1);
}
