#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A whole file's bytes, or "<missing>" when it cannot be read.
inline QByteArray ReadFileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates or replaces a file with exactly these bytes; false when it cannot.
inline bool WriteFileBytes(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
