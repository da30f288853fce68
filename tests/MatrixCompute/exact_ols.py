"""Exact linear algebra over the rationals for the regression reference
generators: the inverse of a square matrix by Gauss-Jordan elimination;
the conversion of a rational to mpmath, the t distribution function and
the exact least-squares fit that the generators share."""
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


def ols(columns, y, const):
    """Exact OLS of y on the columns (lists of doubles), with or without the
    constant term: coefficients, standard errors, t, two-sided p, SSE and F
    (total sum of squares about the mean with the constant, about zero
    without)."""
    n = len(y)
    yq = [Q(v) for v in y]
    rows = [([Q(1)] if const else []) + [Q(c[r]) for c in columns] for r in range(n)]
    p = len(rows[0])
    xtx = [[sum(rows[r][i] * rows[r][j] for r in range(n)) for j in range(p)] for i in range(p)]
    xty = [sum(rows[r][i] * yq[r] for r in range(n)) for i in range(p)]
    V = inverse(xtx)
    b = [sum(V[i][j] * xty[j] for j in range(p)) for i in range(p)]
    fitted = [sum(rows[r][i] * b[i] for i in range(p)) for r in range(n)]
    sse = sum((yq[r] - fitted[r]) ** 2 for r in range(n))
    df = n - p
    s2 = sse / df
    se = [mp.sqrt(M(V[j][j] * s2)) for j in range(p)]
    t = [M(b[j]) / se[j] for j in range(p)]
    pv = [1 - (2 * t_cdf(abs(tj), df) - 1) for tj in t]
    ybar = sum(yq) / n
    sst = sum((v - ybar) ** 2 for v in yq) if const else sum(v * v for v in yq)
    k = len(columns) + 1
    F = ((sst - sse) / (k - 1)) / (sse / df)
    return dict(b=b, se=se, t=t, p=pv, sse=sse, F=F, fitted=fitted)


def num(v):
    """A rational or mpmath number as C text with 20 significant digits."""
    return mp.nstr(M(v), 20)


def arr(name, values):
    """A C array of the values to 20 significant digits."""
    print(f"const double {name}[] = {{" + ", ".join(num(v) for v in values) + "};")


def doubles(name, values):
    """A C array of doubles written exactly (their shortest repr)."""
    print(f"const double {name}[] = {{" + ", ".join(repr(float(v)) for v in values) + "};")
