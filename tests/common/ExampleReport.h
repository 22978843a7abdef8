#pragma once

#include "textio/Cp932.h"

#include <QByteArray>

// The complete results report for X = 1, 2, 3 and Y = 2, 4, 6 with the names
// "Ｘ変数" and "Ｙ変数", as its file holds it: CP932, every line ended by CR LF,
// the first line empty.
inline QByteArray ExampleReportBytes()
{
    QByteArray bytes = Cp932(R"(
第１変数 ==> Ｘ変数

データ =
      x[1] = 1
      x[2] = 2
      x[3] = 3

第２変数 ==> Ｙ変数

データ =
      y[1] = 2
      y[2] = 4
      y[3] = 6

Xの平均     = 2
Xの分散     = 0.666666667
Xの標準偏差 = 0.816496581
Xの不偏分散 = 1
Xの不偏分散の平方根 = 1

Yの平均     = 4
Yの分散     = 2.66666667
Yの標準偏差 = 1.63299316
Yの不偏分散 = 4
Yの不偏分散の平方根 = 2

t = -1.549    自由度 = 4
)");
    return bytes.replace("\n", "\r\n");
}
