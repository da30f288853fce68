#include "SeriesCompute/Minimizer.h"

#include <cmath>

namespace qd {

namespace {

// The golden ratios, as these decimal values.
const double kGoldenR = 0.61803399;
const double kGoldenC = 0.38196601;
const double kThird = 0.3333333333333333;
const double kHalf = 0.5;
// A bracketed point this close to an end of its interval is that end.
const double kEndTolerance = 1e-10;
const int kMaxSteps = 11;
// The searches to a tolerance: at most this many evaluations, and the
// factor by which a downhill step grows.
const int kMaxEvaluations = 200;
const double kGrowth = 1.618034;

// The bracketing of bracketMinimum, also giving the values at the ends.
double bracketWithEnds(ObjectiveFunction& objective, double a, double b, double& fa, double& fb, double& value)
{
    double m = a + std::fabs(b - a) * kHalf;
    fa = objective.evaluate(a);
    fb = objective.evaluate(b);
    double fm = objective.evaluate(m);
    for (int step = 0; step < kMaxSteps; ++step) {
        if (fa >= fm && fm <= fb) {
            value = fm;
            return m;
        }
        if (fa <= fb)
            m = m - std::fabs(m - a) * kHalf;
        else
            m = m + std::fabs(b - m) * kHalf;
        fm = objective.evaluate(m);
    }
    if (fa < fb) {
        value = fa;
        return a;
    }
    value = fb;
    return b;
}

// The search of [low, high] to the tolerance where it finds a value below
// fBest, else the point best with its value fBest.
double betterOfWholeInterval(ObjectiveFunction& objective, double low, double high, double tolerance, double best,
                             double fBest, double& x)
{
    double found = best;
    const double f = minimizeFromBracketToWidth(objective, low, high, tolerance, found);
    x = f < fBest ? found : best;
    return f < fBest ? f : fBest;
}

// Narrows the bracket lo < b < hi (f(b) not above the ends' values) until it
// is no wider than twice the tolerance; b stays the best point seen. Each
// step tries the vertex of the parabola through the three points, kept at
// least the tolerance away from b (so that a step next to the minimum still
// narrows the bracket by a tolerance), or a golden-section step into the
// larger part when the vertex is not inside or two steps did not halve the
// bracket.
double narrowBracket(ObjectiveFunction& objective, double lo, double flo, double b, double fb, double hi,
                     double fhi, double tolerance, int& budget, double& x)
{
    double widthBefore = HUGE_VAL;        // the bracket's width one step ago
    double widthTwoBefore = HUGE_VAL;     // and two steps ago
    while (budget > 0) {
        const double width = hi - lo;
        if (!(width > 2.0 * tolerance))
            break;
        double u = b;
        bool golden = width > kHalf * widthTwoBefore;
        if (!golden) {
            const double r = (b - lo) * (fb - fhi);
            const double q = (b - hi) * (fb - flo);
            const double denominator = 2.0 * (r - q);
            u = b - ((b - lo) * r - (b - hi) * q) / denominator;
            if (!(u > lo && u < hi))
                golden = true;
        }
        if (golden) {
            u = b - lo > hi - b ? b - kGoldenC * (b - lo) : b + kGoldenC * (hi - b);
        } else if (std::fabs(u - b) < tolerance) {
            u = hi - b > b - lo ? b + tolerance : b - tolerance;
        }
        if (!(u > lo && u < hi) || u == b)
            break;  // the bracket cannot narrow further
        const double fu = objective.evaluate(u);
        --budget;
        widthTwoBefore = widthBefore;
        widthBefore = width;
        if (fu < fb) {
            if (u < b) {
                hi = b;
                fhi = fb;
            } else {
                lo = b;
                flo = fb;
            }
            b = u;
            fb = fu;
        } else if (u < b) {
            lo = u;
            flo = fu;
        } else {
            hi = u;
            fhi = fu;
        }
    }
    x = b;
    return fb;
}

}  // namespace

double bracketMinimum(ObjectiveFunction& objective, double a, double b, double& value)
{
    double fa = 0.0;
    double fb = 0.0;
    return bracketWithEnds(objective, a, b, fa, fb, value);
}

double goldenSectionSearch(ObjectiveFunction& objective, double ax, double bx, double cx,
                           double tolerance, double& x)
{
    double x0 = ax;
    double x3 = cx;
    double x1;
    double x2;
    if (std::fabs(bx - ax) < std::fabs(cx - bx)) {
        x1 = bx;
        x2 = bx + kGoldenC * (cx - bx);
    } else {
        x2 = bx;
        x1 = bx - kGoldenC * (bx - ax);
    }
    double f1 = objective.evaluate(x1);
    double f2 = objective.evaluate(x2);
    for (int step = 0; step < kMaxSteps; ++step) {
        if (!(std::fabs(x3 - x0) > tolerance * (std::fabs(x1) + std::fabs(x2))))
            break;
        if (f2 < f1) {
            x0 = x1;
            x1 = x2;
            x2 = kGoldenR * x1 + kGoldenC * x3;
            f1 = f2;
            f2 = objective.evaluate(x2);
        } else {
            x3 = x2;
            x2 = x1;
            x1 = kGoldenR * x2 + kGoldenC * x0;
            f2 = f1;
            f1 = objective.evaluate(x1);
        }
    }
    if (f1 < f2) {
        x = x1;
        return f1;
    }
    x = x2;
    return f2;
}

double minimizeFromBracket(ObjectiveFunction& objective, double low, double high,
                           double tolerance, double& x)
{
    double fp = 0.0;
    const double p = bracketMinimum(objective, low, high, fp);
    if (std::fabs(p - low) < kEndTolerance) {
        x = p;
        return fp;
    }
    if (std::fabs(p - high) < kEndTolerance) {
        x = high;
        return fp;
    }
    return goldenSectionSearch(objective, low, p, high, tolerance, x);
}

double minimizeFromBracketToWidth(ObjectiveFunction& objective, double low, double high, double tolerance,
                                  double& x)
{
    double flow = 0.0;
    double fhigh = 0.0;
    double fp = 0.0;
    const double p = bracketWithEnds(objective, low, high, flow, fhigh, fp);
    // An end is returned exactly when no inner point was lower.
    if (p == low || p == high || !(p > low && p < high)) {
        x = p;
        return fp;
    }
    int budget = kMaxEvaluations;
    return narrowBracket(objective, low, flow, p, fp, high, fhigh, tolerance, budget, x);
}

double minimizeNear(ObjectiveFunction& objective, double x0, double f0, double step, double low, double high,
                    double tolerance, double& x)
{
    if (!(x0 >= low && x0 <= high))
        return minimizeFromBracketToWidth(objective, low, high, tolerance, x);
    if (!(step >= tolerance))
        step = tolerance;
    int budget = kMaxEvaluations;
    const double a = std::fmax(low, x0 - step);
    const double c = std::fmin(high, x0 + step);
    double fa = f0;
    double fc = f0;
    if (a < x0) {
        fa = objective.evaluate(a);
        --budget;
    }
    if (c > x0) {
        fc = objective.evaluate(c);
        --budget;
    }
    if (!(fa < f0) && !(fc < f0)) {
        if (a < x0 && x0 < c)
            return narrowBracket(objective, a, fa, x0, f0, c, fc, tolerance, budget, x);
        // x0 is an end of the interval and its neighbour is not lower.
        if (!(a < c)) {
            x = x0;
            return f0;
        }
        return betterOfWholeInterval(objective, a, c, tolerance, x0, f0, x);
    }
    // Downhill: from x0 toward the lower neighbour, growing the step while
    // the values keep falling.
    double p0 = x0;
    double f0p = f0;
    double p1 = fc <= fa ? c : a;
    double f1 = fc <= fa ? fc : fa;
    while (budget > 0) {
        double p2 = p1 + kGrowth * (p1 - p0);
        p2 = std::fmin(high, std::fmax(low, p2));
        if (p2 == p1 || !std::isfinite(p2)) {
            // Falling up to an end of the interval: the whole interval
            // decides, unless the point reached stays the best.
            return betterOfWholeInterval(objective, low, high, tolerance, p1, f1, x);
        }
        const double f2 = objective.evaluate(p2);
        --budget;
        if (!(f2 < f1)) {
            if (p0 < p2)
                return narrowBracket(objective, p0, f0p, p1, f1, p2, f2, tolerance, budget, x);
            return narrowBracket(objective, p2, f2, p1, f1, p0, f0p, tolerance, budget, x);
        }
        p0 = p1;
        f0p = f1;
        p1 = p2;
        f1 = f2;
    }
    x = p1;
    return f1;
}

double minimizeOverInterval(ObjectiveFunction& objective, double low, double high,
                            double tolerance, double& x)
{
    const double third = (high - low) * kThird;
    double lo = low;
    double bestX = low;
    double bestValue = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double hi = lo + third;
        double candidateX = lo;
        const double candidate = minimizeFromBracket(objective, lo, hi, tolerance, candidateX);
        lo = hi;
        if (k == 0 || candidate < bestValue) {
            bestValue = candidate;
            bestX = candidateX;
        }
    }
    x = bestX;
    return bestValue;
}

} // namespace qd
