#!/usr/bin/python3
"""How far each fit of bench_boxjenkins_fits lies above the least sum of
squares of its own objective, measured by an independent search: the
one-step recursion with its backcasts written here again from the model's
description, searched by scipy (bounded least squares for box regions,
SLSQP for the AR(2) triangle) from the engine's own point (its basin's
optimum) and from a few fixed starts (the best minimum found).

    /usr/bin/python3 check_basin_optimum.py FITS.txt [--jobs=2] [--list=10]

Prints per model: the fits, how many lie more than 1e-6 (relative) above
the optimum of their own basin, how many above the best of all starts,
and the worst of each.
"""
import sys
import math
import multiprocessing
import numpy as np
from scipy.optimize import least_squares, minimize

ORDERS = {  # p, q, P, Q, constant
    'arma11c': (1, 1, 0, 0, True),
    'ar2c': (2, 0, 0, 0, True),
    'arima111c': (1, 1, 0, 0, True),
    'sarima111_011': (1, 1, 0, 1, False),
    'airline': (0, 1, 0, 1, False),
}


def predict(y, yhat, t, init, S, p, q, P, Q, const, mu, ar, ma, sar, sma):
    def val(k):
        if k >= 0:
            return y[k]
        if init is not None:
            return init[-k]
        return None
    s = 0.0
    if const:
        c = 1.0
        for i in range(1, p + 1):
            if init is not None or t - i >= 0:
                c -= ar[i - 1]
        for J in range(1, P + 1):
            if init is not None or t - S * J >= 0:
                c -= sar[J - 1]
        for i in range(1, p + 1):
            for J in range(1, P + 1):
                if init is not None or t - S * J - i >= 0:
                    c += ar[i - 1] * sar[J - 1]
        s += mu * c
    for J in range(1, P + 1):
        v = val(t - S * J)
        if v is not None:
            s += sar[J - 1] * v
    for i in range(1, p + 1):
        v = val(t - i)
        if v is not None:
            s += ar[i - 1] * v
    for i in range(1, p + 1):
        for J in range(1, P + 1):
            v = val(t - S * J - i)
            if v is not None:
                s -= sar[J - 1] * ar[i - 1] * v
    for J in range(1, Q + 1):
        k = t - S * J
        if k >= 0:
            s -= sma[J - 1] * (y[k] - yhat[k])
    for j in range(1, q + 1):
        k = t - j
        if k >= 0:
            s -= ma[j - 1] * (y[k] - yhat[k])
    for j in range(1, q + 1):
        for J in range(1, Q + 1):
            k = t - S * J - j
            if k >= 0:
                s += sma[J - 1] * ma[j - 1] * (y[k] - yhat[k])
    return s


def residuals(theta, y, S, model):
    p, q, P, Q, const = model
    ar = theta[:p]
    ma = theta[p:p + q]
    sar = theta[p + q:p + q + P]
    sma = theta[p + q + P:p + q + P + Q]
    mu = theta[-1] if const else 0.0
    n = len(y)
    m = p + S * P
    r = list(reversed(y)) + [0.0] * m
    rh = [0.0] * (n + m)
    init = [0.0] * (m + 1)
    args = (S, p, q, P, Q, const, mu, ar, ma, sar, sma)
    for k in range(n + m):
        rh[k] = predict(r, rh, k, None, *args)
        if k >= n:
            r[k] = rh[k]
            init[k - n + 1] = rh[k]
    yh = [0.0] * n
    out = np.empty(n)
    for t in range(n):
        yh[t] = predict(y, yh, t, init if m > 0 else [0.0], *args)
        out[t] = y[t] - yh[t]
    return out


def sse(theta, y, S, model):
    r = residuals(list(theta), y, S, model)
    return float(np.dot(r, r))


def polish(x0, y, S, model, lo, hi):
    """The least sum of squares reached from x0 (and the point)."""
    p, q, P, Q, const = model
    x0 = np.minimum(np.maximum(np.array(x0, float), lo), hi)
    if model[:2] == (2, 0) and P == 0 and Q == 0:
        cons = [{'type': 'ineq', 'fun': lambda x: 1.0 - x[0] - x[1]},
                {'type': 'ineq', 'fun': lambda x: 1.0 + x[0] - x[1]}]
        f = lambda x: sse(x, y, S, model)
        scale = f(x0) or 1.0
        res = minimize(lambda x: f(x) / scale, x0, method='SLSQP', bounds=list(zip(lo, hi)), constraints=cons,
                       options={'ftol': 1e-15, 'maxiter': 500})
        x = res.x
        # inside the triangle for the objective
        return f(x), x
    span = hi - lo
    fun = lambda z: residuals(list(lo + z * span), y, S, model)
    z0 = np.clip((x0 - lo) / np.where(span > 0, span, 1.0), 0.0, 1.0)
    res = least_squares(fun, z0, bounds=(0.0, 1.0), method='trf', xtol=1e-15, ftol=1e-15, gtol=1e-15,
                        max_nfev=2000)
    x = lo + res.x * span
    return sse(x, y, S, model), x


def check(line):
    f = line.split()
    ident, fam = f[0], f[1]
    S = int(f[f.index('S') + 1])
    coef = [float(v) for v in f[f.index('coef') + 1:f.index('css')]]
    css = float(f[f.index('css') + 1])
    y = [float(v) for v in f[f.index('values') + 1:]]
    model = ORDERS[fam]
    p, q, P, Q, const = model
    k = p + q + P + Q
    lo = [-1.0] * k
    hi = [1.0] * k
    if p == 2:
        lo[0], hi[0] = -2.0, 2.0
    if const:
        lo.append(min(y))
        hi.append(max(y))
    lo, hi = np.array(lo), np.array(hi)
    if const and not hi[-1] > lo[-1]:
        return ident, fam, css, css, css
    own, _ = polish(coef, y, S, model, lo, hi)
    best = min(own, css)
    starts = [[0.0] * k, [0.5] * k, [-0.5] * k, [0.9] + [0.0] * (k - 1), [0.0] * (k - 1) + [-0.9]]
    for s0 in starts:
        x0 = list(s0) + ([float(np.mean(y))] if const else [])
        v, _ = polish(x0, y, S, model, lo, hi)
        if v < best:
            best = v
    return ident, fam, css, min(own, css), best


def main():
    path = sys.argv[1]
    jobs = 2
    limit = 10
    for a in sys.argv[2:]:
        if a.startswith('--jobs='):
            jobs = int(a[7:])
        if a.startswith('--list='):
            limit = int(a[7:])
    lines = [l for l in open(path) if ' values ' in l]
    with multiprocessing.Pool(jobs) as pool:
        results = pool.map(check, lines, chunksize=8)
    by = {}
    for ident, fam, css, own, best in results:
        by.setdefault(fam, []).append((ident, css, own, best))
    for fam, rows in by.items():
        aboveOwn = [(c / o - 1, i) for i, c, o, b in rows if o > 0 and c > o * (1 + 1e-6)]
        aboveBest = [(c / b - 1, i) for i, c, o, b in rows if b > 0 and c > b * (1 + 1e-6)]
        aboveOwn.sort(reverse=True)
        aboveBest.sort(reverse=True)
        print('%s fits %d above own basin >1e-6: %d %s; above best start >1e-6: %d %s' % (
            fam, len(rows), len(aboveOwn), ['%s %.3g' % (i, g) for g, i in aboveOwn[:limit]],
            len(aboveBest), ['%s %.3g' % (i, g) for g, i in aboveBest[:limit]]))


if __name__ == '__main__':
    main()
