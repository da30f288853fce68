#!/usr/bin/env python3
"""Reference values for the matrix statistics of series on a large level
with a small spread: covariance and correlation of every pair, exactly over
the rationals (every double taken exactly), square roots at 50 digits with
mpmath.

Run:  python3 make_matrix_level_reference.py > MatrixLevelReference.inc
"""
from fractions import Fraction as Q
import mpmath as mp

from exact_ols import arr, doubles

mp.mp.dps = 50

print("// Made by make_matrix_level_reference.py; do not edit.")

# A series at 6e13 whose spread (sd about 25) is far below its level, so
# that its rounded mean is off by more than rounding against the spread;
# a second series on an ordinary level that follows it loosely.
d = [17, -31, 44, 5, -12, 28, -40, 9, 36, -22, 3, -7, 51, -19, 14, -45, 26, -3, 33, -11]
wob = [2.5, -1.25, 0.75, -3.0, 1.5, 0.25, -2.0, 1.0, -0.5, 2.75, -1.5, 0.5, -2.25, 1.75, -0.75, 3.0, -1.0, 0.0,
       1.25, -2.5]
a = [6e13 + v for v in d]
b = [300000.0 + 2.0 * v + w for v, w in zip(d, wob)]
assert all(Q(x) == Q(6 * 10**13) + v for x, v in zip(a, d))
doubles("kSmallSpreadA", a)
doubles("kSmallSpreadB", b)
n = len(a)
series = [[Q(v) for v in a], [Q(v) for v in b]]
means = [sum(s) / n for s in series]
cov = [[sum((x - means[i]) * (y - means[j]) for x, y in zip(series[i], series[j])) / (n - 1) for j in range(2)]
       for i in range(2)]
corr = [[mp.mpf(cov[i][j].numerator) / cov[i][j].denominator /
         mp.sqrt(mp.mpf(cov[i][i].numerator) / cov[i][i].denominator *
                 mp.mpf(cov[j][j].numerator) / cov[j][j].denominator) for j in range(2)] for i in range(2)]
arr("kSmallSpreadCovariance", [cov[0][0], cov[0][1], cov[1][0], cov[1][1]])
arr("kSmallSpreadCorrelation", [corr[0][0], corr[0][1], corr[1][0], corr[1][1]])
