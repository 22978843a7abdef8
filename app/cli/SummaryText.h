#pragma once

#include "estimation/Estimates.h"
#include "estimation/PairedFigures.h"

#include <QByteArray>

// The estimates of the samples named nameX and nameY (CP932) as a short summary for a person at a
// terminal, in Japanese, as UTF-8 (the caller brings it into the terminal's codeset). Figures have
// five significant digits in the general form of the report's numbers, with
// the caller's decimal mark; an empty figure is "—", an interval "low ～ high".
// Every line ends with a line end.
//   X {1, 2, 3}, Y {2, 4, 6}, '.' → "Ｘ変数（X）\n  n = 3    平均 = 2 …
//                                   …  t = -1.5492    自由度 = 4\n …
//   a sample of one value         → "分散 = —"
QByteArray SummaryText(const Estimates &estimates, const QByteArray &nameX, const QByteArray &nameY,
                       char decimalMark);

// The paired figures in the same manner: the kept pairs' samples, then the
// paired t test with d_z and the correlation, then the signed-rank test
// with the Hodges–Lehmann estimate, its interval at the level it has.
//   R's sleep, '.' → "…対応のある t 検定（行ごとの組）\n  組の数 = 10    除いた行 = 0\n
//                    t = -4.0621    自由度 = 9 …"
QByteArray PairedSummaryText(const Estimates &samples, const PairedEstimates &paired,
                             const QByteArray &nameX, const QByteArray &nameY, char decimalMark);
