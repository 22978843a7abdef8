#!/usr/bin/python3
"""What a user would do instead: numpy loadtxt of the two columns and SciPy's
pooled-variance t-test. Needs python3-numpy and python3-scipy (apt-get).
Run it with OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE unset.

    bench/numpy-ttest.py COLUMNS
"""
import sys

import numpy
from scipy import stats

columns = numpy.loadtxt(sys.argv[1])
result = stats.ttest_ind(columns[:, 0], columns[:, 1])
print("t = %.3f    df = %d" % (result.statistic, 2 * len(columns) - 2))
