#pragma once

#include <QString>

// The application's title from its program file's name: the name up to its
// first ".", every character after the first in lower case.
//   "ttest" → "ttest"   "TTest.exe" → "Ttest"   "/usr/bin/TTEST" → "Ttest"
QString ApplicationTitle(const QString &programPath);
