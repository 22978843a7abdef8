#include "analysis/ReportOnDataFile.h"

#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QList>

namespace {

// A file name as CP932 for a message: it only has to be recognised, so each
// character CP932 cannot hold stands as "?".
QByteArray nameForMessage(const QString &name)
{
    QByteArray bytes;
    for (const char32_t c : name.toUcs4()) {
        try {
            bytes += ToCp932(QString::fromUcs4(&c, 1));
        } catch (const EEncodingError &) {
            bytes += '?';
        }
    }
    return bytes;
}

} // namespace

QByteArray ReportOnDataFileText(const QString &reportFile)
{
    return Cp932("計算結果をデータファイルに書くことはできません: ") + nameForMessage(reportFile);
}
