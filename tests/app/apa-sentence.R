# The APA line of the example data (X 1, 2, 3; Y 2, 4, 6) and of the sleep
# data, computed with R for tst_results and tst_summary:
#   Rscript tests/app/apa-sentence.R > tests/app/apa-sentence.txt
# d's interval inverts the noncentral t: the noncentrality parameters at
# which the observed t is the upper and lower (1 - C)/2 quantile, times
# sqrt(1/nx + 1/ny).
line <- function(x, y, c = 0.95, welch = FALSE) {
  nx <- length(x); ny <- length(y)
  tt <- t.test(x, y, var.equal = !welch, conf.level = c)
  student <- t.test(x, y, var.equal = TRUE)
  df <- student$parameter
  t <- unname(student$statistic)
  sp <- sqrt(((nx - 1) * var(x) + (ny - 1) * var(y)) / df)
  d <- (mean(x) - mean(y)) / sp
  a <- (1 - c) / 2
  ncp <- function(p) uniroot(function(n) pt(t, df, ncp = n) - p, c(-50, 50), tol = 1e-12)$root
  scale <- sqrt(1 / nx + 1 / ny)
  low <- ncp(1 - a) * scale
  high <- ncp(a) * scale
  p <- tt$p.value
  ptext <- if (p < 0.001) "p < .001" else sub("= 0[.]", "= .", sprintf("p = %.3f", p))
  dftext <- if (welch) sprintf("%.2f", tt$parameter) else sprintf("%d", as.integer(df))
  cat(sprintf("%st(%s) = %.2f, %s, d = %.2f, %d%% CI [%.2f, %.2f]\n", if (welch) "Welch's " else "",
              dftext, tt$statistic, ptext, d, round(c * 100), low, high))
  cat(sprintf("# t %.15g p %.15g d %.15g low %.15g high %.15g\n", tt$statistic, p, d, low, high))
}
line(c(1, 2, 3), c(2, 4, 6))
line(c(1, 2, 3), c(2, 4, 6), welch = TRUE)
line(sleep$extra[sleep$group == 1], sleep$extra[sleep$group == 2])
line(c(20.3, 19.1, 21.2, 20, 19.4, 21), c(10.8, 9.3, 10.1, 10, 8.9, 11))
line(c(1, 2, 3), c(2, 4, 6), c = 0.9)
