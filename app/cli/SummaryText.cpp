/*
 * Lays the estimates out in Japanese for reading at a terminal: a heading for each section,
 * indented lines of "label = value" items below it, and an empty line between sections. Each
 * public function makes its own Writer, adds the sections in reading order and takes the whole
 * text as UTF-8 at the end. The Writer holds the decimal mark, so the figures it formats share it,
 * while counts and seeds are printed as plain integers.
 */
#include "app/cli/SummaryText.h"

#include "textio/Cp932.h"
#include "textio/NumberForms.h"

#include <QString>
#include <QStringList>

#include <cmath>

namespace {

// Enough to tell figures apart at a glance; the JSON form has them all.
constexpr int ShownDigits = 5;
// The confidence as a percentage keeps what the user gave (99.95, not 100).
constexpr int PercentDigits = 9;

// Collects the text and formats figures for it. number, interval and percent only return pieces;
// line, heading and gap append, so the order of those calls is the order of the output.
class Writer
{
public:
    explicit Writer(char decimalMark) : decimalMark_(decimalMark) {}

    QString number(const Figure &figure) const
    {
        // Must come first, as the lines below read the optional's value.
        if (!figure)
            return QStringLiteral("—");
        // An infinite figure, such as F when Y has no spread, is shown as a sign and never reaches
        // the digit formatting.
        if (std::isinf(*figure))
            return *figure < 0 ? QStringLiteral("-∞") : QStringLiteral("∞");
        return QString::fromLatin1(RealToGeneralText(*figure, ShownDigits, 1, decimalMark_));
    }
    QString interval(const Figure &low, const Figure &high) const
    {
        // The ends are formatted separately, so an empty interval reads "— ～ —" and one with a
        // single infinite end still shows the other.
        return number(low) + QStringLiteral(" ～ ") + number(high);
    }
    QString percent(long double confidence) const
    {
        // With the five digits of the other figures, 0.999995 would be shown as 100% and not as
        // 99.9995%.
        return QString::fromLatin1(
                   RealToGeneralText(100 * confidence, PercentDigits, 1, decimalMark_)) +
               QStringLiteral("% 信頼区間");
    }

    // One line of "label = value" items, two blanks in and four between.
    void line(const QStringList &items)
    {
        text_ += QStringLiteral("  ") + items.join("    ") + '\n';
    }
    void heading(const QString &title) { text_ += title + '\n'; }
    void gap() { text_ += '\n'; }

    QByteArray utf8() const { return text_.toUtf8(); }

private:
    char decimalMark_;
    QString text_;
};

QString item(const char *label, const QString &value)
{
    // The labels are UTF-8 literals; read as Latin-1, the Japanese ones would be garbled.
    return QString::fromUtf8(label) + QStringLiteral(" = ") + value;
}

void sample(Writer &w, const SampleEstimates &s, const QByteArray &name, const char *letter,
            long double confidence)
{
    // The letter ties the user's name for the sample to the X and Y that the later sections use,
    // as in "X − Y".
    w.heading(FromCp932(name) + QStringLiteral("（") + QString::fromLatin1(letter) +
              QStringLiteral("）"));
    w.line({item("n", QString::number(s.n)), item("平均", w.number(s.mean)),
            item("分散", w.number(s.variance)), item("標準偏差", w.number(s.sd)),
            item("標準誤差", w.number(s.se))});
    // The label contains the level and so is made at run time, which item(), taking a plain C
    // string, is not meant for.
    w.line({QStringLiteral("平均の ") + w.percent(confidence) + QStringLiteral(" = ") +
            w.interval(s.ciLow, s.ciHigh)});
    w.line({item("最小", w.number(s.min)), item("第1四分位", w.number(s.q1)),
            item("中央値", w.number(s.median)), item("第3四分位", w.number(s.q3)),
            item("最大", w.number(s.max))});
}

// Serves both t tests, which differ only in title and figures. The confidence is just printed, so
// it must be the level at which ciLow and ciHigh were calculated.
void test(Writer &w, const TestEstimates &t, const char *title, long double confidence)
{
    w.heading(QString::fromUtf8(title));
    w.line({item("t", w.number(t.t)), item("自由度", w.number(t.df))});
    w.line({item("p 値（両側）", w.number(t.pTwoSided)), item("p 値（X < Y）", w.number(t.pLess)),
            item("p 値（X > Y）", w.number(t.pGreater))});
    w.line({item("平均の差 X − Y", w.number(t.difference)), item("標準誤差", w.number(t.se)),
            w.percent(confidence) + QStringLiteral(" = ") + w.interval(t.ciLow, t.ciHigh)});
}

} // namespace

QByteArray SummaryText(const Estimates &estimates, const QByteArray &nameX, const QByteArray &nameY,
                       char decimalMark)
{
    Writer w(decimalMark);
    // One level labels every interval in this summary.
    const long double c = estimates.confidence;
    sample(w, estimates.x, nameX, "X", c);
    w.gap();
    sample(w, estimates.y, nameY, "Y", c);
    w.gap();
    test(w, estimates.student, "スチューデントの t 検定（等分散）", c);
    w.gap();
    test(w, estimates.welch, "ウェルチの t 検定", c);
    w.gap();

    const EffectEstimates &e = estimates.effect;
    w.heading(QStringLiteral("効果量"));
    w.line({item("Cohen の d", w.number(e.cohenD)),
            w.percent(c) + QStringLiteral(" = ") + w.interval(e.cohenDCiLow, e.cohenDCiHigh)});
    w.line({item("Hedges の g", w.number(e.hedgesG)),
            w.percent(c) + QStringLiteral(" = ") + w.interval(e.hedgesGCiLow, e.hedgesGCiHigh)});
    w.gap();

    const CheckEstimates &k = estimates.checks;
    w.heading(QStringLiteral("前提の確認"));
    // The test's name is passed as the first item, so line() sets it off from F by the same four
    // blanks as the others.
    w.line({QStringLiteral("等分散の F 検定（X / Y）:"), item("F", w.number(k.f)),
            item("自由度", w.number(k.fDf1) + QStringLiteral(" と ") + w.number(k.fDf2)),
            item("p 値", w.number(k.fP))});
    w.line({QStringLiteral("Levene の検定（平均から）:"), item("W", w.number(k.leveneW)),
            item("p 値", w.number(k.leveneP))});
    w.line({QStringLiteral("Brown–Forsythe の検定（中央値から）:"),
            item("W", w.number(k.brownForsytheW)), item("p 値", w.number(k.brownForsytheP))});
    w.line({QStringLiteral("Shapiro–Wilk の検定 X:"), item("W", w.number(k.shapiroXW)),
            item("p 値", w.number(k.shapiroXP))});
    w.line({QStringLiteral("Shapiro–Wilk の検定 Y:"), item("W", w.number(k.shapiroYW)),
            item("p 値", w.number(k.shapiroYP))});
    w.gap();

    const RankSumEstimates &r = estimates.mannWhitney;
    // With an empty W the heading names no distribution, since there is no p-value it could
    // describe.
    w.heading(QStringLiteral("Wilcoxon の順位和検定（Mann–Whitney）") +
              (!r.w      ? QString()
               : r.exact ? QStringLiteral("、正確な分布")
                         : QStringLiteral("、正規近似（タイと連続性の補正）")));
    w.line({item("W", w.number(r.w)), item("p 値（両側）", w.number(r.pTwoSided)),
            item("順位双列相関", w.number(r.rankBiserial))});
    w.line({item("Hodges–Lehmann の差 X − Y", w.number(r.hlEstimate)),
            w.percent(c) + QStringLiteral(" = ") + w.interval(r.hlCiLow, r.hlCiHigh)});
    w.gap();

    // Resamples left out of a large sample's run say how to ask for them.
    const QString notDrawn =
        QStringLiteral("標本が大きいので求めていません（--resamples N か --seed S で求めます）");
    const BootstrapEstimates &b = estimates.bootstrap;
    // Zero resamples marks a run that was left out: the heading then omits count and seed, and the
    // note replaces the interval.
    if (b.settings.resamples == 0) {
        w.heading(QStringLiteral("ブートストラップ（BCa）"));
        w.line({notDrawn});
    } else {
        // Each arg() fills the lowest place marker still open, so the count must come first for %1
        // and the seed second for %2.
        w.heading(QStringLiteral("ブートストラップ（BCa、%1 回、乱数の種 %2）")
                      .arg(b.settings.resamples)
                      .arg(b.settings.seed));
        w.line({QStringLiteral("平均の差 X − Y の ") + w.percent(c) + QStringLiteral(" = ") +
                w.interval(b.ciLow, b.ciHigh)});
    }
    w.gap();

    const PermutationEstimates &p = estimates.permutation;
    // Tested separately from the bootstrap, as each has its own settings and either section can
    // show the note alone.
    if (p.settings.resamples == 0) {
        w.heading(QStringLiteral("並べ替え検定（平均の差）"));
        w.line({notDrawn});
    } else {
        w.heading(QStringLiteral("並べ替え検定（平均の差、%1 回、乱数の種 %2）")
                      .arg(p.settings.resamples)
                      .arg(p.settings.seed));
        w.line({item("p 値（両側）", w.number(p.pTwoSided))});
    }
    w.gap();

    const BayesEstimates &f = estimates.bayes;
    // The scale is formatted like any figure, so 0.70710678 appears as 0.70711, with the caller's
    // decimal mark.
    w.heading(
        QStringLiteral("ベイズ因子（JZS、コーシー事前分布の尺度 r = %1）").arg(w.number(f.priorR)));
    w.line({item("BF10", w.number(f.bf10)), item("BF01", w.number(f.bf01))});
    return w.utf8();
}

QByteArray PairedSummaryText(const Estimates &samples, const PairedEstimates &paired,
                             const QByteArray &nameX, const QByteArray &nameY, char decimalMark)
{
    Writer w(decimalMark);
    // Taken from paired but also used to label the intervals in samples, so both must have been
    // estimated at this level.
    const long double c = paired.confidence;
    sample(w, samples.x, nameX, "X", c);
    w.gap();
    sample(w, samples.y, nameY, "Y", c);
    w.gap();

    const PairedTestEstimates &p = paired.paired;
    w.heading(QStringLiteral("対応のある t 検定（行ごとの組）"));
    w.line(
        {item("組の数", QString::number(p.nPairs)), item("除いた行", QString::number(p.leftOut))});
    w.line({item("t", w.number(p.t)), item("自由度", w.number(p.df))});
    w.line({item("p 値（両側）", w.number(p.pTwoSided)), item("p 値（X < Y）", w.number(p.pLess)),
            item("p 値（X > Y）", w.number(p.pGreater))});
    // The interval closing this line is that of the mean difference, not of the standard deviation
    // or error beside it.
    w.line({item("差の平均 X − Y", w.number(p.meanDifference)),
            item("差の標準偏差", w.number(p.sdDifference)), item("標準誤差", w.number(p.se)),
            w.percent(c) + QStringLiteral(" = ") + w.interval(p.ciLow, p.ciHigh)});
    w.line({item("Cohen の d_z", w.number(p.cohenDz)),
            w.percent(c) + QStringLiteral(" = ") + w.interval(p.cohenDzCiLow, p.cohenDzCiHigh)});
    w.line({item("相関係数 r", w.number(p.correlation))});
    w.gap();

    const SignedRankEstimates &s = paired.signedRank;
    w.heading(QStringLiteral("ウィルコクソンの符号付き順位検定"));
    // The remark on the distribution is appended to the p-value's own item, so line() puts no
    // blanks between the two.
    w.line({item("V", w.number(s.v)),
            item("p 値（両側）", w.number(s.pTwoSided)) +
                (s.exact ? QStringLiteral("（正確）") : QStringLiteral("（正規近似）"))});
    // A rank interval from a small sample can reach only certain levels, so it carries its own:
    // with hlConfidence 0.9 and c 0.95 the label says 90%. An empty hlConfidence falls back on c.
    w.line({item("擬似中央値（Hodges–Lehmann）", w.number(s.hlEstimate)),
            w.percent(s.hlConfidence.value_or(c)) + QStringLiteral(" = ") +
                w.interval(s.hlCiLow, s.hlCiHigh)});
    return w.utf8();
}
