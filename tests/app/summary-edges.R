# The figures of tst_summary's edges of ttest --summary, from R 4.2 (Debian 12):
#   Rscript tests/app/summary-edges.R
x <- rep(c(0, 1), 500)
y <- rep(c(10, 11), 500)
t <- t.test(x, y, var.equal = TRUE)$statistic
print(t, digits = 17)                     # -446.98993277254016
# p below a double's range, from its logarithm
tail <- function(logp) {
  e <- floor(logp / log(10))
  sprintf("%.15fe%d", exp(logp - e * log(10)), e)
}
cat(tail(log(2) + pt(t, 1998, log.p = TRUE)), "\n")   # 8.643588539139369e-2005 (two-sided)
cat(tail(pt(t, 1998, log.p = TRUE)), "\n")            # 4.321794269568939e-2005 (X < Y)
# no spread in one sample
v <- var.test(c(1, 2, 3), c(5, 5, 5)); print(c(v$statistic, v$parameter, v$p.value))  # Inf 2 2 0
v <- var.test(c(5, 5, 5), c(1, 2, 3)); print(c(v$statistic, v$parameter, v$p.value))  # 0 2 2 0
# Shapiro–Wilk depends on the spacing alone: 1e15 + 1:4 as 1:4
print(unlist(shapiro.test(1:4)[1:2]), digits = 15)    # W 0.992912006800619, p 0.9718770576209
