#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// A confidence level as people write it, in percent: the window's choice of
// it and the headers, the picture's words and the sentence that name it.
struct ConfidenceText
{
    // The level in percent with the fewest decimals (up to 4) that give it
    // back, so that 99.5 % is never shown as 100 %.
    //   0.95 → "95"   0.995 → "99.5"   0.9999 → "99.99"   0.123456789 → "12.3457"
    static QString Percent(long double confidence);

    // A typed level in percent, strictly between 0 and 100, with or without
    // the sign, a comma taken as the decimal point.
    //   "95" "95%" " 95 ％" → 0.95   "99,5" → 0.995   "100" "0" "abc" "95%%" → none
    static std::optional<long double> OfPercent(QStringView text);
};
