#!/usr/bin/env python3
"""Reference values for the Box-Jenkins, Ljung-Box, t-test and fit-criteria
tests. Writes BoxJenkinsReference.inc next to this script; run once from
this folder (python3 make_boxjenkins_reference.py) and commit the output.

Written independently of the engine:
- The airline model (0,1,1)(0,1,1)12 on the logarithms and an ARMA(1,1)
  with a constant: the one-step recursion with backcasts is written out
  here from its definition, and its least-squares optimum (the point that
  the fit's search must reach) is found by Gauss-Newton iterations at 40
  digits, the Jacobian by central differences of the whole recursion; the
  conditional sum of squares there is the 40-digit sum.
- Autocorrelations are the textbook sums at 40 digits; partial
  autocorrelations come from the Durbin-Levinson recursion (not from
  inverting the autocorrelation matrix); the Ljung-Box Q is its textbook
  formula over the residuals (the value less its forecast; the whole value
  where an observation has no forecast); t values use (X'X)^-1 solved by
  Gauss-Jordan elimination at 40 digits, every column being the derivative
  of the predictions with respect to one coefficient, by central
  differences of the whole recursion at 40 digits; Box-Cox lines are least-squares fits in exact rationals of the
  40-digit transformed values.
"""
import csv
import math
import os
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 40
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.join(HERE, "..", "..")


def airline():
    with open(os.path.join(REPO, "examples", "data", "airline-passengers.csv")) as f:
        return [float(r["passengers"]) for r in csv.DictReader(f)]


def fmt(x):
    return repr(float(x))


def vec(name, values):
    return "static const std::vector<double> %s = {%s};" % (name, ", ".join(fmt(v) for v in values))


# ---- seasonal ARMA one-step recursion ---------------------------------------

class Model:
    def __init__(self, p, q, P, Q, S, const=False, mu=0.0):
        self.phi = [0.0] * p
        self.theta = [0.0] * q
        self.Phi = [0.0] * P
        self.Theta = [0.0] * Q
        self.S = S
        self.const = const
        self.mu = mu

    def predict(self, y, yhat, t, initial, zero):
        """One-step prediction of time t; lags before 0 come from initial
        (initial[k] = y(-k)) or are left out; residual lags before 0 are
        left out. Terms are added in a fixed order."""
        S = self.S
        def yv(k):
            if k >= 0:
                return y[k]
            if initial is not None:
                return initial[-k]
            return None
        s = zero
        if self.const:
            c = zero + 1
            for i, f in enumerate(self.phi, 1):
                if initial is not None or t - i >= 0:
                    c -= f
            for J, F in enumerate(self.Phi, 1):
                if initial is not None or t - S * J >= 0:
                    c -= F
            for i, f in enumerate(self.phi, 1):
                for J, F in enumerate(self.Phi, 1):
                    if initial is not None or t - S * J - i >= 0:
                        c += f * F
            s += self.mu * c
        for J, F in enumerate(self.Phi, 1):
            v = yv(t - S * J)
            if v is not None:
                s += F * v
        for i, f in enumerate(self.phi, 1):
            v = yv(t - i)
            if v is not None:
                s += f * v
        for i, f in enumerate(self.phi, 1):
            for J, F in enumerate(self.Phi, 1):
                v = yv(t - S * J - i)
                if v is not None:
                    s -= F * f * v
        for J, T in enumerate(self.Theta, 1):
            k = t - S * J
            if k >= 0:
                s -= T * (y[k] - yhat[k])
        for j, th in enumerate(self.theta, 1):
            k = t - j
            if k >= 0:
                s -= th * (y[k] - yhat[k])
        for j, th in enumerate(self.theta, 1):
            for J, T in enumerate(self.Theta, 1):
                k = t - S * J - j
                if k >= 0:
                    s += T * th * (y[k] - yhat[k])
        return s

    def backcasts(self, y, zero):
        n = len(y)
        m = len(self.phi) + self.S * len(self.Phi)
        r = list(reversed(y)) + [zero] * m
        rh = [zero] * (n + m)
        out = [zero] * (m + 1)
        for k in range(n + m):
            rh[k] = self.predict(r, rh, k, None, zero)
            if k >= n:
                r[k] = rh[k]
                out[k - n + 1] = rh[k]
        return out

    def residuals(self, y, zero):
        init = self.backcasts(y, zero)
        yh = [zero] * len(y)
        for t in range(len(y)):
            yh[t] = self.predict(y, yh, t, init, zero)
        return [y[t] - yh[t] for t in range(len(y))]

    def css(self, y, zero=0.0):
        s = zero
        for a in self.residuals(y, zero):
            s += a * a
        return s


# ---- minimiser (bracketing by halving, golden section) ------------------------

R = 0.61803399
C = 0.38196601


def bracket(f, a, b):
    m = a + abs(b - a) * 0.5
    fa, fb, fm = f(a), f(b), f(m)
    for _ in range(11):
        if fa >= fm and fm <= fb:
            return m, fm
        if fa <= fb:
            m = m - abs(m - a) * 0.5
        else:
            m = m + abs(b - m) * 0.5
        fm = f(m)
    return (a, fa) if fa < fb else (b, fb)


def golden(f, ax, bx, cx, tol):
    x0, x3 = ax, cx
    if abs(bx - ax) < abs(cx - bx):
        x1, x2 = bx, bx + C * (cx - bx)
    else:
        x2, x1 = bx, bx - C * (bx - ax)
    f1, f2 = f(x1), f(x2)
    for _ in range(11):
        if not (abs(x3 - x0) > tol * (abs(x1) + abs(x2))):
            break
        if f2 < f1:
            x0, x1, x2 = x1, x2, R * x2 + C * x3
            f1, f2 = f2, f(x2)
        else:
            x3, x2, x1 = x2, x1, R * x1 + C * x0
            f2, f1 = f1, f(x1)
    return (x1, f1) if f1 < f2 else (x2, f2)


def from_bracket(f, low, high, tol):
    p, fp = bracket(f, low, high)
    if abs(p - low) < 1e-10:
        return p, fp
    if abs(p - high) < 1e-10:
        return high, fp
    return golden(f, low, p, high, tol)


def with_coefficients(template, c):
    """A copy of the model's orders with the coefficient vector c (the mean
    first when there is a constant, then phi, theta, Phi, Theta)."""
    p, q, P, Q = len(template.phi), len(template.theta), len(template.Phi), len(template.Theta)
    e = Model(p, q, P, Q, template.S, const=template.const)
    k = 0
    if template.const:
        e.mu = c[0]
        k = 1
    e.phi, k = list(c[k:k + p]), k + p
    e.theta, k = list(c[k:k + q]), k + q
    e.Phi, k = list(c[k:k + P]), k + P
    e.Theta = list(c[k:k + Q])
    return e


def derivative_columns(template, ym, c, h, sign):
    """Column j: sign times the central difference (step h) of every
    residual of the whole recursion with respect to coefficient j."""
    zero = mp.mpf(0)
    cols = []
    for j in range(len(c)):
        up = list(c)
        up[j] += h
        down = list(c)
        down[j] -= h
        au = with_coefficients(template, up).residuals(ym, zero)
        ad = with_coefficients(template, down).residuals(ym, zero)
        cols.append([sign * (au[t] - ad[t]) / (2 * h) for t in range(len(ym))])
    return cols


def least_squares(template, y, start):
    """The coefficients that minimise the sum of squared one-step errors,
    by Gauss-Newton at 40 digits from start; returns (coefficients, sum)."""
    zero = mp.mpf(0)
    ym = [mp.mpf(v) for v in y]
    c = [mp.mpf(v) for v in start]
    h = mp.mpf("1e-15")
    for _ in range(100):
        a = with_coefficients(template, c).residuals(ym, zero)
        cols = derivative_columns(template, ym, c, h, 1)
        K = len(c)
        jtj = mp.matrix(K, K)
        jta = mp.matrix(K, 1)
        for i in range(K):
            jta[i] = mp.fsum(cols[i][t] * a[t] for t in range(len(ym)))
            for j in range(K):
                jtj[i, j] = mp.fsum(cols[i][t] * cols[j][t] for t in range(len(ym)))
        step = mp.lu_solve(jtj, jta)
        c = [c[i] - step[i] for i in range(K)]
        if max(abs(step[i]) for i in range(K)) < mp.mpf("1e-30"):
            break
    sse = with_coefficients(template, c).css(ym, zero)
    return c, sse


def difference(v, lag):
    return [v[i + lag] - v[i] for i in range(len(v) - lag)]


# ---- textbook statistics at 40 digits ------------------------------------------

def acf(values, lags):
    x = [mp.mpf(v) for v in values]
    n = len(x)
    mean = mp.fsum(x) / n
    ssd = mp.fsum((v - mean) ** 2 for v in x)
    return [mp.fsum((x[t] - mean) * (x[t + k] - mean) for t in range(n - k)) / ssd for k in range(1, lags + 1)]


def pacf_durbin_levinson(r):
    out = []
    prev = []
    for k in range(1, len(r) + 1):
        if k == 1:
            phi_kk = r[0]
            cur = [phi_kk]
        else:
            num = r[k - 1] - mp.fsum(prev[j] * r[k - 2 - j] for j in range(k - 1))
            den = 1 - mp.fsum(prev[j] * r[j] for j in range(k - 1))
            phi_kk = num / den
            cur = [prev[j] - phi_kk * prev[k - 2 - j] for j in range(k - 1)] + [phi_kk]
        out.append(phi_kk)
        prev = cur
    return out


def ljung_box(errors, lags):
    n = len(errors)
    r = acf(errors, lags)
    return n * (n + 2) * mp.fsum(r[k - 1] ** 2 / (n - k) for k in range(1, lags + 1))


def inverse(a):
    n = len(a)
    m = [[mp.mpf(a[i][j]) for j in range(n)] + [mp.mpf(1 if i == j else 0) for j in range(n)] for i in range(n)]
    for c in range(n):
        piv = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[piv] = m[piv], m[c]
        d = m[c][c]
        m[c] = [v / d for v in m[c]]
        for r in range(n):
            if r != c and m[r][c] != 0:
                f = m[r][c]
                m[r] = [m[r][j] - f * m[c][j] for j in range(2 * n)]
    return [row[n:] for row in m]


def t_values(y, model, drop=()):
    """t value of every coefficient: sigma^2 (X'X)^-1 of the design whose
    column j holds the derivative of the one-step prediction yhat(t) with
    respect to coefficient j (the mean when there is a constant, then phi,
    theta, Phi, Theta), for t from max(p + S P, q + S Q); sigma from the
    residuals with m - (p + q + P + Q) degrees of freedom. The derivatives
    are central differences of the whole recursion (backcasts included) at
    40 digits with a step of 1e-12, whose error is far below a double's.
    Coefficients listed in drop (by position in that order) are left out of
    the design, and no t value is returned for them: a column that repeats
    another (to 40 digits) leaves the other coefficients' t values as they
    are in the design without it."""
    p, q, P, Q, S = len(model.phi), len(model.theta), len(model.Phi), len(model.Theta), model.S
    zero = mp.mpf(0)
    ym = [mp.mpf(v) for v in y]
    m = len(ym)
    coefs = ([mp.mpf(model.mu)] if model.const else []) + [mp.mpf(v) for v in model.phi + model.theta + model.Phi + model.Theta]

    a = with_coefficients(model, coefs).residuals(ym, zero)
    # The derivatives of the predictions, the residuals' with the sign turned.
    columns = derivative_columns(model, ym, coefs, mp.mpf("1e-12"), -1)
    t0 = max(0, p + S * P, q + S * Q)
    # With a unit root the mean drops out of every prediction: its column
    # is zero, or (with moving-average terms) only the start-up of the
    # backcasts, decayed below a double's unit roundoff 2^-53 on the
    # derivatives of order 1 of the other columns, so that it moves no
    # prediction at working precision. The mean is then not estimable, the
    # others are tested in the model without it and the mean's t is 0.
    dropped = model.const and max(abs(columns[0][t]) for t in range(t0, m)) < mp.mpf(2) ** -53
    kept = [j for j in range(1 if dropped else 0, len(coefs)) if j not in drop]
    rows = [[columns[j][t] for j in kept] for t in range(t0, m)]
    K = len(kept)
    xtx = [[mp.fsum(r[i] * r[j] for r in rows) for j in range(K)] for i in range(K)]
    b = inverse(xtx)
    sse = mp.fsum(v * v for v in a)
    sigma = mp.sqrt(sse / (m - (p + q + P + Q)))
    return ([mp.mpf(0)] if dropped else []) + [coefs[kept[i]] / (mp.sqrt(b[i][i]) * sigma) for i in range(K)]


def simulate(n, phi, theta, Phi, Theta, S, mu, seed):
    """A seasonal ARMA series from a fixed linear congruential generator
    (uniforms summed to near-normal shocks), rounded to 4 decimals."""
    state = seed
    def shock():
        nonlocal state
        s = 0.0
        for _ in range(12):
            state = (state * 6364136223846793005 + 1442695040888963407) % 2 ** 64
            s += (state >> 11) / 2.0 ** 53
        return s - 6.0
    burn = 100
    w = [0.0] * (n + burn)
    e = [0.0] * (n + burn)
    for t in range(n + burn):
        e[t] = shock()
        v = e[t]
        def W(k):
            return w[k] if k >= 0 else 0.0
        def E(k):
            return e[k] if k >= 0 else 0.0
        v += phi * W(t - 1) + Phi * W(t - S) - phi * Phi * W(t - S - 1) if S else phi * W(t - 1)
        v -= theta * E(t - 1)
        if S:
            v -= Theta * E(t - S) - theta * Theta * E(t - S - 1)
        w[t] = v
    return [round(mu + v, 4) for v in w[burn:]]


def box_cox(values, lam):
    x = [mp.mpf(v) for v in values]
    n = len(x)
    g = mp.exp(mp.fsum(mp.log(v) for v in x) / n)
    if lam != 0:
        z = [(v ** lam - 1) / (lam * g ** (lam - 1)) for v in x]
    else:
        z = [mp.log(v) * g for v in x]
    # least-squares line on t = 1..n in exact rationals of the 40-digit values
    zf = [Fraction(mp.nstr(v, 40)) for v in z]
    ts = [Fraction(t) for t in range(1, n + 1)]
    tm = sum(ts) / n
    zm = sum(zf) / n
    slope = sum((t - tm) * (v - zm) for t, v in zip(ts, zf)) / sum((t - tm) ** 2 for t in ts)
    icpt = zm - slope * tm
    return sum((v - icpt - slope * t) ** 2 for t, v in zip(ts, zf))


def main():
    lines = ["// Generated by make_boxjenkins_reference.py; do not edit.", ""]

    # Airline (0,1,1)(0,1,1)12 on the logarithms.
    raw = airline()
    logs = [math.log(v) for v in raw]
    w = difference(difference(logs, 1), 12)
    model = Model(0, 1, 0, 1, 12)
    (theta_mp, Theta_mp), css_exact = least_squares(model, w, [0.4, 0.6])
    theta, Theta = float(theta_mp), float(Theta_mp)
    model.theta, model.Theta = [theta], [Theta]
    sse = float(css_exact)
    # Forecasts: the fitted recursion continued with each forecast standing
    # in for its value, then (1 - B)(1 - B^12) undone over the logarithms.
    h = 12
    init = model.backcasts(w, 0.0)
    y = list(w) + [0.0] * h
    yh = [0.0] * len(y)
    for t in range(len(y)):
        yh[t] = model.predict(y, yh, t, init, 0.0)
        if t >= len(w):
            y[t] = yh[t]
    z = list(logs) + [0.0] * h
    for j in range(len(logs), len(z)):
        z[j] = yh[j - 13] + z[j - 1] + z[j - 12] - z[j - 13]
    forecasts = [math.exp(v) for v in z[len(logs):]]
    lines.append("static const double kAirlineTheta = %s;" % fmt(theta))
    lines.append("static const double kAirlineSeasonalTheta = %s;" % fmt(Theta))
    lines.append("static const double kAirlineCss = %s;  // the least sum, 40 digits" % fmt(css_exact))
    lines.append(vec("kAirlineForecasts", forecasts))

    # Autocorrelations and partial autocorrelations of the differenced logs.
    r = acf(w, 10)
    lines.append(vec("kDifferencedLogAcf", r))
    lines.append(vec("kDifferencedLogPacf", pacf_durbin_levinson(r)))

    # Ljung-Box of the residuals on the first 30 airline values. The
    # residual of an observation is its value minus its forecast, 0 when it
    # has none; a range with no forecast at all is tested on its values.
    actual = raw[:30]

    def errors_of(forecasts):
        return [0.0 if f is None else a - f for a, f in zip(actual, forecasts)]

    # Naive forecasts (the previous value); the first value has none. 5 lags.
    naive = [None] + [actual[i - 1] for i in range(1, 30)]
    lines.append("static const double kLjungBoxNaive5 = %s;" % fmt(ljung_box(errors_of(naive), 5)))
    # The same forecasts with every fourth one missing (values 0, 4, 8, ...
    # hold none), 3 lags.
    gaps = [None if i % 4 == 0 else f for i, f in enumerate(naive)]
    lines.append("static const double kLjungBoxGaps3 = %s;" % fmt(ljung_box(errors_of(gaps), 3)))
    # No forecasts at all: the residuals are the values. All 30 with 1 lag,
    # and observations 11..20 with 4 lags.
    lines.append("static const double kLjungBoxValues1 = %s;" % fmt(ljung_box(actual, 1)))
    lines.append("static const double kLjungBoxValuesWindow4 = %s;" % fmt(ljung_box(actual[11:21], 4)))
    # Forecasts from observation 12 on only (a method started late): the
    # 12 observations before it enter with error 0. 6 lags.
    late = [None] * 12 + [actual[i - 1] for i in range(12, 30)]
    lines.append("static const double kLjungBoxLate6 = %s;" % fmt(ljung_box(errors_of(late), 6)))

    # t values of the airline model (no constant): theta then Theta.
    tv = t_values(w, model)
    lines.append(vec("kAirlineTValues", tv))
    # An ARMA(1,1) with a constant on a short fixed series, no differencing.
    arma_y = [10.2, 11.5, 10.9, 12.3, 11.8, 12.9, 12.1, 13.4, 12.6, 13.9, 13.1, 12.4, 13.8, 14.6, 13.3,
              14.9, 14.2, 15.1, 14.4, 15.8]
    arma = Model(1, 1, 0, 0, 0, const=True, mu=13.0)
    arma.phi = [0.6]
    arma.theta = [0.3]
    lines.append(vec("kArmaSeries", arma_y))
    lines.append(vec("kArmaTValues", t_values(arma_y, arma)))  # constant, phi, theta
    # ARMA(1,1) without a constant, 120 values, at the coefficients that
    # simulated them: phi then theta.
    sim = simulate(120, 0.5, -0.3, 0.0, 0.0, 0, 0.0, 20261212)
    lines.append(vec("kArma120Series", sim))
    arma120 = Model(1, 1, 0, 0, 0)
    arma120.phi = [0.5]
    arma120.theta = [-0.3]
    lines.append(vec("kArma120TValues", t_values(sim, arma120)))
    # (1,0,1)(1,0,1)4 with a constant, 48 values: mean, phi, theta, Phi,
    # Theta, at fixed coefficients.
    seas = simulate(48, 0.5, 0.3, 0.4, -0.35, 4, 20.0, 4242)
    lines.append(vec("kSeasonalArmaSeries", seas))
    sm = Model(1, 1, 1, 1, 4, const=True, mu=20.1)
    sm.phi, sm.theta, sm.Phi, sm.Theta = [0.45], [0.25], [0.35], [-0.3]
    lines.append(vec("kSeasonalArmaTValues", t_values(seas, sm)))
    # AR(6) without a constant on a slow sine with a little noise: lag
    # columns so alike that the determinant of their cosine matrix is about
    # 4e-18, while its reciprocal condition is about 3.5e-6, far from
    # what working precision cannot resolve.
    noise = simulate(60, 0.0, 0.0, 0.0, 0.0, 0, 0.0, 777)
    smooth = [round(10 * math.sin(2 * math.pi * t / 40) + 0.05 * e, 4) for t, e in enumerate(noise)]
    lines.append(vec("kSmoothSeries", smooth))
    ar6 = Model(6, 0, 0, 0, 0)
    ar6.phi = [0.9, 0.3, -0.1, -0.2, 0.05, 0.02]
    lines.append(vec("kSmoothAr6TValues", t_values(smooth, ar6)))

    # Unit roots with a constant: phi = 1 on a random walk, and Phi = 1 on
    # the seasonal series; the mean's column is zero.
    steps = simulate(50, 0.0, 0.0, 0.0, 0.0, 0, 0.0, 9090)
    walk = [round(100.0 + sum(steps[:t + 1]), 4) for t in range(len(steps))]
    lines.append(vec("kRandomWalkSeries", walk))
    rw = Model(1, 0, 0, 0, 0, const=True, mu=100.0)
    rw.phi = [1.0]
    lines.append(vec("kRandomWalkUnitRootTValues", t_values(walk, rw)))  # constant, phi
    sr = Model(1, 0, 1, 0, 4, const=True, mu=20.1)
    sr.phi, sr.Phi = [0.45], [1.0]
    lines.append(vec("kSeasonalUnitRootTValues", t_values(seas, sr)))  # constant, phi, Phi
    rwma = Model(1, 1, 0, 0, 0, const=True, mu=100.0)
    rwma.phi, rwma.theta = [1.0], [0.4]
    lines.append(vec("kRandomWalkArmaUnitRootTValues", t_values(walk, rwma)))  # constant, phi, theta

    # ARMA(1,1) with a constant, level 50, standard deviation about 4, 120
    # values: its least-squares mean, phi and theta and the least sum. The
    # same data times 100 or 1024 have the mean times that factor and the
    # same phi and theta.
    lvl = simulate(120, 0.6, -0.3, 0.0, 0.0, 0, 50.0, 5050)
    lvl = [round(50.0 + 3.0 * (v - 50.0), 4) for v in lvl]
    lines.append(vec("kLevel50Series", lvl))
    (mu50, phi50, theta50), css50 = least_squares(Model(1, 1, 0, 0, 0, const=True), lvl, [50.0, 0.5, -0.2])
    lines.append(vec("kLevel50Fit", [mu50, phi50, theta50]))  # mean, phi, theta
    lines.append("static const double kLevel50Css = %s;" % fmt(css50))

    # AR(1) with a constant on a level of 1e12, integer noise of standard
    # deviation about 1: the constant's t is about 4e12, not 0.
    noise12 = simulate(60, 0.5, 0.0, 0.0, 0.0, 0, 0.0, 1212)
    level12 = [1e12 + round(v) for v in noise12]
    lines.append(vec("kLevel1e12Series", level12))
    m12 = Model(1, 0, 0, 0, 0, const=True, mu=1e12)
    m12.phi = [0.5]
    lines.append(vec("kLevel1e12TValues", t_values(level12, m12)))  # constant, phi

    # (1,0,1)(1,0,1)4 with a constant at phi = theta = 0 and Phi = 1: the
    # phi and theta columns are each other's negatives (to 40 digits), and
    # the mean's only the start-up of the backcasts (about 1e-7); the mean,
    # Phi and Theta are determined: their t values in the design without
    # theta (or equally without phi).
    cf = Model(1, 1, 1, 1, 4, const=True, mu=20.1)
    cf.phi, cf.theta, cf.Phi, cf.Theta = [0.0], [0.0], [1.0], [-0.3]
    tcf = t_values(seas, cf, drop=(2,))
    lines.append(vec("kCommonFactorTValues", [tcf[0], tcf[2], tcf[3]]))  # constant, Phi, Theta

    # Box-Cox sums of squares.
    bc = [3.0, 5.0, 4.0, 7.0, 9.0, 8.0, 11.0]
    lines.append(vec("kBoxCoxSeries", bc))
    lines.append(vec("kBoxCoxSse", [box_cox(bc, mp.mpf(l)) for l in ("1", "0.5", "0", "-1")]))

    with open(os.path.join(HERE, "BoxJenkinsReference.inc"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print("theta %.6f Theta %.6f css %.6f exact %s" % (theta, Theta, sse, mp.nstr(css_exact, 12)))
    print("forecasts", " ".join("%.3f" % v for v in forecasts))


main()
