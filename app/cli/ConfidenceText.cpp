/*
 * Converts a confidence level between the fraction the calculations use and percent text, 0.95
 * being "95", independently of the locale.
 */
#include "app/cli/ConfidenceText.h"

#include <charconv>
#include <cmath>

QString ConfidenceText::Percent(long double confidence)
{
    const double percent = static_cast<double>(confidence * 100);
    for (int decimals = 0; decimals <= 4; ++decimals) {
        const QString text = QString::number(percent, 'f', decimals);
        // 99.5 without decimals does not read back as 99.5, so the next round returns "99.5". The
        // relative tolerance absorbs binary rounding.
        if (std::fabs(text.toDouble() - percent) <= 1e-9 * std::fabs(percent))
            return text;
    }
    return QString::number(percent, 'f', 4);
}

std::optional<long double> ConfidenceText::OfPercent(QStringView text)
{
    QString number = text.trimmed().toString();
    if (number.endsWith(u'%') || number.endsWith(u'％'))
        number.chop(1);
    number = number.trimmed().replace(u',', u'.');
    const QByteArray bytes = number.toLatin1();
    // As typed, then a hundredth of it in the reals' own width.
    long double value = 0;
    const char *end = bytes.constData() + bytes.size();
    const std::from_chars_result read = std::from_chars(bytes.constData(), end, value);
    // "95x" stops short of the end, and the negated range test also refuses NaN, which from_chars
    // can read.
    if (read.ec != std::errc() || read.ptr != end || !(value > 0 && value < 100))
        return std::nullopt;
    return value / 100;
}
