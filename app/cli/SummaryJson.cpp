/*
 * Writes estimates as indented JSON, built from the inside out: each section function returns the
 * finished text of a nested object, and the two public functions place these texts as member
 * values in the outermost one. Keys come out in the order the code lists them, as members are held
 * in a vector and not in a map. Numbers are made by JsonNumber; those passed as figures go through
 * addFigure, which can add a text member beside them. No state is kept between calls.
 */
#include "app/cli/SummaryJson.h"

#include "textio/Cp932.h"
#include "textio/NumberForms.h"

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Member = std::pair<QByteArray, QByteArray>;

// A figure's member, and beside it, for a figure no double can hold (a
// p-value below the smallest one, an infinite F), its decimal text as
// "<key>_text".
void addFigure(std::vector<Member> &members, const char *key, const Figure &figure)
{
    // An infinite F gives "f": null and then "f_text": "∞", while an empty figure gives null
    // alone, so a reader can tell the two apart.
    members.emplace_back(key, JsonNumber(figure));
    if (const std::optional<QByteArray> text = FigureBeyondDouble(figure))
        members.emplace_back(QByteArray(key) + "_text", JsonString(*text));
}

// One object, its members one a line at depth + 1.
QByteArray object(const std::vector<Member> &members, int depth)
{
    // At depth 1 the members get 4 blanks and the closing brace 2. The opening brace gets none, as
    // it follows its key on the same line.
    const QByteArray inner(2 * (depth + 1), ' ');
    QByteArray text = "{\n";
    bool first = true;
    for (const Member &member : members) {
        // The comma goes before a member and not after it, because JSON allows none behind the
        // last.
        if (!first)
            text += ",\n";
        first = false;
        // The key is quoted here, but the value goes in as it is: it must already be JSON, be it a
        // number, a quoted string or a nested object.
        text += inner + JsonString(member.first) + ": " + member.second;
    }
    text += '\n' + QByteArray(2 * depth, ' ') + '}';
    return text;
}

// First the members given, then the figures of each key.
QByteArray object(std::initializer_list<Member> given,
                  std::initializer_list<std::pair<const char *, Figure>> figures, int depth)
{
    // Given members come before the figures whatever they are, so an object that needs a mixed
    // order has to fill a vector itself, as mannWhitney does.
    std::vector<Member> members(given);
    for (const auto &[key, figure] : figures)
        addFigure(members, key, figure);
    return object(members, depth);
}

// For objects without figures, such as the outermost one, whose values are finished texts already.
QByteArray object(std::initializer_list<Member> members, int depth)
{
    return object(members, {}, depth);
}

QByteArray sample(const SampleEstimates &s, const QByteArray &name)
{
    // JsonString copies bytes from 0x80 up unchanged, so a Japanese name must be turned into UTF-8
    // before it gets there.
    return object({{"name", JsonString(FromCp932(name).toUtf8())}, {"n", QByteArray::number(s.n)}},
                  {{"mean", s.mean},
                   {"variance", s.variance},
                   {"sd", s.sd},
                   {"se", s.se},
                   {"ci_low", s.ciLow},
                   {"ci_high", s.ciHigh},
                   {"min", s.min},
                   {"q1", s.q1},
                   {"median", s.median},
                   {"q3", s.q3},
                   {"max", s.max}},
                  1);
}

// Serves both Student's and Welch's test. The degrees of freedom are a figure and not a count,
// since Welch's are in general a fraction. The depth of 1 fits a direct member of the outermost
// object; nested any deeper, the indents would no longer line up.
QByteArray test(const TestEstimates &t)
{
    return object({},
                  {{"t", t.t},
                   {"df", t.df},
                   {"p_two_sided", t.pTwoSided},
                   {"p_less", t.pLess},
                   {"p_greater", t.pGreater},
                   {"difference", t.difference},
                   {"se", t.se},
                   {"ci_low", t.ciLow},
                   {"ci_high", t.ciHigh}},
                  1);
}

QByteArray effect(const EffectEstimates &e)
{
    return object({},
                  {{"cohen_d", e.cohenD},
                   {"cohen_d_ci_low", e.cohenDCiLow},
                   {"cohen_d_ci_high", e.cohenDCiHigh},
                   {"hedges_g", e.hedgesG},
                   {"hedges_g_ci_low", e.hedgesGCiLow},
                   {"hedges_g_ci_high", e.hedgesGCiHigh}},
                  1);
}

QByteArray checks(const CheckEstimates &c)
{
    return object({},
                  {{"f", c.f},
                   {"f_df1", c.fDf1},
                   {"f_df2", c.fDf2},
                   {"f_p", c.fP},
                   {"levene_w", c.leveneW},
                   {"levene_p", c.leveneP},
                   {"brown_forsythe_w", c.brownForsytheW},
                   {"brown_forsythe_p", c.brownForsytheP},
                   {"shapiro_x_w", c.shapiroXW},
                   {"shapiro_x_p", c.shapiroXP},
                   {"shapiro_y_w", c.shapiroYW},
                   {"shapiro_y_p", c.shapiroYP}},
                  1);
}

QByteArray mannWhitney(const RankSumEstimates &r)
{
    // Filled by hand because "exact" stands between figures; passed as a given member it would
    // move to the front.
    std::vector<Member> members;
    addFigure(members, "w", r.w);
    addFigure(members, "p_two_sided", r.pTwoSided);
    // An empty W leaves nothing to call exact or approximate, so the flag is null then, whatever
    // r.exact holds.
    members.emplace_back("exact", !r.w ? "null" : r.exact ? "true" : "false");
    addFigure(members, "hl_estimate", r.hlEstimate);
    addFigure(members, "hl_ci_low", r.hlCiLow);
    addFigure(members, "hl_ci_high", r.hlCiHigh);
    addFigure(members, "rank_biserial", r.rankBiserial);
    return object(members, 1);
}

QByteArray bootstrap(const BootstrapEstimates &b)
{
    // The cast picks the unsigned 64-bit form of number(), so a seed of 2^63 or more is printed
    // without a minus sign.
    return object({{"method", JsonString("bca")},
                   {"resamples", QByteArray::number(b.settings.resamples)},
                   {"seed", QByteArray::number(static_cast<qulonglong>(b.settings.seed))}},
                  {{"ci_low", b.ciLow}, {"ci_high", b.ciHigh}}, 1);
}

QByteArray permutation(const PermutationEstimates &p)
{
    return object({{"resamples", QByteArray::number(p.settings.resamples)},
                   {"seed", QByteArray::number(static_cast<qulonglong>(p.settings.seed))}},
                  {{"p_two_sided", p.pTwoSided}}, 1);
}

QByteArray bayes(const BayesEstimates &b)
{
    // Neither factor is derived from the other here. Each one that lies beyond a double gets its
    // own "_text" member.
    return object({}, {{"prior_r", b.priorR}, {"bf10", b.bf10}, {"bf01", b.bf01}}, 1);
}

} // namespace

QByteArray JsonNumber(const Figure &figure)
{
    if (!figure)
        return "null";
    // Has to come before to_chars, which would write an infinity as "inf", and that is no JSON
    // number.
    if (FigureBeyondDouble(figure))
        return "null";
    const auto value = static_cast<double>(*figure);
    // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308,
    // so 32 are enough and the error code need not be looked at.
    std::array<char, 32> text;
    const std::to_chars_result end = std::to_chars(text.data(), text.data() + text.size(), value);
    return QByteArray(text.data(), end.ptr - text.data());
}

std::optional<QByteArray> FigureBeyondDouble(const Figure &figure)
{
    if (!figure)
        return std::nullopt;
    // An infinity has no digits to format, so it is settled before the range test below, which it
    // would otherwise fail like 1e400L.
    if (std::isinf(*figure))
        return QByteArray(*figure < 0 ? "-∞" : "∞");
    const auto value = static_cast<double>(*figure);
    // 1e400L becomes infinite as a double, and 1e-2005L becomes 0 though the figure is not 0; both
    // go on to the text. A real zero and a tiny but representable 1e-310 end here with none.
    if (std::isfinite(value) && (value != 0 || *figure == 0))
        return std::nullopt;
    // Formatted from the figure itself, as the double has lost its value by now.
    return RealToGeneralText(*figure, 17, 1, '.');
}

QByteArray JsonString(const QByteArray &utf8)
{
    QByteArray text = "\"";
    for (const char c : utf8) {
        switch (c) {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\b':
            text += "\\b";
            break;
        case '\f':
            text += "\\f";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they
            // would count as below 0x20 and be escaped one by one, breaking the characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char Hex[] = "0123456789abcdef";
                text += "\\u00";
                text += Hex[static_cast<unsigned char>(c) >> 4];
                text += Hex[static_cast<unsigned char>(c) & 0xF];
            } else {
                text += c;
            }
        }
    }
    return text + '"';
}

QByteArray SummaryJson(const Estimates &estimates, const QByteArray &nameX, const QByteArray &nameY)
{
    // The sections are finished at depth 1 before the outer object is put together at depth 0. A
    // new section goes into this list at the place its key should have in the output.
    return object({{"confidence", JsonNumber(estimates.confidence)},
                   {"x", sample(estimates.x, nameX)},
                   {"y", sample(estimates.y, nameY)},
                   {"student", test(estimates.student)},
                   {"welch", test(estimates.welch)},
                   {"effect", effect(estimates.effect)},
                   {"checks", checks(estimates.checks)},
                   {"mann_whitney", mannWhitney(estimates.mannWhitney)},
                   {"bootstrap", bootstrap(estimates.bootstrap)},
                   {"permutation", permutation(estimates.permutation)},
                   {"bayes", bayes(estimates.bayes)}},
                  0) +
           '\n';
}

QByteArray PairedSummaryJson(const Estimates &samples, const PairedEstimates &paired,
                             const QByteArray &nameX, const QByteArray &nameY)
{
    const PairedTestEstimates &p = paired.paired;
    // These members are passed as given ones, so "exact" keeps its place between the figures. It
    // is true or false even when v is empty, unlike in mannWhitney.
    const SignedRankEstimates &w = paired.signedRank;
    // The level comes from paired, while the x and y intervals come from samples, so the caller
    // must have estimated both at the same level.
    return object({{"confidence", JsonNumber(paired.confidence)},
                   {"x", sample(samples.x, nameX)},
                   {"y", sample(samples.y, nameY)},
                   {"paired", object({{"n_pairs", QByteArray::number(p.nPairs)},
                                      {"left_out", QByteArray::number(p.leftOut)}},
                                     {{"mean_difference", p.meanDifference},
                                      {"sd_difference", p.sdDifference},
                                      {"se", p.se},
                                      {"t", p.t},
                                      {"df", p.df},
                                      {"p_two_sided", p.pTwoSided},
                                      {"p_less", p.pLess},
                                      {"p_greater", p.pGreater},
                                      {"ci_low", p.ciLow},
                                      {"ci_high", p.ciHigh},
                                      {"cohen_dz", p.cohenDz},
                                      {"cohen_dz_ci_low", p.cohenDzCiLow},
                                      {"cohen_dz_ci_high", p.cohenDzCiHigh},
                                      {"correlation", p.correlation}},
                                     1)},
                   {"wilcoxon_signed_rank", object({{"v", JsonNumber(w.v)},
                                                    {"p_two_sided", JsonNumber(w.pTwoSided)},
                                                    {"exact", w.exact ? "true" : "false"},
                                                    {"hl_estimate", JsonNumber(w.hlEstimate)},
                                                    {"hl_ci_low", JsonNumber(w.hlCiLow)},
                                                    {"hl_ci_high", JsonNumber(w.hlCiHigh)},
                                                    {"hl_confidence", JsonNumber(w.hlConfidence)}},
                                                   1)}},
                  0) +
           '\n';
}
