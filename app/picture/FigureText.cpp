/*
 * Turns the results' figures into text, through a zero pattern for fixed decimals or the general
 * form with a number of significant digits. The overloads that take a Figure answer an empty one
 * with an empty string. ValueForm::Of picks one form from both samples' spreads and extremes, and
 * Text then applies it figure by figure, leaving it only where fixed decimals would hide a value
 * that is not zero.
 */
#include "app/picture/FigureText.h"

#include "textio/NumberForms.h"

#include <algorithm>
#include <cmath>

namespace {

QByteArray patternOf(int decimals)
{
    return decimals <= 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
}

// The power of ten of a finite non-zero value: 1234 → 3, 0.05 → -2.
int exponentOf(long double value)
{
    // Floor, not truncation, is needed below 1: log10(0.05) is about -1.3, which must become -2.
    return static_cast<int>(std::floor(std::log10(std::fabs(value))));
}

} // namespace

QString FixedText(long double value, int decimals, char decimalMark)
{
    if (std::isinf(value))
        return InfinityText(value);
    return QString::fromLatin1(RealToPatternText(value, patternOf(decimals), decimalMark));
}

QString InfinityText(long double value)
{
    return value < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
}

QString FixedText(const Figure &value, int decimals, char decimalMark)
{
    return value ? FixedText(*value, decimals, decimalMark) : QString();
}

QString PValueText(const Figure &p, char decimalMark)
{
    if (!p)
        return {};
    // Below the third decimal a p-value says only that it is small.
    if (*p < 0.001L)
        return QStringLiteral("< 0") + QChar::fromLatin1(decimalMark) + QStringLiteral("001");
    return FixedText(*p, 3, decimalMark);
}

QString ExactText(const Figure &value, char decimalMark)
{
    if (!value)
        return {};
    if (std::isinf(*value))
        return InfinityText(*value);
    return QString::fromLatin1(RealToGeneralText(*value, 18, 1, decimalMark));
}

int DecimalsFor(const Figure &spread)
{
    // Zero, infinity and NaN have no usable power of ten, so they must not reach exponentOf.
    if (!spread || !std::isfinite(*spread) || *spread == 0)
        return 3;
    return std::max(0, 3 - exponentOf(*spread));
}

ValueForm ValueForm::Of(const Estimates &estimates)
{
    Figure spread = estimates.x.sd;
    if (estimates.y.sd && (!spread || *estimates.y.sd > *spread))
        spread = estimates.y.sd;
    long double largest = 0;
    for (const SampleEstimates *sample : {&estimates.x, &estimates.y})
        for (const Figure &end : {sample->min, sample->max})
            if (end && std::isfinite(*end))
                largest = std::max(largest, std::fabs(*end));
    const bool spreadKnown = spread && std::isfinite(*spread) && *spread > 0;
    ValueForm form;
    form.decimals = DecimalsFor(spread);
    const int whole = largest > 0 ? exponentOf(largest) + 1 : 1;
    // Values that all are 0 < |v| < 10^-MaxDecimals, with no spread to go by.
    const bool tiny = largest > 0 && whole - 1 < -MaxDecimals;
    if (form.decimals > MaxDecimals || whole > MaxWholeDigits || (!spreadKnown && tiny)) {
        // Digits from the largest value's leading place down to three places below the spread's:
        // 2E12 with sd 5 gives 12 - 0 + 4 = 16.
        const int digits = spreadKnown ? whole - 1 - exponentOf(*spread) + 4 : 4;
        form.significant = std::clamp(digits, 4, 18);
    }
    return form;
}

QString ValueForm::Text(long double value, char decimalMark) const
{
    if (significant > 0)
        return QString::fromLatin1(RealToGeneralText(value, significant, 1, decimalMark));
    QString text = FixedText(value, decimals, decimalMark);
    // Looks for a digit from 1 to 9 in the finished text, so it judges the value as rounded.
    const bool zeros =
        std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    // "∞" has no such digit either, hence the isfinite test.
    if (value != 0 && std::isfinite(value) && zeros)
        return QString::fromLatin1(RealToGeneralText(value, 3, 1, decimalMark));
    return text;
}

QString ValueForm::Text(const Figure &value, char decimalMark) const
{
    return value ? Text(*value, decimalMark) : QString();
}
