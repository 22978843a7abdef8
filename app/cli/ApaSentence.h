#pragma once

#include "estimation/Estimates.h"
#include "estimation/PairedFigures.h"

#include <QString>

// One line to quote in a paper, in the style of APA 7: the test, its
// degrees of freedom, t to two decimals, p to three without its leading
// zero (p < .001 below that), and Cohen's d with its interval at the
// estimates' confidence. The figures are those the table shows, rounded
// half away from zero, with a full stop whatever the sheets' decimal mark:
// a paper's numbers. The difference is X − Y unless swapped, which turns
// the signs of t and d and the ends of d's interval. A figure the data
// leave undefined leaves its part out; with no t there is no line (empty).
//   X {1, 2, 3}, Y {2, 4, 6}         → "t(4) = -1.55, p = .196, d = -1.26, 95% CI [-3.02, 0.60]"
//   the same, Welch                  → "Welch's t(2.94) = -1.55, p = .221, d = …"
//   the same, Japanese               → "t(4) = -1.55, p = .196, d = -1.26, 95% 信頼区間 [-3.02,
//   0.60]" p = 0.00002                      → "…, p < .001, …"
// The pieces are public for the lines of other designs (a paired test)
// to be made the same way.
class ApaSentence
{
public:
    enum class Language { English, Japanese };
    struct Choices
    {
        bool welch = false;
        bool swapped = false;
        Language language = Language::English;
    };

    // Two independent samples: Student's (pooled) or Welch's test.
    static QString Independent(const Estimates &estimates, const Choices &choices);
    // Paired samples: the paired t (df n − 1) and Cohen's d_z with its
    // interval (welch is not looked at).
    //   R's sleep → "t(9) = -4.06, p = .003, d_z = -1.28, 95% CI [-2.12, -0.41]"
    static QString Paired(const PairedEstimates &estimates, const Choices &choices);

    // "t(4) = -1.55", "Welch's t(2.94) = -1.55" (df to two decimals where
    // it is not whole): name is the test's words before "t".
    static QString Statistic(const QString &name, long double df, long double t);
    // "p = .196", "p < .001", "p > .999".
    static QString P(long double p);
    // "d = -1.26, 95% CI [-3.02, 0.60]"; without an interval "d = -1.26".
    static QString Effect(const QString &name, long double value, const Figure &low,
                          const Figure &high, long double confidence, Language language);
    // Rounded half away from zero, never "-0.00": (−1.2649, 2) → "-1.26".
    static QString Number(long double value, int decimals);
};
