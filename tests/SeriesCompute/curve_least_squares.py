"""The least squares of a new-product curve's searched ceiling, computed
independently of the engine's search: the criterion (the sum of squared
errors over the range of the curve fitted with a given ceiling) written out
from its definition, a dense scan of the ceiling's interval and a
golden-section refinement of the scan's best points.

The criterion for ceiling C, floor d (0 for data not below 0, else the
lowest value less 0.99 of the spread): the values strictly between d and C
are linearised (Gompertz -ln(-ln((v - d) / a)), logistic and probit
-ln(a / (v - d) - 1), a = C - d), regressed on their regressor (the
position k from 0, ln(k + 1) for the probit curve) by least squares with an
intercept; b = -intercept, c = slope; the curve d + a exp(-exp(b - c x))
(Gompertz) or d + a / (1 + exp(b - c x)) is evaluated at every position of
the range, and the squared errors against every value are summed. Fewer
than three usable values: no fit (None).

`ctx` is math (doubles, for the wide checks) or an mpmath context (the
fixtures' references)."""
import math


def floor_of(values):
    low, high = min(values), max(values)
    spread = high - low
    if not spread > 0:
        spread = 1.0
    return (0.0 if low >= 0 else low - 0.99 * spread), spread


def criterion(values, curve, ceiling, ctx=math, x=None):
    d, _ = floor_of(values)
    d = ctx.mpf(d) if ctx is not math else d
    C = ctx.mpf(ceiling) if ctx is not math else ceiling
    a = C - d
    xs, ys = [], []
    regressor = []
    for k in range(len(values)):
        # x: the values of an independent series in place of the positions.
        t = k if x is None else x[k]
        regressor.append(ctx.log(t if x is not None else k + 1) if curve == 3 else t)
    for k, v in enumerate(values):
        v = ctx.mpf(v) if ctx is not math else v
        if not (d < v < C):
            continue
        try:
            if curve == 1:
                y = -ctx.log(-ctx.log((v - d) / a))
            else:
                y = -ctx.log(a / (v - d) - 1)
        except (ValueError, ZeroDivisionError, OverflowError):
            continue
        if ctx is math and not math.isfinite(y):
            continue
        xs.append(regressor[k])
        ys.append(y)
    n = len(xs)
    if n < 3:
        return None
    mx = sum(xs) / n
    my = sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    if sxx == 0:
        return None
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx
    b = -(my - slope * mx)
    total = []
    for k, v in enumerate(values):
        t = b - slope * regressor[k]
        try:
            if curve == 1:
                f = d + a * ctx.exp(-ctx.exp(t))
            else:
                f = d + a / (1 + ctx.exp(t))
        except OverflowError:
            f = d  # exp(t) beyond the doubles: the curve is at its floor
        total.append((f - v) ** 2)
    return math.fsum(total) if ctx is math else ctx.fsum(total)


def interval(values):
    high = max(values)
    _, spread = floor_of(values)
    return high - 0.1 * spread, high + 10.0 * spread, spread


def scan_points(values, lo, hi, spread, uniform=4000, depth=1e-9, ratio=1.02):
    """A uniform grid of the interval, and geometric grids of the distance
    above every value inside it (and above lo) from depth x spread to the
    next value."""
    pts = set(lo + (hi - lo) * i / uniform for i in range(uniform + 1))
    cuts = sorted(set([lo] + [v for v in values if lo < v < hi] + [hi]))
    for p, q in zip(cuts, cuts[1:]):
        g = depth * spread
        while g < q - p:
            pts.add(p + g)
            g *= ratio
        pts.add(q)
    return sorted(pts)


def least_squares(values, curve, ctx=math, refine=5, x=None, **scan):
    """(ceiling, criterion) at the least squares over the interval: the
    scan's lowest local minima refined by golden-section search between
    their neighbours."""
    lo, hi, spread = interval(values)
    pts = scan_points(values, lo, hi, spread, **scan)
    f = [criterion(values, curve, c, x=x) for c in pts]
    f = [math.inf if v is None else v for v in f]
    cand = [i for i in range(len(pts)) if (i == 0 or f[i] <= f[i - 1]) and (i == len(pts) - 1 or f[i] <= f[i + 1])]
    cand.sort(key=lambda i: f[i])
    best = (pts[0], f[0])
    for i in range(len(pts)):
        if f[i] < best[1]:
            best = (pts[i], f[i])
    # The refinement in ctx: in doubles the criterion next to a value
    # loses digits (the distance C - p carries the rounding of C).
    f_ref = (lambda c: _value(values, curve, c, x)) if ctx is math else (
        lambda c: _value(values, curve, c, x, ctx))
    best = (best[0], f_ref(best[0]))
    for i in cand[:refine]:
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, len(pts) - 1)]
        c, v = golden(f_ref, a, b)
        if v < best[1]:
            best = (c, v)
    return best


def _value(values, curve, c, x=None, ctx=math):
    v = criterion(values, curve, c, ctx, x)
    return math.inf if v is None else v


def golden(f, a, b, rel=1e-9):
    """Golden-section search of [a, b] down to rel of its width (or to the
    doubles' resolution)."""
    r = (math.sqrt(5) - 1) / 2
    width = rel * (b - a)
    ends = [(a, f(a)), (b, f(b))]
    x1, x2 = b - r * (b - a), a + r * (b - a)
    f1, f2 = f(x1), f(x2)
    while b - a > max(width, 4 * math.ulp(b)) and a < x1 < x2 < b:
        if f1 <= f2:
            b, x2, f2 = x2, x1, f1
            x1 = b - r * (b - a)
            f1 = f(x1)
        else:
            a, x1, f1 = x1, x2, f2
            x2 = a + r * (b - a)
            f2 = f(x2)
    cands = [(x1, f1), (x2, f2)] + ends
    return min(cands, key=lambda t: t[1])
