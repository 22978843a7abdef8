#include "app/picture/FigureText.h"

#include "textio/NumberForms.h"

#include <algorithm>
#include <cmath>

namespace {

QByteArray patternOf(int decimals)
{
    return decimals <= 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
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
    if (!spread || !std::isfinite(*spread) || *spread == 0)
        return 3;
    const long double magnitude = std::floor(std::log10(std::fabs(*spread)));
    return static_cast<int>(std::clamp(3.0L - magnitude, 0.0L, 12.0L));
}

int ValueDecimals(const Estimates &estimates)
{
    const Figure &x = estimates.x.sd;
    const Figure &y = estimates.y.sd;
    if (x && y)
        return DecimalsFor(std::max(*x, *y));
    return DecimalsFor(x ? x : y);
}
