#include "app/cli/SummaryJson.h"

#include "textio/Cp932.h"

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

using Member = std::pair<const char *, QByteArray>;

// One object, its members one a line at depth + 1.
QByteArray object(std::initializer_list<Member> members, int depth)
{
    const QByteArray inner(2 * (depth + 1), ' ');
    QByteArray text = "{\n";
    bool first = true;
    for (const Member &member : members) {
        if (!first)
            text += ",\n";
        first = false;
        text += inner + JsonString(member.first) + ": " + member.second;
    }
    text += '\n' + QByteArray(2 * depth, ' ') + '}';
    return text;
}

QByteArray sample(const SampleEstimates &s, const QByteArray &name)
{
    return object({{"name", JsonString(FromCp932(name).toUtf8())},
                   {"n", QByteArray::number(s.n)},
                   {"mean", JsonNumber(s.mean)},
                   {"variance", JsonNumber(s.variance)},
                   {"sd", JsonNumber(s.sd)},
                   {"se", JsonNumber(s.se)},
                   {"ci_low", JsonNumber(s.ciLow)},
                   {"ci_high", JsonNumber(s.ciHigh)},
                   {"min", JsonNumber(s.min)},
                   {"q1", JsonNumber(s.q1)},
                   {"median", JsonNumber(s.median)},
                   {"q3", JsonNumber(s.q3)},
                   {"max", JsonNumber(s.max)}},
                  1);
}

QByteArray test(const TestEstimates &t)
{
    return object({{"t", JsonNumber(t.t)},
                   {"df", JsonNumber(t.df)},
                   {"p_two_sided", JsonNumber(t.pTwoSided)},
                   {"p_less", JsonNumber(t.pLess)},
                   {"p_greater", JsonNumber(t.pGreater)},
                   {"difference", JsonNumber(t.difference)},
                   {"se", JsonNumber(t.se)},
                   {"ci_low", JsonNumber(t.ciLow)},
                   {"ci_high", JsonNumber(t.ciHigh)}},
                  1);
}

QByteArray effect(const EffectEstimates &e)
{
    return object({{"cohen_d", JsonNumber(e.cohenD)},
                   {"cohen_d_ci_low", JsonNumber(e.cohenDCiLow)},
                   {"cohen_d_ci_high", JsonNumber(e.cohenDCiHigh)},
                   {"hedges_g", JsonNumber(e.hedgesG)},
                   {"hedges_g_ci_low", JsonNumber(e.hedgesGCiLow)},
                   {"hedges_g_ci_high", JsonNumber(e.hedgesGCiHigh)}},
                  1);
}

QByteArray checks(const CheckEstimates &c)
{
    return object({{"f", JsonNumber(c.f)},
                   {"f_df1", JsonNumber(c.fDf1)},
                   {"f_df2", JsonNumber(c.fDf2)},
                   {"f_p", JsonNumber(c.fP)},
                   {"levene_w", JsonNumber(c.leveneW)},
                   {"levene_p", JsonNumber(c.leveneP)},
                   {"brown_forsythe_w", JsonNumber(c.brownForsytheW)},
                   {"brown_forsythe_p", JsonNumber(c.brownForsytheP)},
                   {"shapiro_x_w", JsonNumber(c.shapiroXW)},
                   {"shapiro_x_p", JsonNumber(c.shapiroXP)},
                   {"shapiro_y_w", JsonNumber(c.shapiroYW)},
                   {"shapiro_y_p", JsonNumber(c.shapiroYP)}},
                  1);
}

} // namespace

QByteArray JsonNumber(const Figure &figure)
{
    if (!figure)
        return "null";
    const auto value = static_cast<double>(*figure);
    if (!std::isfinite(value))
        return "null";
    std::array<char, 32> text;
    const std::to_chars_result end = std::to_chars(text.data(), text.data() + text.size(), value);
    return QByteArray(text.data(), end.ptr - text.data());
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
    return object({{"confidence", JsonNumber(estimates.confidence)},
                   {"x", sample(estimates.x, nameX)},
                   {"y", sample(estimates.y, nameY)},
                   {"student", test(estimates.student)},
                   {"welch", test(estimates.welch)},
                   {"effect", effect(estimates.effect)},
                   {"checks", checks(estimates.checks)}},
                  0) +
           '\n';
}

QByteArray PairedSummaryJson(const Estimates &samples, const PairedEstimates &paired,
                             const QByteArray &nameX, const QByteArray &nameY)
{
    const PairedTestEstimates &p = paired.paired;
    const SignedRankEstimates &w = paired.signedRank;
    return object({{"confidence", JsonNumber(paired.confidence)},
                   {"x", sample(samples.x, nameX)},
                   {"y", sample(samples.y, nameY)},
                   {"paired", object({{"n_pairs", QByteArray::number(p.nPairs)},
                                      {"left_out", QByteArray::number(p.leftOut)},
                                      {"mean_difference", JsonNumber(p.meanDifference)},
                                      {"sd_difference", JsonNumber(p.sdDifference)},
                                      {"se", JsonNumber(p.se)},
                                      {"t", JsonNumber(p.t)},
                                      {"df", JsonNumber(p.df)},
                                      {"p_two_sided", JsonNumber(p.pTwoSided)},
                                      {"p_less", JsonNumber(p.pLess)},
                                      {"p_greater", JsonNumber(p.pGreater)},
                                      {"ci_low", JsonNumber(p.ciLow)},
                                      {"ci_high", JsonNumber(p.ciHigh)},
                                      {"cohen_dz", JsonNumber(p.cohenDz)},
                                      {"cohen_dz_ci_low", JsonNumber(p.cohenDzCiLow)},
                                      {"cohen_dz_ci_high", JsonNumber(p.cohenDzCiHigh)},
                                      {"correlation", JsonNumber(p.correlation)}},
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
