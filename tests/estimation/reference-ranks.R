# The expected figures of the rank-sum, bootstrap and Bayes factor tests,
# computed once with R (r-base-core and r-cran-boot of Debian 12):
#   Rscript tests/estimation/reference-ranks.R > tests/estimation/RanksFromR.h
# wilcox.test runs with a tiny tol.root, so that its root search lands on
# the crossing itself; on the normal route its own estimate is a root
# search too (at tol.root 1e-4 whatever is asked), so the estimate here is
# median(outer(x, y, "-")), the shift the root search approaches.
# The Bayes factor is Rouder et al.'s integral over g by integrate() (the
# BayesFactor package is not in Debian), checked against the same integral
# over the effect with the noncentral t. BCa limits are boot.ci's, given
# boot's replicates and the jackknife influence of each value over its
# sample's size (see BcaInterval).

options(digits = 17)
num <- function(v) {
  v <- ifelse(is.na(v), "Null", formatC(v, digits = 17, format = "g"))
  paste(sub("^ +", "", v), collapse = ", ")
}

scrambled <- function(n, a, b, d) ((1:n * a) %% b) / d

rank_cases <- list(
  list(name = "R's example, exact", x = c(0.80, 0.83, 1.89, 1.04, 1.45, 1.38, 1.91, 1.64, 0.73, 1.46),
       y = c(1.15, 0.88, 0.90, 0.74, 1.21), c = 0.95),
  list(name = "exact at C 0.9", x = c(0.80, 0.83, 1.89, 1.04, 1.45, 1.38, 1.91, 1.64, 0.73, 1.46),
       y = c(1.15, 0.88, 0.90, 0.74, 1.21), c = 0.9),
  list(name = "exact, tied differences in the middle", x = c(1, 2, 3, 4), y = c(0.5, 1.5, 2.5), c = 0.95),
  list(name = "exact, too few for the level", x = c(1, 2), y = c(3), c = 0.95),
  list(name = "exact, 49 and 30", x = scrambled(49, 7919, 1009, 10), y = scrambled(30, 104729, 1013, 10) + 3,
       c = 0.95),
  list(name = "ties", x = c(1, 2, 2, 2, 3, 3, 5), y = c(2, 2, 4, 4, 4, 6), c = 0.95),
  list(name = "ties, limits at the ends", x = c(1, 1, 2), y = c(2, 3, 3), c = 0.95),
  list(name = "no ties, 60 and 55", x = scrambled(60, 7919, 1009, 10), y = scrambled(55, 104729, 1013, 10) + 5,
       c = 0.95),
  list(name = "integers, 80 and 70", x = (1:80 * 37) %% 23, y = (1:70 * 41) %% 19 + 2, c = 0.99),
  list(name = "one value each", x = c(3), y = c(1), c = 0.95)
)

cat("#pragma once\n\n")
cat("// Written by tests/estimation/reference-ranks.R (Rscript); not edited by hand.\n\n")
cat("#include <optional>\n#include <vector>\n\n")
cat("struct RankSumFromR\n{\n    const char *name;\n    std::vector<double> x, y;\n    long double confidence;\n")
cat("    double w, p;\n    bool exact;\n    double estimate, low, high, rankBiserial;\n};\n\n")
cat("// clang-format off\ninline const std::vector<RankSumFromR> &RankSumsFromR()\n{\n    static const std::vector<RankSumFromR> cases{\n")
for (k in rank_cases) {
  x <- k$x; y <- k$y
  r <- suppressWarnings(wilcox.test(x, y, conf.int = TRUE, conf.level = k$c, tol.root = 1e-15))
  exact <- grepl("exact", r$method)
  nx <- length(x); ny <- length(y)
  est <- median(outer(x, y, "-"))
  cat(sprintf("        {\"%s\",\n         {%s},\n         {%s},\n         %sL,\n         %s, %s, %s, %s, %s, %s, %s},\n",
              k$name, num(x), num(y), num(k$c), num(r$statistic), num(r$p.value),
              if (exact) "true" else "false", num(est), num(r$conf.int[1]), num(r$conf.int[2]),
              num(2 * r$statistic / (nx * ny) - 1)))
}
cat("    };\n    return cases;\n}\n\n")

cat("// pwilcox(q, m, n) and qwilcox(p, m, n).\nstruct RankSumNullFromR\n{\n    int m, n, q;\n    double cdf;\n    double p;\n    int quantile;\n};\n\n")
cat("inline const std::vector<RankSumNullFromR> &RankSumNullsFromR()\n{\n    static const std::vector<RankSumNullFromR> cases{\n")
for (k in list(c(3, 2, 1, 0.3), c(10, 5, 14, 0.025), c(49, 49, 900, 0.005), c(49, 30, 500, 0.05),
               c(20, 1, 0, 0.025), c(7, 9, 40, 0.5))) {
  cat(sprintf("        {%d, %d, %d, %s, %s, %d},\n", k[1], k[2], k[3], num(pwilcox(k[3], k[1], k[2])),
              num(k[4]), qwilcox(k[4], k[1], k[2])))
}
cat("    };\n    return cases;\n}\n\n")

# The Bayes factor.
bf_g <- function(t, n1, n2, r) {
  nu <- n1 + n2 - 2; n <- n1 * n2 / (n1 + n2)
  f <- function(g) {
    s <- 1 + n * g * r^2
    ifelse(g == 0 | !is.finite(g), 0, exp(-0.5 * log(s) - (nu + 1) / 2 * log1p(t^2 / (s * nu)) - 0.5 * log(2 * pi) - 1.5 * log(g) -
          1 / (2 * g) + (nu + 1) / 2 * log1p(t^2 / nu)))
  }
  # Over log g, where the integrand is one smooth bump whatever N is.
  integrate(function(u) ifelse(is.finite(exp(u)), f(exp(u)) * exp(u), 0), -Inf, Inf, rel.tol = 1e-13, subdivisions = 10000L)$value
}
bf_delta <- function(t, n1, n2, r) {
  nu <- n1 + n2 - 2; n <- n1 * n2 / (n1 + n2)
  integrate(function(d) dt(t, nu, ncp = d * sqrt(n)) * dcauchy(d, 0, r), -Inf, Inf,
            rel.tol = 1e-12, subdivisions = 10000L)$value / dt(t, nu)
}
cat("struct BayesFromR\n{\n    double t, n1, n2, r, bf10;\n};\n\n")
cat("inline const std::vector<BayesFromR> &BayesFactorsFromR()\n{\n    static const std::vector<BayesFromR> cases{\n")
for (k in list(c(3.5, 20, 20), c(0.5, 10, 15), c(-2.1, 30, 12), c(8, 100, 100), c(1.2, 3, 2),
               c(2, 5000, 5000), c(0, 40, 40))) {
  r <- sqrt(2) / 2
  b <- bf_g(k[1], k[2], k[3], r)
  check <- bf_delta(k[1], k[2], k[3], r)
  stopifnot(abs(b / check - 1) < 1e-6)
  cat(sprintf("        {%s, %s, %s, %s, %s},\n", num(k[1]), num(k[2]), num(k[3]), num(r), num(b)))
}
cat(sprintf("        {%s, %s, %s, %s, %s},\n", num(2.5), num(12), num(9), num(1), num(bf_g(2.5, 12, 9, 1))))
cat("    };\n    return cases;\n}\n\n")

# BCa from boot's replicates.
suppressMessages(library(boot))
set.seed(31)
bx <- round(rexp(15, 1 / 3), 3)
by <- round(rexp(10, 1 / 2), 3) + 0.5
d <- data.frame(v = c(bx, by), g = rep(1:2, c(length(bx), length(by))))
stat <- function(d, i) { s <- d[i, ]; mean(s$v[s$g == 1]) - mean(s$v[s$g == 2]) }
b <- boot(d, stat, R = 999, strata = d$g)
L <- c((bx - mean(bx)) / length(bx), -(by - mean(by)) / length(by))
ci95 <- boot.ci(b, conf = 0.95, type = "bca", L = L)$bca
ci90 <- boot.ci(b, conf = 0.9, type = "bca", L = L)$bca
big <- boot(d, stat, R = 200000, strata = d$g)
cibig <- boot.ci(big, conf = 0.95, type = "bca", L = L)$bca
cat("struct BcaFromR\n{\n    std::vector<double> x, y, replicates;\n    double estimate;\n")
cat("    double low95, high95, low90, high90;\n")
cat("    double low95Long, high95Long; // boot.ci of 200000 of R's own replicates\n};\n\n")
cat("inline const BcaFromR &BcaCaseFromR()\n{\n    static const BcaFromR bca{\n")
cat(sprintf("        {%s},\n        {%s},\n        {%s},\n        %s,\n        %s, %s, %s, %s,\n        %s, %s};\n",
            num(bx), num(by), num(b$t[, 1]), num(b$t0), num(ci95[4]), num(ci95[5]), num(ci90[4]), num(ci90[5]),
            num(cibig[4]), num(cibig[5])))
cat("    return bca;\n}\n// clang-format on\n")
