#!/usr/bin/env python3
"""Reference values for regressions whose dependent values carry a large
common level: the same data with a constant c added to y (and the constant
term in the model) have the same slopes, standard errors, t, p, F and sum
of squared residuals for every c; only the intercept moves by c. The data
are multiples of 1/2, so that y + c is exact in a double for every level c
up to 1e15 the tests use, and the second regressor's mean is no short
binary fraction, so that the columns' products with y are not exact.

Least squares is solved exactly over the rationals; square roots and the t
distribution function at 50 digits with mpmath.

Run:  python3 make_regression_shift_reference.py > RegressionShiftReference.inc
"""
from fractions import Fraction as Q
import mpmath as mp

from exact_ols import arr, doubles, num, ols

mp.mp.dps = 50

print("// Made by make_regression_shift_reference.py; do not edit.")

n = 30
noise = [3, -1, 4, 1, -5, 9, -2, 6, 5, -3, 5, 8, -9, 7, 9, -3, 2, -3, 8, 4, -6, 2, 6, -4, 3, 3, -8, 3, 2, 7]
x1 = [float(r + 1) for r in range(n)]
x2 = [float((r * 7) % 11) for r in range(n)]
base = [0.5 * r + e for r, e in zip(range(n), noise)]
levels = [0.0, 1e6, 1e9, 1e12, 1e14, 1e15]
for c in levels:
    assert all(Q(c + v) == Q(c) + Q(v) for v in base), c
doubles("kShiftX1", x1)
doubles("kShiftX2", x2)
doubles("kShiftBase", base)
doubles("kShiftLevels", levels)

r = ols([x1, x2], base, True)
print("// Slopes, their standard errors, t and p; F and the sum of squared")
print("// residuals: the same for every level.")
arr("kShiftBeta", r["b"])
arr("kShiftStdErr", r["se"])
arr("kShiftT", r["t"])
arr("kShiftP", r["p"])
print(f"const double kShiftF = {num(r['F'])};")
print(f"const double kShiftSSE = {num(r['sse'])};")
# The intercept at level c is the intercept at 0 plus c, exactly.
for c in levels:
    rc = ols([x1, x2], [c + v for v in base], True)
    assert rc["b"][1:] == r["b"][1:] and rc["sse"] == r["sse"] and rc["F"] == r["F"]
    assert rc["b"][0] == r["b"][0] + Q(c)

# The line of the curves' and Box-Cox's regression: y on x1 alone.
line = ols([x1], base, True)
arr("kShiftLineBeta", line["b"])
print(f"const double kShiftLineSSE = {num(line['sse'])};")

# Polynomial regression in x1: the partial F of the second degree,
# ((SSE1 - SSE2) / 1) / (SSE2 / (n - 2 - 1)), the same for every level.
quad = [v + 0.25 * (r - 14) ** 2 for r, v in zip(range(n), base)]
for c in levels:
    assert all(Q(c + v) == Q(c) + Q(v) for v in quad), c
doubles("kShiftQuadratic", quad)
sse1 = ols([x1], quad, True)["sse"]
sse2 = ols([x1, [v * v for v in x1]], quad, True)["sse"]
partial = (sse1 - sse2) / (sse2 / (n - 2 - 1))
print(f"const double kShiftPartialF2 = {num(partial)};")
