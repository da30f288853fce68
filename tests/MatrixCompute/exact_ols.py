"""Exact linear algebra over the rationals for the regression reference
generators: the inverse of a square matrix by Gauss-Jordan elimination;
and the conversion of a rational to mpmath and the t distribution function
that the generators share."""
from fractions import Fraction as Q

import mpmath as mp


def inverse(a):
    """Exact inverse of the square matrix a (a list of rows)."""
    n = len(a)
    m = [[Q(v) for v in row] + [Q(int(i == j)) for j in range(n)] for i, row in enumerate(a)]
    for c in range(n):
        piv = next(r for r in range(c, n) if m[r][c] != 0)
        m[c], m[piv] = m[piv], m[c]
        pv = m[c][c]
        m[c] = [v / pv for v in m[c]]
        for r in range(n):
            if r != c and m[r][c] != 0:
                f = m[r][c]
                m[r] = [vr - f * vc for vr, vc in zip(m[r], m[c])]
    return [row[n:] for row in m]


def M(v):
    """A rational (or anything mpmath takes) as an mpmath number."""
    if isinstance(v, Q):
        return mp.mpf(v.numerator) / v.denominator
    return mp.mpf(v)


def t_cdf(t, df):
    """The t distribution function through the regularised incomplete beta."""
    t = mp.mpf(t)
    x = df / (df + t * t)
    tail = mp.betainc(df / 2, mp.mpf(1) / 2, 0, x, regularized=True) / 2
    return 1 - tail if t >= 0 else tail
