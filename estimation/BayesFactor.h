#pragma once

#include "estimation/Estimates.h"

// The JZS Bayes factor of the two-sample t test (Rouder, Speckman, Sun,
// Morey and Iverson 2009): a Cauchy prior of scale r on the standardized
// effect, as BayesFactor's ttest.tstat(t, n1, n2, rscale) gives it. With
// N = n1 n2/(n1 + n2) and ν = n1 + n2 − 2,
//   BF₁₀ = ∫₀^∞ (1 + Ngr²)^−½ (1 + t²/((1 + Ngr²)ν))^−(ν+1)/2
//          (2π)^−½ g^−3/2 e^−1/(2g) dg / (1 + t²/ν)^−(ν+1)/2,
// one integral over g by Boost's double-exponential quadrature.
//   t 3.5, 20 + 20, r √2/2 → BF₁₀ 26.74355, BF₀₁ 0.037392
BayesEstimates JzsBayesFactor(const Figure &t, long double n1, long double n2,
                              long double priorR = BayesEstimates().priorR);
