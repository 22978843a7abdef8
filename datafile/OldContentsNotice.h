#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What 読出 and 保存 tell the user about a data file whose rewrite in place
// never ended (the program was killed part-way; see OldContentsCopy): where
// the copy of its old contents lies, one path a line, so that they are not
// lost unseen. Nothing while no copy is left.
//   a copy left → "このファイルへの書き込みが途中で止まったときの、元の内容の写しが残っています:
//                  /p/.a.dat.Q7xk2P.old" (CP932, a line end before each path)
std::optional<QByteArray> OldContentsNotice(const QString &dataFile);
