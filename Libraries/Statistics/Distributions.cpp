// Normal, Student's t and chi-squared distribution functions, the normal
// and t inverses and the inverse of the incomplete beta ratio.
#include "Statistics/Distributions.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "Statistics/ErrorStack.h"
#include "Statistics/MachineConstants.h"
#include "Statistics/RoutineScope.h"
#include "Statistics/SpecialFunctions.h"

namespace {

const double kTwoOverPi = 0.63661977236758;  // the value of Hill's algorithm
const double kHalfPi7 = 1.570796;             // pi/2 to seven digits, as in Hill's inverse
// Below this, 1 - (1 - q) has lost more than twenty bits of q.
const double kExactTailProbability = 0x1p-20;
// A beta argument below this is a subnormal or near it: the ratio is then
// formed from the logarithm of the argument instead.
const double kTinyArgument = 1e-290;
// A beta quantile below this, found through the upper tail, is solved
// again on its own.
const double kSmallQuantile = 0.0625;
// Below this the incomplete beta ratio is near the floor where it gives 0.
const double kRatioFloor = 1e-280;
// Beyond these degrees of freedom the t distribution is the normal one to
// the last digit of a double wherever its probabilities are not 0 (they
// differ by a factor of order 1 + t^4 / df), and Hill's series in 1/df
// overflow.
const double kNormalDegrees = 1e100;

double normalCdfWork(double x) {
    const double result = 0.5 * stats_d_erfc(x * -0.7071067811865476);
    if (l_error_type_at(0) == STATS_ALERT) stats_e1mes(0, 0, nullptr);
    return result;
}

// Inverse error function by rational approximations in four ranges.
double erfinvTail(double w) {
    double c0, c1, c2, c3, d0, d1, d2, u;
    if (w < 2.5) {
        u = w;
        c0 = -0.1146666; c1 = -0.1314774; c2 = -0.2368201; c3 = 0.05073975;
        d0 = -44.27977; d1 = 21.98546; d2 = -7.586103;
    } else if (w < 4.0) {
        u = w;
        c0 = -0.05668422; c1 = 0.3937021; c2 = -0.3166501; c3 = 0.06208963;
        d0 = -6.266786; d1 = 4.666263; d2 = -2.962883;
    } else {
        u = 1.0 / w;
        c0 = 0.0001851159; c1 = -0.002028152; c2 = -0.1498384; c3 = 0.01078639;
        d0 = 0.09952975; d1 = 0.5211733; d2 = -0.06888301;
    }
    return w * (1.0 + c0 + u * (c1 + u * (c2 + u * c3)) / (d0 + u * (d1 + u * (d2 + u))));
}

double normalInverseWork(double p) {
    static const double eps = stats_dmach(4);
    if (p <= 0.0 || p >= 1.0) {
        l_set_real_arg(1, p);
        l_error_post(STATS_TERMINAL, 9041);
        return stats_dmach(6);
    }
    double erfinv;
    if (p <= eps || p >= 1.0 - 3.0 * eps) {
        const double q = 2.0 * l_dmin(p, 1.0 - p);
        const double w = std::sqrt(-std::log((q - q * q) + q));
        const double u = 1.0 / w;
        erfinv = w * (1.0 + 0.0001851159 + u * (-0.002028152 + u * (-0.1498384 + u * 0.01078639)) /
                                              (0.09952975 + u * (0.5211733 + u * (-0.06888301 + u))));
    } else {
        const double y = std::fabs(1.0 - 2.0 * p);
        // 1 - y is 2 min(p, 1 - p); for p < 1/2 the difference 1 - y keeps
        // only the digits of 1 - 2p that survived its rounding, so far in
        // the lower tail it is taken from p itself.
        const double q = 2.0 * l_dmin(p, 1.0 - p);
        const double oneLessY = q < kExactTailProbability ? q : 1.0 - y;
        if (y <= 0.85) {
            const double z = y * y;
            erfinv = y * (1.0 + -0.113773 +
                          -0.5751703 * z / (z + -3.293474 + -1.896513 / (z + -2.374996 + -0.05496261 / (z + -1.187515))));
        } else {
            erfinv = erfinvTail(std::sqrt(-std::log(oneLessY * (1.0 + y))));
        }
    }
    double x = 1.4142135623730951 * erfinv;
    if (p < 0.5) x = -x;
    return x;
}

// I_x(a, 1/2) for x below 1/2, given ln x (x itself may underflow):
// x^a (1 - x)^(1/2) / (a B(a, 1/2)) times the hypergeometric series
// F(a + 1/2, 1; a + 1; x) = sum c_k x^k, c_0 = 1, c_k+1 = c_k (a + 1/2 + k) /
// (a + 1 + k), whose terms fall at least as fast as x^k. Formed in
// logarithms, so that it holds where the ratio itself lies below the
// doubles' normal range.
double betaRatioFromLogarithm(double lnX, double a) {
    const double lnLead = a * lnX;
    // ln a and ln B(a, 1/2) are below 800 in size for any double a.
    if (lnLead < -2000.0) return 0.0;
    const double x = std::exp(lnX);
    double series = 1.0, term = 1.0;
    for (int k = 0; k < 200 && term > 1e-17 * series; ++k) {
        term *= (a + 0.5 + k) / (a + 1.0 + k) * x;
        series += term;
    }
    return std::exp(lnLead + 0.5 * std::log1p(-x) + std::log(series) - std::log(a) - stats_d_log_beta(a, 0.5));
}

// Two-tailed probability P(|T| > |t|) for Student's t (Hill's algorithm).
double tTwoTailed(double t, double df) {
    const double t2 = t * t;
    if (t2 >= df) {
        double x = df / (df + t2);
        // With t^2 beyond the largest double, df / t^2 is formed as two
        // quotients.
        const double ratio = df / std::fabs(t) / std::fabs(t);
        if (!std::isfinite(df + t2)) x = ratio / (1.0 + ratio);
        const double lnX = std::log(df) - 2.0 * std::log(std::fabs(t)) - std::log1p(ratio);
        if (x < kTinyArgument) return betaRatioFromLogarithm(lnX, df * 0.5);
        const double ratioBeta = stats_d_beta_incomplete(x, df * 0.5, 0.5);
        // Below its own floor (about 1e-292, where it gives 0) the ratio
        // loses digits: the series in logarithms holds there, so that the
        // distribution function keeps rising through the switch.
        if (ratioBeta < kRatioFloor && x < 0.5) return betaRatioFromLogarithm(lnX, df * 0.5);
        return ratioBeta;
    }
    double y = t2 / df;
    const double b = 1.0 + y;
    const bool integral = df == std::floor(df);
    if (!integral || df >= 20.0 || df > 200.0) {
        // Normal approximation.
        if (b - 1.0 != 0.0) y = y * std::log(b) / (b - 1.0);
        const double a = df - 0.5;
        const double bb = 48.0 * (a * a);
        y = a * y;
        double z = ((((-0.4 * y - 3.3) * y - 24.0) * y - 85.5) / (0.8 * (y * y) + 100.0 + bb) + y + 3.0) / bb + 1.0;
        z = z * std::sqrt(y);
        if (z >= 18.8125) return 0.0;
        return stats_d_erfc(z * std::sqrt(0.5));
    }
    const int n = static_cast<int>(df);
    if (t2 < 4.0) {
        // Nested cosine series.
        y = std::sqrt(y);
        double a = n == 1 ? 0.0 : y;
        int k = n - 2;
        while (k > 1) {
            a = (k - 1) / (b * k) * a + y;
            k -= 2;
        }
        if (k == 0)
            a = a / std::sqrt(b);
        else
            a = (std::atan(y) + a / b) * kTwoOverPi;
        return 1.0 - a;
    }
    // Tail series for large t.
    y = df;
    double a = 1.0;
    double j = 0.0;
    for (;;) {
        j += 2.0;
        y = y * (j - 1.0) / (j * b);
        const double previous = a;
        a = a + y / (df + j);
        if (a == previous) break;
    }
    int k = n;
    if (df > 1.0) {
        for (;;) {
            if (a < 1e-30) break;
            a = a * (k - 1) / (b * k);
            k -= 2;
            if (k <= 1) break;
        }
    }
    if (k == 0) return a;
    return a * std::sqrt(b) * kTwoOverPi / b;
}

double tCdfWork(double t, double df) {
    if (std::isnan(t)) return t;
    if (std::isinf(t)) return t > 0.0 ? 1.0 : 0.0;
    if (df < 1.0) {
        l_set_real_arg(1, df);
        l_error_post(STATS_TERMINAL, 9042);
        return stats_dmach(6);
    }
    // Infinite (or all but infinite) degrees of freedom: the normal
    // distribution, the limit.
    if (df > kNormalDegrees) return stats_d_normal_cdf(t);
    const double t2 = t * t;
    if (t2 < df && df < 20.0 && df != std::floor(df)) {
        // Hill's normal approximation is a series in 1/df: below 20 degrees
        // of freedom it is off in the fourth digit near df = 2.5 and by
        // percents near 1. The exact ratio instead, as the finite series give
        // for the integers: P(|T| <= |t|) = I_y(1/2, df/2) with
        // y = t^2 / (df + t^2), which keeps the digits of a small t.
        const double inner = stats_d_beta_incomplete(t2 / (df + t2), 0.5, 0.5 * df);
        return t <= 0.0 ? 0.5 - 0.5 * inner : 0.5 + 0.5 * inner;
    }
    const double p = tTwoTailed(t, df);
    return t <= 0.0 ? 0.5 * p : 1.0 - 0.5 * p;
}

// The damped Newton iteration on ln I_x(aa, bb) = ln pp for the quantile
// of dbetin: x, or 1 - x when `exchanged` (aa, bb and pp are then the
// exchanged shapes and 1 - p). p is the caller's probability, for the
// warning.
double betaQuantileNewton(double pp, double aa, double bb, double p, bool exchanged) {
    const double eps = stats_dmach(4);
    const double s = aa + bb;
    const double lnBeta = stats_d_log_beta(aa, bb);
    const double lnP = std::log(pp);
    // The floor of step 6: the smallest normal double. A quantile above it
    // is reached (a margin above it, as the floor once had, returned 0 for
    // quantiles such as 2e-304 that a double holds to full precision);
    // below it the quantile has lost digits to the subnormal range and 0 is
    // returned.
    const double lnFloor = std::log(stats_dmach(1));
    double x = aa / s;
    // A starting point that underflows lies below the floor of step 6.
    if (!(x > 0.0) || std::log(x) <= lnFloor) return exchanged ? 1.0 : 0.0;
    // Far in the lower tail the ratio is its leading term x^a / (a B(a, b))
    // to within a factor 1 + O(x). From a/(a + b) the steps, each bounded
    // to a factor of 100, would need more than their limit to get there:
    // start where the leading term gives p.
    const double lnLead = (lnP + std::log(aa) + lnBeta) / aa;
    if (lnLead <= lnFloor) return exchanged ? 1.0 : 0.0;
    if (lnLead < std::log(0.01 * x)) x = std::exp(lnLead);
    // A shape bb below the rounding of aa (bb < aa eps / 2) puts the start
    // at 1, where no step can leave: it starts from the leading term of
    // the ratio instead where that lies clearly below 1.
    if (!(x < 1.0) && std::exp(lnLead) < 1.0 - eps) x = std::exp(lnLead);
    // The root stays bracketed: low below it (I_low < p), high above it.
    // A step that the bounds limit, or that leaves the bracket, is replaced
    // by bisection on ln x once both ends are known.
    double low = 0.0, high = 1.0;
    double previousDelta = 1.0;
    for (int step = 0; step < 100; ++step) {
        // In logarithms, so that p below the ratio's floor is reached too.
        const double lnI = l_log_beta_ratio(x, aa, bb);
        double delta;
        if (lnI > -std::numeric_limits<double>::infinity()) {
            // I_x = x^a (1-x)^b / (a B(a, b)) times the continued fraction.
            const double fraction = std::exp(lnI + std::log(aa) + lnBeta - aa * std::log(x) - bb * std::log1p(-x));
            delta = (lnP - lnI) * fraction * (1.0 - x) / aa;
        } else {
            delta = 0.5 / x - 0.5;
        }
        if (std::isnan(delta)) break;
        if (lnI < lnP) low = x;
        else if (lnI > lnP) high = x;
        const double bounded = l_dmax(-0.99, l_dmin(delta, 0.5 / x - 0.5));
        const double next = x * (1.0 + bounded);
        if (std::fabs(bounded) < eps) return exchanged ? 1.0 - next : next;
        // The ratio itself is good to a few units in the last place: once
        // the steps are that small and stop shrinking, x is as good as the
        // ratio allows.
        if (std::fabs(bounded) <= 64.0 * eps && std::fabs(bounded) >= std::fabs(previousDelta))
            return exchanged ? 1.0 - next : next;
        if (low > 0.0 && high < 1.0 && (bounded != delta || !(next > low && next < high))) {
            // Bisection on the logarithm between the ends.
            x = std::sqrt(low) * std::sqrt(high);
            if (high - low <= 4.0 * eps * low) return exchanged ? 1.0 - x : x;
            previousDelta = 1.0;
            continue;
        }
        x = next;
        previousDelta = bounded;
        if (std::log(x) <= lnFloor) return exchanged ? 1.0 : 0.0;
    }
    l_set_real_arg(1, p);
    l_set_real_arg(2, x);
    l_error_post(STATS_WARNING, 9047);
    return exchanged ? 1.0 - x : x;
}

// A small quantile x (below kSmallQuantile) of p > 1/2, from the start x0:
// Newton steps in ln x on ln of the upper tail, 1 - I_x(a, b) = 1 - p, which is
// exact for such p and keeps its digits however close p lies to 1 (on
// ln I_x = ln p, near 0, the rounding of I_x near 1 is all that is left;
// through the exchanged shapes, the rounding of 1 - x). The root stays
// bracketed; the last step with warning 9047 when they do not settle.
double upperTailSmallQuantile(double p, double a, double b, double x0) {
    const double eps = stats_dmach(4);
    const double lnQ = std::log(1.0 - p);
    const double lnBeta = stats_d_log_beta(a, b);
    double low = 0.0, high = 1.0;
    double x = x0;
    for (int step = 0; step < 100; ++step) {
        const double lnTail = l_log_beta_upper_tail(x, a, b);
        if (std::isnan(lnTail)) break;
        if (lnTail > lnQ) low = x;
        else if (lnTail < lnQ) high = x;
        else return x;
        // d ln x = (ln tail - ln Q) tail / (x density).
        const double lnDensity = (a - 1.0) * std::log(x) + (b - 1.0) * std::log1p(-x) - lnBeta;
        const double relative = (lnTail - lnQ) * std::exp(lnTail - lnDensity - std::log(x));
        const double next = x * std::exp(l_dmax(-10.0, l_dmin(relative, 1.0)));
        if (std::fabs(relative) <= 2.0 * eps) return next;
        if (next > low && next < high && std::isfinite(relative)) {
            x = next;
        } else {
            // Bisection on the logarithm between the ends (or a step of
            // the bound towards the missing end).
            x = low > 0.0 && high < 1.0 ? std::sqrt(low) * std::sqrt(high) : next;
            if (low > 0.0 && high < 1.0 && high - low <= 4.0 * eps * low) return x;
        }
    }
    l_set_real_arg(1, p);
    l_set_real_arg(2, x);
    l_error_post(STATS_WARNING, 9047);
    return x;
}

double dbetinWork(double p, double a, double b) {
    const double eps = stats_dmach(4);
    if (!(a > 0.0)) {
        l_set_real_arg(1, a);
        l_error_post(STATS_TERMINAL, 9044);
        return stats_dmach(6);
    }
    if (!(b > 0.0)) {
        l_set_real_arg(1, b);
        l_error_post(STATS_TERMINAL, 9045);
        return stats_dmach(6);
    }
    if (!(p > 0.0 && p < 1.0)) {
        l_set_real_arg(1, p);
        l_error_post(STATS_TERMINAL, 9046);
        return stats_dmach(6);
    }
    if (l_dmin(a, b) > kBetaNormalShape) {
        // Both shapes so large that the distribution is normal but for its
        // skewness to within 1/min(a, b): the Cornish-Fisher quantile,
        // then Newton steps on the ratio (whose normal form is what the
        // quantile of the approximate normal inverse misses).
        double mean, sd, skewness;
        l_beta_normal_form(a, b, &mean, &sd, &skewness);
        const double z = stats_d_normal_inverse_cdf(p);
        double x = l_dmax(0.0, l_dmin(1.0, mean + sd * (z + skewness / 6.0 * (z * z - 1.0))));
        for (int step = 0; step < 3; ++step) {
            const double w = l_beta_offset(x, a, b) / sd;
            const double density = std::exp(-0.5 * w * w) * 0.39894228040143267794 / sd;
            if (!(density > 0.0)) break;
            x = l_dmax(0.0, l_dmin(1.0, x - (stats_d_beta_incomplete(x, a, b) - p) / density));
        }
        return x;
    }
    if (l_dmin(a, b) > 1.0 && l_dmax(a, b) < 10.0 * l_dmin(a, b)) {
        // Bisection; fLow is the value at the lower end (-p at x = 0).
        double low = 0.0, high = 1.0, fLow = -p;
        for (int step = 0; step < 31; ++step) {
            const double x = 0.5 * (low + high);
            const double f = stats_d_beta_incomplete(x, a, b) - p;
            if ((f < 0.0) == (fLow < 0.0)) {
                low = x;
                fLow = f;
            } else {
                high = x;
            }
            if (high - low <= eps && std::fabs(f) <= eps) return x;
        }
    }
    // Damped Newton iteration on ln I_x(a, b) = ln p, on the smaller tail.
    const bool exchanged = p > 0.5;
    if (!exchanged) return betaQuantileNewton(p, a, b, p, false);
    const double x = betaQuantileNewton(1.0 - p, b, a, p, true);
    // Through the upper tail a small quantile keeps only the rounding of
    // 1 - x (a quantile below eps came out as eps or 0): it is refined on
    // its own upper tail, whose target 1 - p is exact, from the solution of
    // ln I_x = ln p (good but for p very near 1).
    if (x < kSmallQuantile) {
        const double start = betaQuantileNewton(p, a, b, p, false);
        if (!(start > 0.0)) return start;
        return upperTailSmallQuantile(p, a, b, start);
    }
    return x;
}

// ln P below which the two-tailed probability P of Student's t with df
// degrees of freedom has x = df / (df + t^2) below kTinyArgument: the
// leading term x^a / (a B(a, 1/2)), a = df / 2, at that x.
double tailLogProbability(double df) {
    const double a = 0.5 * df;
    return a * std::log(kTinyArgument) - std::log(a) - stats_d_log_beta(a, 0.5);
}

double tInverseWork(double p, double df) {
    static double eps = 0.0;
    eps = stats_dmach(4);
    if (!(df >= 1.0)) {
        l_set_real_arg(1, df);
        l_error_post(STATS_TERMINAL, 9042);
        return stats_dmach(6);
    }
    if (!(p > 0.0 && p < 1.0)) {
        l_set_real_arg(1, p);
        l_error_post(STATS_TERMINAL, 9043);
        return stats_dmach(6);
    }
    if (0.5 - eps < p && p < 0.5 + eps) return 0.0;
    if (df > kNormalDegrees) return stats_d_normal_inverse_cdf(p);  // the normal limit
    const double pp = 2.0 * l_dmin(p, 1.0 - p);
    double t;
    if (std::fabs(df - 2.0) <= eps) {
        const double square = 2.0 / ((2.0 - pp) * pp);
        // For P below about 1e-308 the square is beyond the doubles; the
        // 2 subtracted from it is then nothing.
        t = std::isinf(square) ? std::sqrt(2.0 / (2.0 - pp)) / std::sqrt(pp) : std::sqrt(square - 2.0);
    } else if (std::fabs(df - 1.0) <= eps) {
        t = std::cos(kHalfPi7 * pp) / std::sin(kHalfPi7 * pp);
    } else if (df > 2.0 && std::log(pp) >= tailLogProbability(df)) {
        // Hill's inverse.
        const double a = 1.0 / (df - 0.5);
        const double bb = 48.0 / (a * a);
        double c = ((20700.0 * a / bb - 98.0) * a - 16.0) * a + 96.36;
        const double d = ((94.5 / (bb + c) - 3.0) / bb + 1.0) * std::sqrt(a * kHalfPi7) * df;
        double y = std::pow(d * pp, 2.0 / df);
        if (y > a + 0.05) {
            const double x = stats_d_normal_inverse_cdf(0.5 * pp);
            y = x * x;
            if (df < 5.0) c = c + 0.3 * (df - 4.5) * (x + 0.6);
            c = (((0.05 * d * x - 5.0) * x - 7.0) * x - 2.0) * x + bb + c;
            y = (((((0.4 * y + 6.3) * y + 36.0) * y + 94.5) / c - y - 3.0) / bb + 1.0) * x;
            y = a * (y * y);
            y = y > 0.002 ? std::exp(y) - 1.0 : y + 0.5 * (y * y);
        } else {
            y = ((1.0 / (((df + 6.0) / (df * y) - 0.089 * d - 0.822) * (df + 2.0) * 3.0) + 0.5 / (df + 4.0)) * y -
                 1.0) * (df + 1.0) / (df + 2.0) + 1.0 / y;
        }
        t = std::isinf(df * y) ? std::sqrt(df) * std::sqrt(y) : std::sqrt(df * y);
    } else {
        // Far in the tail the ratio I_x(df/2, 1/2) = P is its leading term
        // x^a / (a B(a, 1/2)), a = df/2, and x may lie below the doubles
        // while t does not: t = sqrt(df (1 - x) / x) from ln x. Hill's
        // inverse for df > 2 ends there too: its 1 / y overflows.
        const double a = 0.5 * df;
        const double lnX = (std::log(pp) + std::log(a) + stats_d_log_beta(a, 0.5)) / a;
        if (lnX < std::log(kTinyArgument)) {
            t = std::exp(0.5 * (std::log(df) - lnX));
        } else {
            const double x = stats_dbetin(pp, a, 0.5);
            if (x == 0.0) {
                l_error_post(STATS_FATAL, 9008);
                return stats_dmach(7);
            }
            t = std::sqrt(df * (1.0 / x - 1.0));
        }
    }
    // A quantile beyond the largest double: the failure of an argument
    // that underflows.
    if (std::isinf(t)) {
        l_error_post(STATS_FATAL, 9008);
        return stats_dmach(7);
    }
    if (p < 0.5) t = -t;
    return t;
}

// The sum of the upper-tail asymptotic series of the chi-squared
// distribution function at a = df / 2, z = chi2 / 2 (r = 1 / z): the upper
// tail is e^(a ln z - z) sum r / Gamma(a).
double chiSquaredAsymptoticSum(double a, double r, double eps) {
    double c = a - 1.0;
    double term = r * c;
    double sum = 1.0 + term;
    for (int i = 2; i <= 50; ++i) {
        c -= 1.0;
        term = r * term * c;
        if (term <= sum * eps) break;
        sum += term;
    }
    return sum;
}

// The sum of the power series of the chi-squared distribution function at
// a = df / 2, z = chi2 / 2 with g = Gamma(a): the distribution function is
// e^(a ln z - z) sum.
double chiSquaredPowerSum(double a, double z, double g, double eps) {
    double t = 1.0 / (g * a);
    double sum = t;
    for (int i = 1; i <= 50; ++i) {
        t = z * t / (a + i);
        if (t <= sum * eps) break;
        sum += t;
    }
    return sum;
}

// Where the distribution function's formulas for df above 65 start: below
// this it gives 0.
const double kWilsonHilfertyFloor = 2.0;

// Wilson and Hilferty's normal deviate of chi2 at df degrees of freedom.
double wilsonHilfertyDeviate(double chi2, double df) {
    const double c = (2.0 / 9.0) / df;
    return (std::pow(chi2 / df, 1.0 / 3.0) - (1.0 - c)) / std::sqrt(c);
}

double chiSquaredCdfWork(double chi2, double df) {
    const double eps = stats_dmach(4);
    const bool negative = chi2 < 0.0;
    if (negative) {
        l_set_real_arg(1, chi2);
        l_set_string_arg(1, "chi_squared");
        l_error_post(STATS_NOTE, 9055);
    }
    if (df < 0.5) {
        l_set_real_arg(1, df);
        l_error_post(STATS_TERMINAL, 9051);
        return stats_dmach(6);
    }
    if (negative || chi2 <= 1e-12) return 0.0;
    if (std::isinf(chi2)) return 1.0;
    if (df <= 65.0) {
        if (chi2 > 200.0) return 1.0;
        const double a = df * 0.5;
        const double z = chi2 * 0.5;
        const double g = stats_d_gamma(a);
        if (z >= l_dmax(a * 0.5, 13.0)) {
            // Upper-tail asymptotic series.
            const double r = 1.0 / z;
            return 1.0 - std::exp(a * std::log(z) - z) * chiSquaredAsymptoticSum(a, r, eps) * r / g;
        }
        // Power series.
        if (df <= 25.0 || chi2 >= 2.0) return std::exp(a * std::log(z) - z) * chiSquaredPowerSum(a, z, g, eps);
        return 0.0;
    }
    if (chi2 < kWilsonHilfertyFloor) return 0.0;
    // Wilson-Hilferty transform.
    const double z = wilsonHilfertyDeviate(chi2, df);
    if (z > 5.0) return 1.0;
    if (z < -18.8055) {
        l_error_post(STATS_ALERT, 9019);
        return 0.0;
    }
    return stats_d_normal_cdf(z);
}

}  // namespace

double stats_d_normal_cdf(double x) {
    RoutineScope scope("stats_d_normal_cdf");
    const double result = normalCdfWork(x);
    scope.pop();
    return result;
}

double stats_d_normal_inverse_cdf(double p) {
    RoutineScope scope("stats_d_normal_inverse_cdf");
    const double result = normalInverseWork(p);
    scope.pop();
    return result;
}

double stats_d_t_cdf(double t, double df) {
    RoutineScope scope("stats_d_t_cdf");
    const double result = tCdfWork(t, df);
    scope.pop();
    return result;
}

double stats_d_t_inverse(double p, double df) {
    RoutineScope scope("stats_d_t_inverse");
    const double result = tInverseWork(p, df);
    scope.pop();
    return result;
}

double stats_dbetin(double p, double a, double b) {
    RoutineScope scope("stats_dbetin");
    const double result = dbetinWork(p, a, b);
    scope.pop();
    return result;
}

double l_chi_squared_upper_tail(double chi2, double df) {
    if (!(chi2 > 1e-12)) return 1.0;
    if (std::isinf(chi2)) return 0.0;
    const double eps = stats_dmach(4);
    if (df <= 65.0) {
        const double a = df * 0.5;
        const double z = chi2 * 0.5;
        const double g = stats_d_gamma(a);
        if (z >= l_dmax(a * 0.5, 13.0)) {
            const double r = 1.0 / z;
            return std::exp(a * std::log(z) - z) * chiSquaredAsymptoticSum(a, r, eps) * r / g;
        }
        // Where the power series holds, its complement beyond the mean is
        // Gamma(a, z) / Gamma(a), whose continued fraction keeps the
        // tail's relative precision (1 less the series keeps eps only).
        if (z >= a + 1.0) return std::exp(l_r9lgic(a, z, std::log(z)) - stats_d_log_gamma(a));
        if (df <= 25.0 || chi2 >= 2.0) return 1.0 - std::exp(a * std::log(z) - z) * chiSquaredPowerSum(a, z, g, eps);
        return 1.0;
    }
    if (chi2 < kWilsonHilfertyFloor) return 1.0;
    return stats_d_normal_cdf(-wilsonHilfertyDeviate(chi2, df));
}

double l_chi_squared_log_series(double chi2, double df) {
    const double a = df * 0.5;
    const double z = chi2 * 0.5;
    return a * std::log(z) - z + std::log(chiSquaredPowerSum(a, z, stats_d_gamma(a), stats_dmach(4)));
}

double l_chi_squared_reach(double df) {
    if (df <= 65.0) return 0.0;
    // The distribution function is 0 below chi2 = 2 and below the deviate
    // -18.8055; above both it is Phi of the deviate, which rises with chi2.
    const double z = wilsonHilfertyDeviate(kWilsonHilfertyFloor, df);
    return z < -18.8055 ? stats_d_normal_cdf(-18.8055) : stats_d_normal_cdf(z);
}

double stats_d_chi_squared_cdf(double chi2, double df) {
    RoutineScope scope("stats_d_chi_squared_cdf");
    const double result = chiSquaredCdfWork(chi2, df);
    scope.pop();
    return result;
}
