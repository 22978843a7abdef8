# The expected figures of the paired estimates' tests, computed once with R:
#   Rscript tests/estimation/paired-reference.R > tests/estimation/PairedFiguresFromR.h
# Every figure comes from R's own functions: t.test(paired = TRUE), cor,
# pt(ncp =) with uniroot for d_z's limits, wilcox.test(paired = TRUE,
# conf.int = TRUE). wilcox.test's normal route finds its limits and its
# estimate with uniroot to about 10^-4; the table gives those as R prints
# them, and beside them the Walsh averages at which R's own standardized
# statistic W(d) crosses the same quantiles (and the median of the Walsh
# averages, where the uncorrected W(d) crosses 0), found by evaluating
# R's W(d) between every pair of neighbouring Walsh averages and checked
# to lie within uniroot's reach of wilcox.test's figures.

walsh_of <- function(x) {
  w <- outer(x, x, "+")
  sort(w[!lower.tri(w)] / 2)
}

# wilcox.test's W(d) for the signed-rank test, as in its source.
W <- function(x, d, correct) {
  xd <- x - d
  xd <- xd[xd != 0]
  nx <- length(xd)
  dr <- rank(abs(xd))
  zd <- sum(dr[xd > 0]) - nx * (nx + 1) / 4
  ties <- table(dr)
  sigma <- sqrt(nx * (nx + 1) * (2 * nx + 1) / 24 - sum(ties^3 - ties) / 48)
  (zd - if (correct) sign(zd) * 0.5 else 0) / sigma
}

# The Walsh average where W(d) first falls below zq.
crossing <- function(x, zq) {
  w <- unique(walsh_of(x))
  between <- c(w[1] - 1, (w[-1] + w[-length(w)]) / 2)
  z <- sapply(between, function(d) W(x, d, TRUE))
  k <- which(z < zq)[1]
  if (is.na(k)) w[length(w)] else w[max(k - 1, 1)]
}

noncentrality <- function(t, df, p) {
  uniroot(function(d) pt(t, df, ncp = d) - p, c(t - 50, t + 50), tol = 1e-15,
          maxiter = 10000)$root
}

# Integer differences in the large case: the k-th Walsh average from the
# counts of each sum of two, and the crossing checked with R's W(d) a
# quarter to each side of the half-integer uniroot came near.
kth_walsh_of_integers <- function(d, k) {
  counts <- table(factor(d, levels = min(d):max(d)))
  v <- min(d):max(d); c <- as.numeric(counts)
  sums <- (2 * min(d)):(2 * max(d))
  pairs <- sapply(sums, function(s) {
    a <- v[v < s - v]; b <- s - a
    inside <- b %in% v
    total <- sum(c[match(a[inside], v)] * c[match(b[inside], v)])
    if (s %% 2 == 0 && (s / 2) %in% v) total <- total + c[v == s / 2] * (c[v == s / 2] + 1) / 2
    total
  })
  sums[which(cumsum(pairs) >= k)[1]] / 2
}
checked_half_integer <- function(d, near, zq) {
  r <- round(2 * near) / 2
  stopifnot(W(d, r - 0.25, TRUE) >= zq, W(d, r + 0.25, TRUE) < zq)
  r
}

scrambled <- function(n, m, mod, offset) {
  i <- 1:n
  rowSums(sapply(1:3, function(j) (i * m[j]) %% mod[j])) + offset
}

cases <- list(
  list(name = "sleep", x = sleep$extra[sleep$group == 1], y = sleep$extra[sleep$group == 2],
       c = 0.95),
  # ?wilcox.test's depression scores: no ties, no zeros, the exact route.
  list(name = "depression", x = c(1.83, 0.50, 1.62, 2.48, 1.68, 1.88, 1.55, 3.06, 1.30),
       y = c(0.878, 0.647, 0.598, 2.05, 1.06, 1.29, 1.06, 3.14, 1.29), c = 0.95),
  list(name = "depression at C 0.9", x = c(1.83, 0.50, 1.62, 2.48, 1.68, 1.88, 1.55, 3.06, 1.30),
       y = c(0.878, 0.647, 0.598, 2.05, 1.06, 1.29, 1.06, 3.14, 1.29), c = 0.9),
  list(name = "zeros and ties", x = c(5, 7, 7, 8, 6, 9, 4, 10, 7, 8, 6, 5, 9, 3),
       y = c(5, 6, 5, 8, 7, 6, 4, 7, 6, 6, 7, 4, 6, 3), c = 0.95),
  # X is longer: its last three rows have no partner and are left out.
  list(name = "unequal lengths", x = c(12.1, 9.8, 11.4, 10.2, 13.5, 8.9, 10.7, 12.8, 9.9, 11, 10),
       y = c(11.2, 9.9, 10.1, 9.6, 12.2, 9.4, 9.5, 11.9), c = 0.95),
  # Four differences cannot reach 95 %: R gives the interval of all and a
  # lower level.
  list(name = "four pairs", x = c(1.1, 2.3, 3.7, 4.2), y = c(0.5, 1.0, 1.2, 2.5), c = 0.95),
  # 60 pairs without ties: the normal route for its size alone.
  list(name = "60 pairs", x = round(10 * sin(1:60) + 20, 6), y = round(3 * cos(1:60 * 1.7) + 19, 6),
       c = 0.95),
  # 10^6 pairs of scrambled integers, built the same by tst_paired.
  list(name = "a million pairs", x = scrambled(1e6, c(7919, 104729, 15485863), c(101, 103, 107), 0),
       y = scrambled(1e6, c(15485863, 7907, 104723), c(107, 97, 109), -1) + (1:1e6 %% 20 == 0),
       c = 0.95, built = TRUE)
)

text_of <- function(v) ifelse(is.na(v), "Null", sprintf("%.17g", v))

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

figures_of <- function(case) {
  n <- min(length(case$x), length(case$y))
  x <- case$x[1:n]; y <- case$y[1:n]
  left_out <- max(length(case$x), length(case$y)) - n
  tt <- t.test(x, y, paired = TRUE, conf.level = case$c)
  less <- t.test(x, y, paired = TRUE, alternative = "less")$p.value
  greater <- t.test(x, y, paired = TRUE, alternative = "greater")$p.value
  d <- x - y
  dz <- mean(d) / sd(d)
  tail <- (1 - case$c) / 2
  dz_low <- noncentrality(tt$statistic, n - 1, 1 - tail) / sqrt(n)
  dz_high <- noncentrality(tt$statistic, n - 1, tail) / sqrt(n)
  wt <- suppressWarnings(wilcox.test(x, y, paired = TRUE, conf.int = TRUE, conf.level = case$c))
  nonzero <- d[d != 0]
  exact <- length(nonzero) < 50 && !any(d == 0) && !any(duplicated(abs(nonzero)))
  level <- attr(wt$conf.int, "conf.level")
  if (exact) {
    hl <- c(wt$estimate, wt$conf.int)
  } else {
    zq <- qnorm(1 - (1 - level) / 2)
    if (isTRUE(case$built)) {
      N <- length(nonzero) * (length(nonzero) + 1) / 2
      estimate <- if (N %% 2 == 1) kth_walsh_of_integers(nonzero, (N + 1) / 2) else
        (kth_walsh_of_integers(nonzero, N / 2) + kth_walsh_of_integers(nonzero, N / 2 + 1)) / 2
      hl <- c(estimate, checked_half_integer(nonzero, wt$conf.int[1], zq),
              checked_half_integer(nonzero, wt$conf.int[2], -zq))
    } else {
      hl <- c(median(walsh_of(nonzero)), crossing(nonzero, zq), crossing(nonzero, -zq))
    }
    # uniroot's limits within its reach of the crossings; its estimate on
    # the stretch where the uncorrected W(d) is 0, around the median.
    stopifnot(abs(hl[2:3] - wt$conf.int) < 1e-3 * max(1, abs(hl)))
    stopifnot(abs(wt$estimate - hl[1]) <= 1e-3 + plateau_of(nonzero, case) / 2)
  }
  c(n, left_out, mean(d), sd(d), tt$stderr, tt$statistic, tt$parameter, tt$p.value, less,
    greater, tt$conf.int, dz, dz_low, dz_high, cor(x, y),
    wt$statistic, wt$p.value, if (exact) 1 else 0, hl, level, wt$estimate, wt$conf.int,
    if (exact) 0 else plateau_of(nonzero, case))
}

# Where the count of Walsh averages is even, the uncorrected W(d) is 0 all
# the way between the two middle ones, and uniroot may stop anywhere there:
# the width of that stretch (0 for an odd count).
plateau_of <- function(x, case) {
  N <- length(x) * (length(x) + 1) / 2
  if (N %% 2 == 1) return(0)
  if (isTRUE(case$built))
    return(kth_walsh_of_integers(x, N / 2 + 1) - kth_walsh_of_integers(x, N / 2))
  w <- walsh_of(x)
  w[N / 2 + 1] - w[N / 2]
}

cat('#pragma once

// Written by tests/estimation/paired-reference.R (Rscript); not edited by
// hand. Each case: its name, the values of X and Y (empty for a case the
// tests build, named in the comment), C, and R\'s 27 figures: the paired
// group in the order of the JSON form (n_pairs … correlation), then V, its
// p-value, exact (1 or 0), the Hodges–Lehmann estimate and limits at the
// Walsh averages where R\'s W(d) crosses, the interval\'s level, then
// wilcox.test\'s own estimate and limits as its uniroot left them, and last
// the width of the stretch between the two middle Walsh averages, where
// uniroot may leave the estimate (0 on the exact route or an odd count).

#include <optional>
#include <vector>

struct PairedCaseFromR
{
    const char *name;
    std::vector<double> x, y;
    long double confidence;
    std::vector<std::optional<double>> figures;
};

// clang-format off
inline const std::vector<PairedCaseFromR> &PairedCasesFromR()
{
    static const std::vector<PairedCaseFromR> cases{
')
for (case in cases) {
  figures <- figures_of(case)
  stopifnot(length(figures) == 27)
  built <- isTRUE(case$built)
  values <- function(v) {
    if (built) return("{}")
    inline <- paste0("{", paste(sprintf("%.17g", v), collapse = ", "), "}")
    if (nchar(inline) + 10 <= 100) inline
    else paste0("{\n", wrapped(sprintf("%.17g", v), "            "), "}")
  }
  cat(sprintf('        {"%s",%s\n         %s,\n         %s,\n         %.17gL,\n         {\n%s}},\n',
              case$name, if (built) " // scrambled integers, built by tst_paired" else "",
              values(case$x), values(case$y), case$c,
              wrapped(text_of(unname(figures)), "            ")))
}
cat('    };
    return cases;
}
// clang-format on
')
