#pragma once

#include "estimation/Estimates.h"
#include "estimation/SampleMoments.h"

#include <cstdint>

// Cohen's d, mean X − mean Y over the pooled sd, with the interval that
// inverts the noncentral t distribution at Student's t (df nx + ny − 2):
// the noncentralities whose lower and upper tails at t are (1 − C)/2, times
// √(1/nx + 1/ny) (none for |t| > 10^4). Hedges' g and its limits are d's times
// J = Γ(df/2) / (√(df/2)·Γ((df − 1)/2)), which needs df ≥ 2.
//   X {1, 2, 3}, Y {2, 4, 6}, C 0.95 → d −1.2649 (−3.0173 … 0.6028), g −1.0093
//   no pooled spread, or df 0       → all empty
EffectEstimates ComputeEffects(const SampleMoments &x, const SampleMoments &y,
                               const TestEstimates &student, long double confidence);

// The noncentrality δ at which the noncentral t distribution with df degrees
// of freedom has probability p below t: cdf(t; df, δ) = p, which falls as δ
// grows. Empty when no finite δ gives it, when Boost.Math reports an error
// on the way, when the root search has not converged within `evaluations`
// steps of its solver, and for |t| > 10^4, where Boost.Math's sum grows too
// long (and, past δ ≈ 6.5·10^4, fails).
//   (t 0, df 10, p 0.5) → 0   (t 2·10^4, df 5, p 0.5) → empty
//   (t 2, df 10, p 0.025, evaluations 3) → empty
Figure NoncentralityAt(long double t, long double df, long double p,
                       std::uintmax_t evaluations = 200);
