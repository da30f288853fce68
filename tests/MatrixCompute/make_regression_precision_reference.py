#!/usr/bin/env python3
"""Reference values for regressions whose outcome depends on what working
precision can resolve: a line on a large common level with real noise,
designs with two nearly equal regressors, and a small design used at
extreme scales.

Least squares is solved exactly over the rationals (every double the tests
use taken exactly); square roots, the condition of the centred unit-length
columns and the t distribution function at 50 digits with mpmath.

Run:  python3 make_regression_precision_reference.py > RegressionPrecisionReference.inc
"""
from fractions import Fraction as Q
import mpmath as mp

from exact_ols import M, arr, doubles, num, ols

mp.mp.dps = 50


def centred_condition(columns):
    """The 2-norm condition of Z'Z, Z the regressors (and the constant)
    centred and scaled to unit length: the square of the columns' own."""
    n = len(columns[0])
    z = []
    for c in columns:
        q = [Q(v) for v in c]
        m = sum(q) / n
        d = [M(v - m) for v in q]
        norm = mp.sqrt(sum(v * v for v in d))
        z.append([v / norm for v in d])
    k = len(z)
    ztz = mp.matrix(k, k)
    for i in range(k):
        for j in range(k):
            ztz[i, j] = sum(z[i][r] * z[j][r] for r in range(n))
    ev = mp.eigsy(ztz)[0]
    ev = sorted(ev[i] for i in range(k))
    return ev[-1] / ev[0]


def emit(tag, r):
    arr(f"k{tag}Beta", r["b"])
    arr(f"k{tag}StdErr", r["se"])
    arr(f"k{tag}T", r["t"])
    arr(f"k{tag}P", r["p"])
    print(f"const double k{tag}F = {num(r['F'])};")


print("// Made by make_regression_precision_reference.py; do not edit.")

# A line on a level of 1e13 with integer noise of sd about 5: the data's
# own spread, far above the rounding of the level (about 0.002).
noise = [3, -7, 5, 1, -4, 8, -2, -6, 6, 0, -5, 2, 7, -3, -8, 4, -1, 5, -6, 1]
x = [float(i) for i in range(1, 21)]
y = [1e13 + 0.5 * xi + e for xi, e in zip(x, noise)]
assert all(Q(v) == Q(10**13) + Q(1, 2) * Q(xi) + e for v, xi, e in zip(y, x, noise))
doubles("kLevelX", x)
doubles("kLevelY", y)
emit("Level", ols([x], y, True))

# Two regressors that differ by a small amount d_r * delta (x2 typed to 11
# significant digits when delta is 1e-10). y = 2 + 3 x1 + noise.
x1 = [1.5, 2.25, 3.75, 4.5, 5.25, 6.0, 7.5, 8.25]
d = [1, -2, 3, -1, 2, -3, 1, -1]
wob = [0.3, -0.2, 0.1, -0.4, 0.25, -0.15, 0.35, -0.05]
yc = [2.0 + 3.0 * a + w for a, w in zip(x1, wob)]
doubles("kNearX1", x1)
doubles("kNearY", yc)
for tag, delta, digits in (("Near10", 1e-10, 11), ("Near8", 1e-8, None), ("Near7", 1e-7, None), ("Near4", 1e-4, None),
                           ("Near2", 1e-2, None)):
    x2 = [a + dd * delta for a, dd in zip(x1, d)]
    if digits:
        x2 = [float(f"{v:.{digits}g}") for v in x2]
    doubles(f"k{tag}X2", x2)
    cond = centred_condition([x1, x2])
    print(f"// Condition of Z'Z: {mp.nstr(cond, 6)}")
    print(f"const double k{tag}Condition = {mp.nstr(cond, 20)};")
    emit(tag, ols([x1, x2], yc, True))

# A small design for the extreme scales: x = 1..9 (mean 5, so that centred
# values stay exact at any power of two), y a noisy line.
xs = [float(i) for i in range(1, 10)]
ys = [2.5, 3.0, 5.5, 5.0, 7.5, 8.5, 8.0, 10.5, 11.0]
doubles("kScaleX", xs)
doubles("kScaleY", ys)
emit("Scale", ols([xs], ys, True))

# Regressors with a large offset, where the plain normal equations pass
# their determinant test yet lose digits: calendar years against values of
# about 1e6, and x = 1000 +- 0.05 against a line with noise of 1e-6.
years = [float(v) for v in range(1990, 2020)]
jitter = [137, -212, 58, -301, 244, -17, 96, -158, 281, -73, 12, -246, 189, -94, 305,
          -131, 47, -268, 223, -39, 164, -287, 71, -115, 258, -6, 118, -199, 33, 276]
yy = [1e6 + 2500.0 * (v - 1990.0) + 3.0 * (v - 2005.0) ** 2 + j for v, j in zip(years, jitter)]
doubles("kOffsetYears", years)
doubles("kOffsetYearsY", yy)
emit("OffsetYears", ols([years], yy, True))
near = [1000.0 + k / 100.0 for k in (-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5)]
tiny = [3e-6, -1e-6, 2e-6, -4e-6, 1e-6, 0.0, -2e-6, 4e-6, -3e-6, 1e-6, -1e-6]
yn = [2.0 * v + e for v, e in zip(near, tiny)]
doubles("kOffsetNear", near)
doubles("kOffsetNearY", yn)
emit("OffsetNear", ols([near], yn, True))
