#!/usr/bin/env python3
"""Writes tail_reference.inc: far tails of the normal inverse, the t
distribution function and its inverse, and the inverse of the incomplete
beta ratio, computed with mpmath at 60 significant digits.

The quantiles are found by bisection on the logarithm of the argument, so
that arguments far below the smallest normal double are as exact as the
others. Run once by hand (python3 make_tail_reference.py) when the table of
arguments changes; the output is committed."""
import os
from mpmath import mp, mpf, betainc, log, exp, ncdf

mp.dps = 60


def d(v):
    return repr(float(v))


def tcdf(t, df):
    t = mpf(t); df = mpf(df)
    if t == 0:
        return mpf(1) / 2
    # The smaller of the two tails directly: I at df / (df + t^2) is the
    # two-tailed probability, I at t^2 / (df + t^2) its complement.
    tail = betainc(df / 2, mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2
    return 1 - tail if t > 0 else tail


def lower_tail(t, df):
    """P(T <= -|t|)."""
    t = mpf(t); df = mpf(df)
    return betainc(df / 2, mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2


def bisect(f, lo, hi, steps=400):
    """The root of an increasing f on [lo, hi]."""
    lo, hi = mpf(lo), mpf(hi)
    for _ in range(steps):
        mid = (lo + hi) / 2
        if f(mid) < 0:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def tinv(p, df):
    """t with P(T <= t) = p, p < 1/2, by bisection on ln |t|."""
    p = mpf(p)
    u = bisect(lambda s: log(p) - log(lower_tail(exp(s), df)), -50, 2000)
    return -exp(u)


def betainv(p, a, b):
    """x with I_x(a, b) = p, by bisection on ln x."""
    p, a, b = mpf(p), mpf(a), mpf(b)
    u = bisect(lambda s: log(betainc(a, b, 0, exp(s), regularized=True)) - log(p), -3000, 0)
    return exp(u)


def ninv(p):
    p = mpf(p)
    return bisect(lambda x: ncdf(x) - p, -40, 40)


out = []


def table(name, columns, rows):
    out.append('// %s: %s' % (name, ', '.join(columns)))
    out.append('static const double %s[][%d] = {' % (name, len(columns)))
    for r in rows:
        out.append('    {%s},' % ', '.join(d(v) for v in r))
    out.append('};')
    out.append('')


# The normal inverse between eps and about 1e-9, where 1 - |1 - 2p| cancels.
npv = [2.5e-16, 1e-15, 3e-14, 1e-12, 7e-11, 1e-9]
table('kNormalInverseTail', ['p', 'x'], [(p, ninv(p)) for p in npv])

# t distribution function for degrees of freedom that are not integers
# (below 20, where the finite series serve the integers), near 0 and in
# the tails, and t beyond the square root of the largest double.
tc = [(-1, 1.0000001), (0.5, 1.0000001), (-1, 1.5), (0.3, 1.5), (2, 1.5), (-0.7, 2.5), (0.3, 2.5), (1e-8, 2.5),
      (-1.1, 3.7), (1.9, 3.7), (0.2, 4.5), (-2.05, 4.5), (1.7, 7.5), (-0.4, 9.25), (2.9, 12.25), (-1.3, 19.5),
      (-1.5e154, 1), (-1e160, 1), (-1e300, 1), (1e300, 1), (-1e200, 1.5), (-1e153, 2), (-1e160, 3),
      (-1e155, 19.5), (1e250, 7)]
table('kTCdfExact', ['t', 'df', 'P(T <= t)'], [(t, df, tcdf(t, df)) for t, df in tc])

# The t inverse for 1 < df < 2 far in the lower tail.
ti = [(1e-300, 1.0000001), (1e-310, 2), (1e-200, 1.5), (1e-30, 1.5), (1e-100, 1.9), (1e-15, 1.25), (1e-308, 1.99)]
table('kTInverseTail', ['p', 'df', 't'], [(p, df, tinv(p, df)) for p, df in ti])

# The inverse of the incomplete beta ratio in its far lower tail and with
# one shape much larger than the other.
db = [(1e-30, 1000, 2), (1e-10, 1000, 2), (1e-50, 200, 0.5), (1e-20, 50, 3), (1e-100, 3, 0.5), (1e-200, 5, 2),
      (1e-300, 0.75, 0.5), (1e-40, 0.5, 0.5), (1e-12, 2, 300), (1e-200, 10, 10), (1e-300, 300, 2), (1e-305, 50, 50)]
table('kBetaInverseTail', ['p', 'a', 'b', 'x'], [(p, a, b, betainv(p, a, b)) for p, a, b in db])

# The incomplete beta ratio's small lower tail with the larger shape first
# (and x beyond 0.2, where the ratio is formed from its complement).
bi = [(0.876, 1000, 2), (0.8, 1000, 2), (0.95, 1000, 3.5), (0.2, 40, 45), (0.3, 60, 55), (0.7, 400, 20),
      (0.9, 50, 0.5), (0.25, 30, 1.5), (0.99, 5000, 1.5), (0.995, 30000, 0.5)]
table('kBetaSmallTail', ['x', 'a', 'b', 'I_x(a,b)'],
      [(x, a, b, betainc(mpf(a), mpf(b), 0, mpf(x), regularized=True)) for x, a, b in bi])

out.append('// ln I_0.3(300, 2), below the ratio\'s floor of about 1e-292.')
out.append('static const double kLnBetaBelowFloor = %s;' % d(log(betainc(mpf(300), mpf(2), 0, mpf(0.3), regularized=True))))
out.append('')

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, 'tail_reference.inc'), 'w') as f:
    f.write('// Reference values computed with mpmath at 60 digits by make_tail_reference.py.\n')
    f.write('// Generated file: rerun the script instead of editing.\n\n')
    f.write('\n'.join(out))
