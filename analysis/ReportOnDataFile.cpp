/*
 * Joins a fixed CP932 refusal text and the converted file name.
 */
#include "analysis/ReportOnDataFile.h"

#include "textio/Cp932.h"

QByteArray ReportOnDataFileText(const QString &reportFile)
{
    return Cp932("計算結果をデータファイルに書くことはできません: ") +
           ToCp932ForMessage(reportFile);
}
