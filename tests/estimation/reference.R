# The expected figures of the estimates' tests, computed once with R:
#   Rscript tests/estimation/reference.R > tests/estimation/FiguresFromR.h
# writes the table that tst_estimates' _data and tst_summary read. Every
# figure comes from R's own functions:
# t.test, var.test, shapiro.test, quantile(type = 7), pt(ncp =) with uniroot;
# Levene's and Brown–Forsythe's W as the one-way ANOVA of the absolute
# deviations (anova(lm())). NA (a figure R refuses or leaves undefined)
# is Null in the table.

cases <- list(
  list(name = "the example", x = c(1, 2, 3), y = c(2, 4, 6), c = 0.95),
  list(name = "sleep", x = sleep$extra[sleep$group == 1], y = sleep$extra[sleep$group == 2], c = 0.95),
  list(name = "PlantGrowth ctrl, trt1", x = PlantGrowth$weight[PlantGrowth$group == "ctrl"],
       y = PlantGrowth$weight[PlantGrowth$group == "trt1"], c = 0.95),
  list(name = "PlantGrowth ctrl, trt2 at C 0.9", x = PlantGrowth$weight[PlantGrowth$group == "ctrl"],
       y = PlantGrowth$weight[PlantGrowth$group == "trt2"], c = 0.9),
  list(name = "ties", x = c(1, 2, 2, 2, 3, 3, 5), y = c(2, 2, 4, 4, 4, 6), c = 0.95),
  list(name = "n 2", x = c(1, 4), y = c(2, 3), c = 0.95),
  list(name = "n 3", x = c(3.1, 4.7, 5), y = c(1.2, 2.9, 2), c = 0.95),
  list(name = "unequal sizes and spreads", x = c(12.5, 9.75, 14, 10.25),
       y = c(3, 5.5, 4, 6.25, 2.5, 7, 4.75, 5, 3.5, 6, 4.25, 5.25), c = 0.99),
  # t near 20: pt(ncp =) gives way to a normal approximation beyond ncp
  # 37.62, which the upper limit of d's interval then stays below.
  list(name = "far apart", x = c(20.3, 19.1, 21.2, 20, 19.4, 21),
       y = c(10.8, 9.3, 10.1, 10, 8.9, 11), c = 0.95),
  list(name = "one value in X", x = c(5), y = c(1, 2, 3), c = 0.95),
  list(name = "equal values in X", x = c(5, 5, 5), y = c(1, 2, 4), c = 0.95),
  # 5001 values, past Shapiro–Wilk's 5000, and 5000: near-normal integers,
  # each a sum of three scrambled uniforms; the table names them, and
  # tst_estimates builds the same.
  list(name = "over 5000 values",
       x = (1:5001 * 7919) %% 101 + (1:5001 * 15485863) %% 103 + (1:5001 * 104729) %% 107,
       y = (1:5000 * 7919) %% 103 + (1:5000 * 104729) %% 101 + (1:5000 * 15485863) %% 109 + 1,
       c = 0.95)
)

na_of <- function(f) tryCatch(f(), error = function(e) NA_real_)

describe <- function(v, c) {
  n <- length(v)
  q <- quantile(v, c(0.25, 0.5, 0.75), type = 7, names = FALSE)
  # t.test refuses values that are all equal, as the interval of a mean
  # without spread is no interval.
  ci <- na_of(function() t.test(v, conf.level = c)$conf.int)
  if (length(ci) == 1) ci <- c(NA, NA)
  s <- if (n >= 2) sd(v) else NA
  c(mean(v), var(v), s, s / sqrt(n), ci, min(v), q, max(v))
}

test_figures <- function(x, y, c, equal) {
  two <- na_of(function() t.test(x, y, var.equal = equal, conf.level = c))
  if (!is.list(two)) {
    # Refused: no df, or no spread in either sample; the standard error of
    # the latter is 0, and by hand.
    nx <- length(x); ny <- length(y)
    se <- if (nx < 2 || ny < 2) NA else if (equal) 0 else 0
    if (equal && nx + ny - 2 >= 1)
      se <- sqrt((sum((x - mean(x))^2) + sum((y - mean(y))^2)) / (nx + ny - 2) * (1 / nx + 1 / ny))
    if (!equal && nx >= 2 && ny >= 2) se <- sqrt(var(x) / nx + var(y) / ny)
    df <- if (equal && nx + ny - 2 >= 1) nx + ny - 2 else NA
    return(c(NA, df, NA, NA, NA, mean(x) - mean(y), se, NA, NA))
  }
  less <- t.test(x, y, var.equal = equal, alternative = "less")$p.value
  greater <- t.test(x, y, var.equal = equal, alternative = "greater")$p.value
  c(two$statistic, two$parameter, two$p.value, less, greater, mean(x) - mean(y), two$stderr,
    two$conf.int)
}

noncentrality <- function(t, df, p) {
  uniroot(function(d) pt(t, df, ncp = d) - p, c(t - 50, t + 50), tol = 1e-15,
          maxiter = 10000)$root
}

effects <- function(x, y, c) {
  nx <- length(x); ny <- length(y); df <- nx + ny - 2
  ss <- sum((x - mean(x))^2) + sum((y - mean(y))^2)
  d <- (mean(x) - mean(y)) / sqrt(ss / df)
  t <- t.test(x, y, var.equal = TRUE)$statistic
  scale <- sqrt(1 / nx + 1 / ny)
  low <- noncentrality(t, df, (1 + c) / 2) * scale
  high <- noncentrality(t, df, (1 - c) / 2) * scale
  # J = Γ(df/2) / (√(df/2)·Γ((df − 1)/2)), with the ratio of the gammas as
  # √π / B((df − 1)/2, 1/2): R's beta() keeps it exact where lgamma's
  # difference would lose digits at large df.
  j <- if (df >= 2) sqrt(pi) / beta((df - 1) / 2, 0.5) / sqrt(df / 2) else NA
  c(d, low, high, j * d, j * low, j * high)
}

spread <- function(x, y, centre) {
  z <- c(abs(x - centre(x)), abs(y - centre(y)))
  g <- factor(c(rep("x", length(x)), rep("y", length(y))))
  a <- anova(lm(z ~ g))
  # Deviations that are equal within each sample leave lm only rounding
  # noise as residuals: the exact W divides by zero.
  if (a$`Sum Sq`[2] < 1e-20 * sum(z^2)) return(c(NA, NA))
  c(a$`F value`[1], a$`Pr(>F)`[1])
}

checks <- function(x, y) {
  v <- na_of(function() var.test(x, y))
  f <- if (is.list(v)) c(v$statistic, v$parameter, v$p.value) else rep(NA, 4)
  sw <- function(v) {
    r <- na_of(function() shapiro.test(v))
    if (is.list(r)) c(r$statistic, r$p.value) else c(NA, NA)
  }
  c(f, spread(x, y, mean), spread(x, y, median), sw(x), sw(y))
}

text_of <- function(v) ifelse(is.na(v), "Null", sprintf("%.17g", v))

# Items, comma-separated, in lines of at most 100 characters.
wrapped <- function(items, indent) {
  lines <- character(); line <- ""
  for (item in items) {
    if (nchar(line) > 0 && nchar(indent) + nchar(line) + nchar(item) + 5 > 100) {
      lines <- c(lines, paste0(indent, line, ","))
      line <- ""
    }
    line <- if (nchar(line) == 0) item else paste0(line, ", ", item)
  }
  paste(c(lines, paste0(indent, line)), collapse = "\n")
}

cat('#pragma once

// Written by tests/estimation/reference.R (Rscript); not edited by hand.
// Each case: its name, the values of X and Y (empty for a case the tests
// build, named in the comment), C, and R\'s 58 figures in the order of the
// JSON form, Null where R leaves a figure undefined.

#include <optional>
#include <vector>

struct CaseFromR
{
    const char *name;
    std::vector<double> x, y;
    long double confidence;
    std::vector<std::optional<double>> figures;
};

constexpr std::nullopt_t Null = std::nullopt;

// clang-format off
inline const std::vector<CaseFromR> &CasesFromR()
{
    static const std::vector<CaseFromR> cases{
')
for (case in cases) {
  figures <- c(describe(case$x, case$c), describe(case$y, case$c),
               test_figures(case$x, case$y, case$c, TRUE),
               test_figures(case$x, case$y, case$c, FALSE),
               effects(case$x, case$y, case$c), checks(case$x, case$y))
  stopifnot(length(figures) == 58)
  built <- length(case$x) > 20
  values <- function(v) {
    if (built) return("{}")
    inline <- paste0("{", paste(sprintf("%.17g", v), collapse = ", "), "}")
    if (nchar(inline) + 10 <= 100) inline
    else paste0("{\n", wrapped(sprintf("%.17g", v), "            "), "}")
  }
  cat(sprintf('        {"%s",%s\n         %s,\n         %s,\n         %.17gL,\n         {\n%s}},\n',
              case$name, if (built) " // scrambled sums, built by tst_estimates" else "",
              values(case$x), values(case$y), case$c,
              wrapped(text_of(figures), "            ")))
}
cat('    };
    return cases;
}
// clang-format on
')
