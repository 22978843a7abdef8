# The expected figures of the exports' tests, computed once with R:
#   Rscript tests/app/exports/reference.R
# prints, for each export, the sizes, the means and Student's t with its
# degrees of freedom as t.test(value ~ group, var.equal = TRUE) gives them,
# the first group of the file (R's first level) as X. R leaves the NA and
# empty values out, as the program does.
files <- list(
  list(file = "reaction-times.csv", group = "群", value = "反応時間"),
  list(file = "group-codes.csv", group = "group", value = "rt"),
  list(file = "with-na.csv", group = "群", value = "値"))
here <- dirname(sub("--file=", "", grep("--file=", commandArgs(FALSE), value = TRUE)))
for (f in files) {
  d <- read.csv(file.path(here, f$file), fileEncoding = "UTF-8", check.names = FALSE)
  g <- factor(d[[f$group]])
  v <- d[[f$value]]
  r <- t.test(v ~ g, var.equal = TRUE)
  x <- v[g == levels(g)[1] & !is.na(v)]
  y <- v[g == levels(g)[2] & !is.na(v)]
  cat(sprintf("%s: nx = %d, ny = %d, mean x = %.17g, mean y = %.17g, t = %.17g, df = %g\n",
              f$file, length(x), length(y), mean(x), mean(y), r$statistic, r$parameter))
}
