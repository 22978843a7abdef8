/*
 * Turns the copies found for a data file into one CP932 message, a fixed heading and then each
 * path after a line feed, or into nothing.
 */
#include "datafile/OldContentsNotice.h"

#include "textio/Cp932.h"
#include "textio/OldContentsCopy.h"

#include <QFile>

std::optional<QByteArray> OldContentsNotice(const QString &dataFile)
{
    const QByteArrayList copies = OldContentsCopy::LeftBehind(QFile::encodeName(dataFile));
    if (copies.isEmpty())
        return std::nullopt;
    QByteArray notice =
        Cp932("このファイルへの書き込みが途中で止まったときの、元の内容の写しが残っています:");
    for (const QByteArray &copy : copies)
        notice += '\n' + ToCp932ForMessage(QFile::decodeName(copy));
    return notice;
}
