#pragma once

#include <QByteArray>

// The folder that holds the file of a path: the path up to its last '/',
// the root for a file in the root, "." for a bare name.
//   "a/b/c.txt" → "a/b"   "/c.txt" → "/"   "c.txt" → "."
QByteArray FolderOf(const QByteArray &path);
