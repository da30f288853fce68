#!/usr/bin/env python3
"""Writes ExtremeStatisticsReference.inc: the series statistics and error
measures of data near the ends of the double range, of constant ranges of
large values and of nearly constant ones.

Run once from this folder (python3 make_extreme_statistics_reference.py);
the output is committed.

Every figure is computed here from the exact values of the doubles the
engine holds (fractions.Fraction), with the definitions of the statistics
and their special returns; roots and the final rounding are taken with
mpmath at 60 digits. A figure beyond the largest double is written as
kUnrepresentable: the engine must refuse it with 3004, never store it.
"""
from fractions import Fraction as Fr
import math
import os

import mpmath

mpmath.mp.dps = 60
HERE = os.path.dirname(os.path.abspath(__file__))
LARGEST = Fr(2) ** 1023 * (2 - Fr(1, 2 ** 52))
# The rounding of sums at the data's largest magnitude: 16 units of 2^-52
# of it (a value no larger is zero against its data).
EXACT_FIT = Fr(16, 2 ** 52)
# An exact fit's errors: root mean square at most twice that of half a unit
# in the last place of each value plus half a unit in the last place of its
# fitted value.
EXACT_FIT_ROUNDINGS = 2


def half_ulp(x):
    """Half the spacing of the doubles at the double x (0 for 0)."""
    x = abs(Fr(x))
    if x == 0:
        return Fr(0)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fr(2) ** e > x:
        e -= 1
    return Fr(2) ** (max(e - 52, -1074) - 1)


def exact(xs):
    return [Fr(float(x)) for x in xs]


def behind(values):
    """Fitted values one period behind: observation i > 0 is fitted by the
    actual value of i - 1; observation 0 has no fitted value."""
    return [None] + list(values[:-1])


# (name, values, fitted values or None per observation)
DATASETS = []


def add(name, values, fits=None):
    v = exact(values)
    DATASETS.append((name, v, fits if fits is not None else behind(v)))


add("steps1e160", [1e160, 2e160, 3e160, 4e160])
add("alternating1e308", [1e308, -1e308, 1e308, -1e308, 1e308])
base = [1.0, 2.0, 3.0, 10.0, 4.0, 7.0]
add("spread1e154", [x * 1e154 for x in base])
add("spread1e-160", [x * 1e-160 for x in base])
add("spread1e-300", [x * 1e-300 for x in base])
add("near1e-300", [1.5e-300, 1e-300, 2.5e-300, 2e-300, 4e-300, 3e-300])
add("constant33333333.33", [33333333.33] * 5)
add("constant1e20", [1e20] * 7)
# Nearly constant: 1e9 plus small multiples of its unit in the last place.
ulp = math.ulp(1e9)
add("nearlyConstant1e9", [1e9 + k * ulp for k in [0, 1, 3, 2, 7, 4, 1, 9]])


def fitted(values, fits):
    return [f if f is not None else a for a, f in zip(values, fits)]


def sqrt(x):
    return mpmath.sqrt(mpmath.mpf(x.numerator) / x.denominator)


def num(x):
    return mpmath.mpf(x.numerator) / x.denominator if isinstance(x, Fr) else mpmath.mpf(x)


def statistics(values, fits):
    n = len(values)
    f = fitted(values, fits)
    e = [a - b for a, b in zip(values, f)]
    m = sum(values, Fr(0)) / n
    d = [a - m for a in values]
    s2 = sum((x * x for x in d), Fr(0))
    out = {}
    out["mean"] = m
    out["sumSquaredDeviation"] = s2
    out["variance"] = s2 / (n - 1)
    out["standardDeviation"] = sqrt(s2 / (n - 1))
    out["meanSquaredDeviation"] = s2 / n
    out["rootMeanSquare"] = sqrt(s2 / n)
    out["meanAbsDeviation"] = sum((abs(x) for x in d), Fr(0)) / n
    largest = max(abs(a) for a in values)
    if s2 == 0:
        out["skewness"] = Fr(0)
        out["kurtosis"] = Fr(0)
    else:
        var = s2 / (n - 1)
        out["skewness"] = num(sum((x ** 3 for x in d), Fr(0)) / (n - 1)) / sqrt(var) ** 3
        out["kurtosis"] = sum((x ** 4 for x in d), Fr(0)) / (n - 1) / (var * var)
    # Zero at the values' precision: within 2^-40 of the largest magnitude.
    if abs(m) <= largest / 2 ** 40:
        out["coefficientOfVariation"] = Fr(0)
    else:
        out["coefficientOfVariation"] = 100 * sqrt(s2 / (n - 1)) / num(m)
    out["range"] = max(values) - min(values)
    sse = sum((x * x for x in e), Fr(0))
    out["sumSquaredError"] = sse
    out["meanSquareError"] = sse / n
    out["rootMeanSquareError"] = sqrt(sse / n)
    out["standardDeviationError"] = sqrt(sse / (n - 1))
    out["meanError"] = sum(e, Fr(0)) / n
    out["meanAbsoluteError"] = sum((abs(x) for x in e), Fr(0)) / n
    # A value is zero against its data when it is no larger than the
    # rounding an exact fit may leave at their largest magnitude: 16 eps
    # times that magnitude (eps = 2^-52). MAPE skips such actual values.
    def negligible(x, level):
        return abs(x) <= EXACT_FIT * level
    terms = [abs((a - b) / a) for a, b in zip(values, f) if not negligible(a, largest)]
    out["meanAbsolutePercentageError"] = sum(terms, Fr(0)) / len(terms) if terms else Fr(0)
    # Theil over the pairs (i, i + 1), i = 0 .. n - 2; bases zero against
    # the values are skipped; no relative change at all (D = 0) gives 0.
    # Every observation from 1 on has a fitted value here.
    D = sum((((values[i + 1] - values[i]) / values[i]) ** 2 for i in range(n - 1)
             if not negligible(values[i], largest)), Fr(0))
    if D == 0:
        out["theil"] = Fr(0)
    else:
        N = sum((((f[i + 1] - values[i + 1]) / values[i]) ** 2 for i in range(n - 1)
                 if not negligible(values[i], largest)), Fr(0))
        out["theil"] = sqrt(N / D)
    # Durbin-Watson at offset 1: 0 for an exact fit, errors whose root mean
    # square is no larger than the rounding of the values and fitted values
    # at their own magnitudes.
    allowance = sum(((half_ulp(a) + half_ulp(b)) ** 2 for a, b in zip(values, f)), Fr(0))
    if sse <= EXACT_FIT_ROUNDINGS ** 2 * allowance:
        out["durbinWatson"] = Fr(0)
    else:
        P = sum(((e[i] - e[i - 1]) ** 2 for i in range(1, n)), Fr(0))
        out["durbinWatson"] = P / sse
    return out


def cxx(x):
    v = num(x)
    if abs(v) > num(LARGEST) * (1 + mpmath.mpf(2) ** -54):
        return "kUnrepresentable"
    return repr(float(v))


def fmt_list(xs):
    return "{" + ", ".join(repr(float(x)) for x in xs) + "}"


lines = ["// Generated by make_extreme_statistics_reference.py; do not edit.",
         "// kUnrepresentable: the figure is beyond the largest double."]
for name, values, fits in DATASETS:
    ident = "k_" + name.replace(".", "_").replace("-", "m")
    lines.append("static const std::vector<double> %s_values = %s;" % (ident, fmt_list(values)))
    lines.append("static const std::vector<double> %s_fits = %s;" % (
        ident, fmt_list([x if x is not None else 0.0 for x in fits])))
    lines.append("static const std::vector<bool> %s_hasFit = {%s};" % (
        ident, ", ".join("true" if x is not None else "false" for x in fits)))
lines.append("struct ExtremeDataset { const char* name; const std::vector<double>* values; "
             "const std::vector<double>* fits; const std::vector<bool>* hasFit; };")
lines.append("static const ExtremeDataset kExtremeDatasets[] = {")
for name, values, fits in DATASETS:
    ident = "k_" + name.replace(".", "_").replace("-", "m")
    lines.append('    {"%s", &%s_values, &%s_fits, &%s_hasFit},' % (name, ident, ident, ident))
lines.append("};")
lines.append("struct ExtremeCase { const char* dataset; const char* statistic; double expected; };")
lines.append("static const ExtremeCase kExtremeCases[] = {")
for name, values, fits in DATASETS:
    for stat, value in statistics(values, fits).items():
        lines.append('    {"%s", "%s", %s},' % (name, stat, cxx(value)))
lines.append("};")
with open(os.path.join(HERE, "ExtremeStatisticsReference.inc"), "w") as out:
    out.write("\n".join(lines) + "\n")
