/*
 * Turns finished estimates into the quoted line. Independent and Paired take the same path: they
 * give an empty string without t or df, then join the pieces from Statistic, P and EffectShown
 * with commas. The t, df, p and effect figures are rounded by Number, which fixes the full stop. A
 * swap is applied in two places, to t by the sign in each caller and to the effect in EffectShown,
 * so the two must stay in step.
 */
#include "app/cli/ApaSentence.h"

#include "app/cli/ConfidenceText.h"
#include "textio/NumberForms.h"

#include <cmath>

namespace {

// An effect in the direction the difference is shown: swapped, its sign
// turns and its limits change places.
QString EffectShown(const QString &name, long double value, Figure low, Figure high,
                    long double confidence, const ApaSentence::Choices &choices)
{
    if (choices.swapped) {
        value = -value;
        if (low && high) {
            // low is overwritten before high is worked out, so its old value is kept: [-3.02,
            // 0.60] becomes [-0.60, 3.02]. Negating without the exchange would put the larger
            // limit first.
            const long double oldLow = *low;
            low = -*high;
            high = -oldLow;
        }
    }
    return ApaSentence::Effect(name, value, low, high, confidence, choices.language);
}

} // namespace

QString ApaSentence::Number(long double value, int decimals)
{
    // The pattern carries one 0 for each decimal: 2 gives "0.00", while 0 or less gives "0"
    // without a point.
    const QByteArray pattern = decimals <= 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
    return QString::fromLatin1(RealToPatternText(value, pattern, '.'));
}

QString ApaSentence::Statistic(const QString &name, long double df, long double t)
{
    // A whole df may carry a tiny rounding error, so anything within 1e-9 of an integer prints as
    // "4", not "4.00"; 2.94 keeps its two decimals.
    const bool whole = std::fabs(df - std::round(df)) < 1e-9L;
    return name + QStringLiteral("t(") + Number(df, whole ? 0 : 2) + QStringLiteral(") = ") +
           Number(t, 2);
}

QString ApaSentence::P(long double p)
{
    // Tested on the unrounded value: 0.0009996 gives "p < .001", though rounding would make it
    // 0.001. Exactly 0.001 goes on to "p = .001".
    if (p < 0.001L)
        return QStringLiteral("p < .001");
    // The upper end is tested on the rounded text instead: 0.9996 becomes "1.000", and cutting its
    // first character would leave "p = .000".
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
    // The interval needs both limits; with only one present it is left out and the effect stands
    // alone.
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
    // The swap turns t only; the two-sided p is the same in either direction and is quoted as it
    // is.
    const long double sign = choices.swapped ? -1 : 1;
    const QString name = !choices.welch                           ? QString()
                         : choices.language == Language::Japanese ? QStringLiteral("ウェルチの ")
                                                                  : QStringLiteral("Welch's ");
    QString line = Statistic(name, *test.df, sign * *test.t);
    if (test.pTwoSided)
        line += QStringLiteral(", ") + P(*test.pTwoSided);
    // The same d and interval are quoted for Student's and Welch's test; choices.welch picks only
    // t, df, p and the name.
    const EffectEstimates &effect = estimates.effect;
    if (effect.cohenD)
        line += QStringLiteral(", ") + EffectShown(QStringLiteral("d"), *effect.cohenD,
                                                   effect.cohenDCiLow, effect.cohenDCiHigh,
                                                   estimates.confidence, choices);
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
    // A missing d_z, like a missing p above, drops only its own part; the t already in the line
    // stays.
    if (test.cohenDz)
        line += QStringLiteral(", ") + EffectShown(QStringLiteral("d_z"), *test.cohenDz,
                                                   test.cohenDzCiLow, test.cohenDzCiHigh,
                                                   estimates.confidence, choices);
    return line;
}
