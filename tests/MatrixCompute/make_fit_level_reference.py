#!/usr/bin/env python3
"""Reference values for the fit criteria of a series whose values sit on a
common level far above their spread, and of the same series multiplied by
extreme powers of ten.

Values are level + d_i (d_i integers in -8..8), fitted values the values
minus errors of +-0.5, each then multiplied by a scale; every double is
formed as the test forms it ((level + d) * scale, ((level + d) - e) *
scale, IEEE double rounding) and taken exactly. R square, the tracking
signals and the sums are exact rationals; the logarithms of the
information criteria at 50 digits with mpmath.

Run:  python3 make_fit_level_reference.py > FitLevelReference.inc
"""
from fractions import Fraction as Q
import mpmath as mp

mp.mp.dps = 50

d = [3, -7, 5, 1, -4, 8, -2, -6, 6, 0, -5, 2, 7, -3, -8, 4, -1, 5, -6, 1]
e = [0.5, -0.5, 0.5, 0.5, -0.5, -0.5, 0.5, -0.5, -0.5, 0.5,
     0.5, -0.5, 0.5, -0.5, -0.5, 0.5, -0.5, -0.5, 0.5, -0.5]
w = Q(1, 8)


def M(v):
    return mp.mpf(v.numerator) / v.denominator


def criteria(level, scale):
    a = [Q((level + float(di)) * scale) for di in d]
    f = [Q(((level + float(di)) - ei) * scale) for di, ei in zip(d, e)]
    n = len(a)
    err = [x - y for x, y in zip(a, f)]
    sse = sum(v * v for v in err)
    mean = sum(a) / n
    ssd = sum((v - mean) ** 2 for v in a)
    r2 = 1 - sse / ssd
    ts2 = sum(err) / sum(abs(v) for v in err)
    E, A = err[0], abs(err[0])
    for v in err[1:]:
        E = (1 - w) * E + w * v
        A = (1 - w) * A + w * abs(v)
    ts1 = E / A
    fit = n * (mp.log(mp.mpf("6.283185307")) + 1 + mp.log(M(sse) / n))
    aic = fit + 2 * 1
    bic = fit + 1 * mp.log(n)
    return [M(r2), M(ts1), M(ts2), aic, bic]


print("// Made by make_fit_level_reference.py; do not edit.")
print("const double kLevelD[] = {" + ", ".join(repr(float(v)) for v in d) + "};")
print("const double kLevelE[] = {" + ", ".join(repr(v) for v in e) + "};")
print("// Each row: level, scale, R square, tracking signal (type 1, w 0.125;")
print("// type 2), AIC and BIC with one parameter.")
print("const FitLevelCase kFitLevelCases[] = {")
for level, scale in ((100.0, 1.0), (1e13, 1.0), (100.0, 1e160), (100.0, 1e200), (100.0, 1e300),
                     (100.0, 1e-200), (100.0, 1e-300)):
    values = criteria(level, scale)
    print(f"    {{{level!r}, {scale!r}, " + ", ".join(mp.nstr(v, 20) for v in values) + "},")
print("};")
