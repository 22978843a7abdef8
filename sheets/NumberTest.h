#pragma once

#include <QByteArrayView>

#include <functional>

// Whether a value text is a number as 計算 reads it: the analysis's reading
// with the decimal mark in force, handed in by whoever holds that mark.
//   '.' in force: "61.2" → true   "体重" → false   "" → false   "1,5" → false
using NumberTest = std::function<bool(QByteArrayView text)>;
