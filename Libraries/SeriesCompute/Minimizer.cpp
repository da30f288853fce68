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
// The search over pieces, in t = log2(distance from the piece's lower end /
// the piece's length): the grid's step in t near the piece's upper end, the
// depth (in octaves below the smaller of the length and the scale) down to
// which that step holds, the step beyond it down to the doubles' resolution,
// the cap of points per piece, the number of local minima refined, the
// width in t of a refined bracket, and the evaluations allowed per
// refinement.
const double kGridStep = 0.5;
const double kGridDepth = 8.0;
const double kTailStep = 3.0;
const int kMaxGridPoints = 96;
const int kRefinedMinima = 3;
const double kRefinedWidth = 9.5367431640625e-07;
const int kRefineEvaluations = 64;
// The doubles next to a piece's lower end that decide where the values fall
// down to the resolution.
const int kResolutionPoints = 32;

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

// The objective on the piece (low, high] as a function of t = log2((x -
// low) / (high - low)): t = 0 is high itself, t toward minus infinity comes
// down to low. (exp2 of t does not depend on the unit of x, so a unit
// scaled by a power of two scales every point exactly.)
class PieceObjective : public ObjectiveFunction {
public:
    PieceObjective(ObjectiveFunction& objective, double low, double high)
        : objective_(objective), low_(low), high_(high), length_(high - low)
    {
    }
    double point(double t) const { return t >= 0.0 ? high_ : low_ + length_ * std::exp2(t); }
    double evaluate(double t) override { return objective_.evaluate(point(t)); }
    double low() const { return low_; }

private:
    ObjectiveFunction& objective_;
    double low_;
    double high_;
    double length_;
};

// A local minimum of a piece's grid, to be refined: its t, its neighbours'
// (inner toward the piece's lower end, outer toward its upper end; equal to
// at where there is none) and the values there.
struct GridMinimum {
    double at = 0.0;
    double value = 0.0;
    double inner = 0.0;
    double innerValue = 0.0;
    double outer = 0.0;
    double outerValue = 0.0;
    double low = 0.0;
    double high = 0.0;
};

// Keeps the kRefinedMinima lowest local minima, the lowest first (an equal
// value keeps the earlier).
struct LowestMinima {
    GridMinimum kept[kRefinedMinima];
    int count = 0;

    void offer(const GridMinimum& m)
    {
        int i = count < kRefinedMinima ? count : kRefinedMinima - 1;
        if (count == kRefinedMinima && !(m.value < kept[i].value))
            return;
        while (i > 0 && m.value < kept[i - 1].value) {
            kept[i] = kept[i - 1];
            --i;
        }
        kept[i] = m;
        if (count < kRefinedMinima)
            ++count;
    }
};

// Evaluates the grid of the piece (low, high] from high toward low: t from
// 0 by kGridStep down to kGridDepth octaves below the smaller of the length
// and scale, then by kTailStep while the point still lies above low. Keeps
// the best point in best / fBest (by more than ties) and offers the grid's
// local minima.
void searchPieceGrid(ObjectiveFunction& objective, double low, double high, double scale, double ties, double& best,
                     double& fBest, LowestMinima& minima)
{
    PieceObjective piece(objective, low, high);
    const double length = high - low;
    const double deepest = -kGridDepth - std::fmax(0.0, std::log2(length / scale));
    double ts[kMaxGridPoints];
    double values[kMaxGridPoints];
    int n = 0;
    double previous = high;
    for (double t = 0.0; n < kMaxGridPoints; t -= t > deepest ? kGridStep : kTailStep) {
        const double c = piece.point(t);
        if (!(c > low) || (n > 0 && !(c < previous)))
            break;
        previous = c;
        ts[n] = t;
        values[n] = objective.evaluate(c);
        if (values[n] < fBest - ties) {
            best = c;
            fBest = values[n];
        }
        ++n;
    }
    for (int i = 0; i < n; ++i) {
        const bool belowOuter = i == 0 || values[i] <= values[i - 1];
        const bool belowInner = i == n - 1 || values[i] <= values[i + 1];
        if (!belowOuter || !belowInner)
            continue;
        GridMinimum m;
        m.at = ts[i];
        m.value = values[i];
        m.outer = i == 0 ? ts[i] : ts[i - 1];
        m.outerValue = i == 0 ? values[i] : values[i - 1];
        m.inner = i == n - 1 ? ts[i] : ts[i + 1];
        m.innerValue = i == n - 1 ? values[i] : values[i + 1];
        m.low = low;
        m.high = high;
        minima.offer(m);
    }
}

// The lowest of the objective over the doubles above low and below outer
// (at most kResolutionPoints of them, the first ones), best (with its value
// fBest) where none is lower.
double lowestOfTheLastDoubles(ObjectiveFunction& objective, double low, double best, double fBest, double outer,
                              double& x)
{
    x = best;
    double c = std::nextafter(low, HUGE_VAL);
    for (int k = 0; k < kResolutionPoints && c < outer; ++k, c = std::nextafter(c, HUGE_VAL)) {
        if (c == best)
            continue;
        const double f = objective.evaluate(c);
        if (f < fBest) {
            fBest = f;
            x = c;
        }
    }
    return fBest;
}

// Refines one local minimum of a grid (see minimizeOverPieces) in t;
// returns the lowest value seen, written with its point to x.
double refineGridMinimum(ObjectiveFunction& objective, const GridMinimum& m, double& x)
{
    PieceObjective piece(objective, m.low, m.high);
    int budget = kRefineEvaluations;
    double t = m.at;
    double value = m.value;
    if (m.outer == m.at) {
        // The piece's upper end: searched from there toward the grid's next
        // point.
        if (m.inner < m.at)
            value = minimizeNear(piece, m.at, m.value, (m.at - m.inner) * kHalf, m.inner, m.at, kRefinedWidth, t);
        x = piece.point(t);
        return value;
    }
    double lo = m.inner;
    double flo = m.innerValue;
    double b = m.at;
    double fb = m.value;
    double hi = m.outer;
    double fhi = m.outerValue;
    if (m.inner == m.at) {
        // The grid's deepest point: on toward the piece's lower end while the
        // values fall, by steps of kTailStep, halved where a step would reach
        // the lower end (the values may fall down to the doubles'
        // resolution next to it).
        double step = kTailStep;
        for (;;) {
            const double c = b - step;
            if (budget == 0)
                break;
            if (step < kRefinedWidth) {
                // At the doubles' resolution next to the lower end, where
                // the objective is a staircase of rounding: every double up
                // to the outer point decides.
                return lowestOfTheLastDoubles(objective, m.low, piece.point(b), fb, piece.point(hi), x);
            }
            if (!(piece.point(c) > m.low && piece.point(c) < piece.point(b))) {
                step *= kHalf;
                continue;
            }
            const double fc = piece.evaluate(c);
            --budget;
            if (!(fc < fb)) {
                lo = c;
                flo = fc;
                break;
            }
            hi = b;
            fhi = fb;
            b = c;
            fb = fc;
        }
    }
    value = narrowBracket(piece, lo, flo, b, fb, hi, fhi, kRefinedWidth, budget, t);
    x = piece.point(t);
    return value;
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

double minimizeOverPieces(ObjectiveFunction& objective, const double* ends, int count, double scale, double ties,
                          double& x)
{
    // The highest piece first and the lowest end last, so that equal values
    // keep the highest point.
    double best = ends[count - 1];
    double fBest = HUGE_VAL;
    LowestMinima minima;
    for (int j = count - 2; j >= 0; --j)
        searchPieceGrid(objective, ends[j], ends[j + 1], scale, ties, best, fBest, minima);
    const double fLow = objective.evaluate(ends[0]);
    if (fLow < fBest - ties) {
        best = ends[0];
        fBest = fLow;
    }
    if (!(fBest > ties)) {
        x = best;
        return fBest;
    }
    for (int i = 0; i < minima.count; ++i) {
        double at = minima.kept[i].at;
        const double f = refineGridMinimum(objective, minima.kept[i], at);
        if (f < fBest) {
            fBest = f;
            best = at;
        }
    }
    x = best;
    return fBest;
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
