#pragma once

#include <QByteArray>
#include <QString>

// A results report never takes the place of the data file it was calculated
// from: the data would be gone the moment the report replaced it. 計算 and
// ttest --report refuse such a report file (the data file under any name,
// see FileIdentity) with this message, in CP932, naming the report file as
// the user gave it; a character CP932 cannot hold shows as "?".
//   "/p/a.dat" → "計算結果をデータファイルに書くことはできません: /p/a.dat"
//   u"\U0001F600.dat" → "計算結果をデータファイルに書くことはできません: ?.dat"
QByteArray ReportOnDataFileText(const QString &reportFile);
