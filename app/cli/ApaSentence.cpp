#include "app/cli/ApaSentence.h"

#include "app/cli/ConfidenceText.h"
#include "textio/NumberForms.h"

#include <cmath>

QString ApaSentence::Number(long double value, int decimals)
{
    const QByteArray pattern = decimals <= 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
    return QString::fromLatin1(RealToPatternText(value, pattern, '.'));
}

QString ApaSentence::Statistic(const QString &name, long double df, long double t)
{
    const bool whole = std::fabs(df - std::round(df)) < 1e-9L;
    return name + QStringLiteral("t(") + Number(df, whole ? 0 : 2) + QStringLiteral(") = ") +
           Number(t, 2);
}

QString ApaSentence::P(long double p)
{
    if (p < 0.001L)
        return QStringLiteral("p < .001");
    QString three = Number(p, 3);
    if (three == QStringLiteral("1.000"))
        return QStringLiteral("p > .999");
    // APA leaves out the zero before a figure that cannot exceed 1.
    return QStringLiteral("p = ") + three.mid(1);
}

QString ApaSentence::Effect(const QString &name, long double value, const Figure &low,
                            const Figure &high, long double confidence, Language language)
{
    QString text = name + QStringLiteral(" = ") + Number(value, 2);
    if (low && high)
        text += QStringLiteral(", ") + ConfidenceText::Percent(confidence) +
                (language == Language::Japanese ? QStringLiteral("% 信頼区間 [")
                                                : QStringLiteral("% CI [")) +
                Number(*low, 2) + QStringLiteral(", ") + Number(*high, 2) + QStringLiteral("]");
    return text;
}

QString ApaSentence::Independent(const Estimates &estimates, const Choices &choices)
{
    const TestEstimates &test = choices.welch ? estimates.welch : estimates.student;
    if (!test.t || !test.df)
        return {};
    const long double sign = choices.swapped ? -1 : 1;
    const QString name = !choices.welch                           ? QString()
                         : choices.language == Language::Japanese ? QStringLiteral("ウェルチの ")
                                                                  : QStringLiteral("Welch's ");
    QString line = Statistic(name, *test.df, sign * *test.t);
    if (test.pTwoSided)
        line += QStringLiteral(", ") + P(*test.pTwoSided);
    const EffectEstimates &effect = estimates.effect;
    if (effect.cohenD) {
        Figure low = effect.cohenDCiLow;
        Figure high = effect.cohenDCiHigh;
        if (choices.swapped && low && high) {
            low = -*effect.cohenDCiHigh;
            high = -*effect.cohenDCiLow;
        }
        line += QStringLiteral(", ") + Effect(QStringLiteral("d"), sign * *effect.cohenD, low, high,
                                              estimates.confidence, choices.language);
    }
    return line;
}

QString ApaSentence::Paired(const PairedEstimates &estimates, const Choices &choices)
{
    const PairedTestEstimates &test = estimates.paired;
    if (!test.t || !test.df)
        return {};
    const long double sign = choices.swapped ? -1 : 1;
    QString line = Statistic(QString(), *test.df, sign * *test.t);
    if (test.pTwoSided)
        line += QStringLiteral(", ") + P(*test.pTwoSided);
    if (test.cohenDz) {
        Figure low = test.cohenDzCiLow;
        Figure high = test.cohenDzCiHigh;
        if (choices.swapped && low && high) {
            low = -*test.cohenDzCiHigh;
            high = -*test.cohenDzCiLow;
        }
        line += QStringLiteral(", ") + Effect(QStringLiteral("d_z"), sign * *test.cohenDz, low,
                                              high, estimates.confidence, choices.language);
    }
    return line;
}
