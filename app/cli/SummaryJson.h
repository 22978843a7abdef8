#pragma once

#include "estimation/Estimates.h"
#include "estimation/PairedFigures.h"

#include <QByteArray>

#include <optional>

// The estimates of the samples named nameX and nameY (CP932) as one JSON object in UTF-8, keys in
// this order: confidence, x, y (name, n, mean, variance, sd, se, ci_low, ci_high, min, q1, median,
// q3, max), student, welch (t, df, p_two_sided, p_less, p_greater, difference, se, ci_low,
// ci_high), effect (cohen_d, cohen_d_ci_low, cohen_d_ci_high, hedges_g, hedges_g_ci_low,
// hedges_g_ci_high), checks (f, f_df1, f_df2, f_p, levene_w, levene_p,
// brown_forsythe_w, brown_forsythe_p, shapiro_x_w, shapiro_x_p, shapiro_y_w,
// shapiro_y_p), mann_whitney (w, p_two_sided, exact, hl_estimate, hl_ci_low,
// hl_ci_high, rank_biserial), bootstrap (method "bca", resamples, seed,
// ci_low, ci_high), permutation (resamples, seed, p_two_sided), bayes
// (prior_r, bf10, bf01). Each figure is the shortest text that reads back as the same
// double (std::to_chars), an empty figure null. A figure no double holds (a
// p-value below the smallest double, an infinite F) is null too, with its
// decimal text (17 digits) or "∞" right after it as the string "<key>_text".
// The names are converted from CP932. Two-space indents, one key a line, a
// line end after the closing brace.
//   X {1, 2, 3}, Y {2, 4, 6} → {"confidence": 0.95, "x": {"name": "Ｘ変数", "n": 3, "mean": 2, …
//   a variance of one value  → "variance": null
//   p 8.64e-2005             → "p_two_sided": null, "p_two_sided_text": "8.6435885391393…E-2005"
//   Y without spread         → "f": null, "f_text": "∞", "f_df1": 2, "f_df2": 2, "f_p": 0
QByteArray SummaryJson(const Estimates &estimates, const QByteArray &nameX,
                       const QByteArray &nameY);

// The paired figures as one JSON object in the same form, keys in this
// order: confidence, x, y (the kept pairs' samples, keys as above), paired
// (n_pairs, left_out, mean_difference, sd_difference, se, t, df,
// p_two_sided, p_less, p_greater, ci_low, ci_high, cohen_dz,
// cohen_dz_ci_low, cohen_dz_ci_high, correlation), wilcoxon_signed_rank (v,
// p_two_sided, exact — true or false —, hl_estimate, hl_ci_low, hl_ci_high,
// hl_confidence, the level of that interval).
//   R's sleep → {"confidence": 0.95, "x": …, "paired": {"n_pairs": 10, "left_out": 0, …
QByteArray PairedSummaryJson(const Estimates &samples, const PairedEstimates &paired,
                             const QByteArray &nameX, const QByteArray &nameY);

// A double as JSON: the shortest text that reads back as it, null when the
// figure is empty or beyond a double (FigureBeyondDouble).
//   0.1 → "0.1"   1e-5 → "1e-05"   −2 → "-2"   empty → "null"   1e400L → "null"
QByteArray JsonNumber(const Figure &figure);
// The text of a figure that no double holds: infinite ("∞", "-∞"), or
// finite but out of a double's range (17 digits); none for any other.
//   1e400L → "1.0000000000000000E+400"   1e-2005L → "1.0000000000000000E-2005"   0.5 → none
std::optional<QByteArray> FigureBeyondDouble(const Figure &figure);

// A UTF-8 text as a JSON string, quoted, with ", \ and the control
// characters escaped.
//   a"b → "a\"b"   tab → "\t"   U+0001 → "\u0001"
QByteArray JsonString(const QByteArray &utf8);
