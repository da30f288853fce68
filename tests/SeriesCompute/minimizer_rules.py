"""The rules of the one-dimensional minimisers, written out step by step
for the reference generators (bracketing by halving with at most 11 moves,
golden-section search with the ratios 0.61803399 / 0.38196601 and at most
11 narrowing steps, the end test 1e-10, three equal thirds of the interval
with the strictly lowest result kept), and the searches to a tolerance in
the parameter's own unit (from a bracket, and from a known point)."""

R = 0.61803399
C = 0.38196601
THIRD = 0.3333333333333333
HALF = 0.5
END = 1e-10
CAP = 11


class Recorder:
    def __init__(self, f):
        self.f = f
        self.points = []

    def __call__(self, x):
        self.points.append(x)
        return self.f(x)


def bracket(f, a, b):
    p, fp, _, _ = bracket_with_ends(f, a, b)
    return p, fp


def golden(f, ax, bx, cx, tol):
    x0, x3 = ax, cx
    if abs(bx - ax) < abs(cx - bx):
        x1 = bx
        x2 = bx + C * (cx - bx)
    else:
        x2 = bx
        x1 = bx - C * (bx - ax)
    f1 = f(x1)
    f2 = f(x2)
    for _ in range(CAP):
        if not (abs(x3 - x0) > tol * (abs(x1) + abs(x2))):
            break
        if f2 < f1:
            x0, x1, x2 = x1, x2, R * x2 + C * x3
            f1 = f2
            f2 = f(x2)
        else:
            x3, x2, x1 = x2, x1, R * x1 + C * x0
            f2 = f1
            f1 = f(x1)
    if f1 < f2:
        return x1, f1
    return x2, f2


def from_bracket(f, low, high, tol):
    p, fp = bracket(f, low, high)
    if abs(p - low) < END:
        return p, fp
    if abs(p - high) < END:
        return high, fp
    return golden(f, low, p, high, tol)


def over_interval(f, low, high, tol):
    s = (high - low) * THIRD
    lo = low
    best = None
    for k in range(3):
        hi = lo + s
        cand = from_bracket(f, lo, hi, tol)
        lo = hi
        if k == 0 or cand[1] < best[1]:
            best = cand
    return best


# The searches to a tolerance in the parameter's own unit: the bracket is
# narrowed until it is no wider than twice the tolerance, by the vertex of
# the parabola through the bracket and its best point (kept a tolerance
# away from that point), or by a golden-section step into the larger part
# when the vertex is not inside or two steps did not halve the bracket;
# at most 200 evaluations.
BUDGET = 200


def bracket_with_ends(f, a, b):
    m = a + abs(b - a) * HALF
    fa = f(a)
    fb = f(b)
    fm = f(m)
    for _ in range(CAP):
        if fa >= fm and fm <= fb:
            return m, fm, fa, fb
        if fa <= fb:
            m = m - abs(m - a) * HALF
        else:
            m = m + abs(b - m) * HALF
        fm = f(m)
    if fa < fb:
        return a, fa, fa, fb
    return b, fb, fa, fb


def narrow(f, lo, flo, b, fb, hi, fhi, tol, budget):
    before = float("inf")
    two_before = float("inf")
    while budget > 0:
        width = hi - lo
        if not (width > 2.0 * tol):
            break
        u = b
        golden_step = width > HALF * two_before
        if not golden_step:
            r = (b - lo) * (fb - fhi)
            q = (b - hi) * (fb - flo)
            den = 2.0 * (r - q)
            # A zero denominator gives an infinite or NaN vertex: not inside.
            if den == 0.0:
                golden_step = True
            else:
                u = b - ((b - lo) * r - (b - hi) * q) / den
                if not (lo < u < hi):
                    golden_step = True
        if golden_step:
            u = b - C * (b - lo) if b - lo > hi - b else b + C * (hi - b)
        elif abs(u - b) < tol:
            u = b + tol if hi - b > b - lo else b - tol
        if not (lo < u < hi) or u == b:
            break
        fu = f(u)
        budget -= 1
        two_before = before
        before = width
        if fu < fb:
            if u < b:
                hi, fhi = b, fb
            else:
                lo, flo = b, fb
            b, fb = u, fu
        elif u < b:
            lo, flo = u, fu
        else:
            hi, fhi = u, fu
    return b, fb


def from_bracket_to_width(f, low, high, tol):
    p, fp, flow, fhigh = bracket_with_ends(f, low, high)
    if p == low or p == high or not (low < p < high):
        return p, fp
    return narrow(f, low, flow, p, fp, high, fhigh, tol, BUDGET)


GROWTH = 1.618034


def better_of_whole_interval(f, low, high, tol, best, f_best):
    found, value = from_bracket_to_width(f, low, high, tol)
    return (found, value) if value < f_best else (best, f_best)


def near(f, x0, f0, step, low, high, tol):
    """The search from a point x0 in [low, high] whose value f0 is known:
    the bracket x0 -/+ step, moved downhill by growing steps, then narrowed
    as above; never above f0."""
    if not (low <= x0 <= high):
        return from_bracket_to_width(f, low, high, tol)
    if not (step >= tol):
        step = tol
    budget = BUDGET
    a = max(low, x0 - step)
    c = min(high, x0 + step)
    fa = fc = f0
    if a < x0:
        fa = f(a)
        budget -= 1
    if c > x0:
        fc = f(c)
        budget -= 1
    if not (fa < f0) and not (fc < f0):
        if a < x0 < c:
            return narrow(f, a, fa, x0, f0, c, fc, tol, budget)
        if not (a < c):
            return x0, f0
        return better_of_whole_interval(f, a, c, tol, x0, f0)
    p0, fp0 = x0, f0
    p1, fp1 = (c, fc) if fc <= fa else (a, fa)
    while budget > 0:
        p2 = min(high, max(low, p1 + GROWTH * (p1 - p0)))
        if p2 == p1 or p2 in (float("inf"), float("-inf")) or p2 != p2:
            return better_of_whole_interval(f, low, high, tol, p1, fp1)
        fp2 = f(p2)
        budget -= 1
        if not (fp2 < fp1):
            if p0 < p2:
                return narrow(f, p0, fp0, p1, fp1, p2, fp2, tol, budget)
            return narrow(f, p2, fp2, p1, fp1, p0, fp0, tol, budget)
        p0, fp0, p1, fp1 = p1, fp1, p2, fp2
    return p1, fp1
