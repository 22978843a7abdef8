#pragma once

#include "app/picture/PictureData.h"

#include <QString>

// The picture in words, for a screen reader: each sample's count, mean and
// interval, then the difference shown and its interval, with the figures as the
// table rounds them.
//   sleep data → "Ｘ変数: n = 10、平均 0.750、95% 信頼区間 -0.530 〜 2.030。
//                 Ｙ変数: … 平均の差 Ｘ変数 − Ｙ変数: -1.580、95% 信頼区間 -3.364 〜 0.204。"
QString DescribePicture(const PictureData &data);
