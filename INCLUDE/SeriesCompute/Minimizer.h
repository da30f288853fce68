// One-dimensional minimisers of an ObjectiveFunction.
//
// Bracketing by repeated halving followed by a golden-section search, run on
// one interval (minimizeFromBracket) or on the three equal thirds of an
// interval keeping the strictly lowest result (minimizeOverInterval). The
// evaluation count is bounded by fixed iteration caps: at most 14 evaluations
// for bracketMinimum, 13 for goldenSectionSearch, 27 for minimizeFromBracket
// and 81 for minimizeOverInterval. The searches to a tolerance in the
// parameter's own unit (minimizeFromBracketToWidth, minimizeNear) stop at
// their tolerance, within a cap of a few hundred evaluations. The search of
// an interval cut into pieces (minimizeOverPieces) takes a grid of at most
// 96 points per piece and refines at most 3 of its points.
//
// The routines keep no state, allocate nothing and throw nothing of their
// own; whatever the objective throws passes through. Callers pass low < high.
#ifndef QD_SERIESCOMPUTE_MINIMIZER_H
#define QD_SERIESCOMPUTE_MINIMIZER_H

#include "SeriesCompute/ObjectiveFunction.h"

namespace qd {

// The lowest value found over [low, high] (searched as three thirds); x
// receives the point where it was found. An equal value in a later third
// does not replace an earlier one.
double minimizeOverInterval(ObjectiveFunction& objective, double low, double high,
                            double tolerance, double& x);

// Brackets a minimum in [low, high] and refines it by golden-section search
// unless the bracketed point lies on an end (within 1e-10); returns the
// value at the chosen point, written to x.
double minimizeFromBracket(ObjectiveFunction& objective, double low, double high,
                           double tolerance, double& x);

// Looks for a point m in (a, b) whose value is not above either end, moving
// the midpoint halfway toward the better end up to 11 times; when none is
// found, the better end (b on a tie). Returns the point; value receives the
// objective there.
double bracketMinimum(ObjectiveFunction& objective, double a, double b, double& value);

// Golden-section search on the bracket ax < bx < cx with a relative
// tolerance and at most 11 narrowing steps; returns the value at the better
// inner point (the second on a tie), written to x. The tolerance is a
// fraction of the inner points' magnitude: it suits a parameter whose
// interval is [0, 1], not one in the unit of the data.
double goldenSectionSearch(ObjectiveFunction& objective, double ax, double bx, double cx,
                           double tolerance, double& x);

// The searches for a parameter in any unit, to a tolerance in the
// parameter's own unit: the minimum is narrowed to a bracket no wider than
// twice the tolerance around the best point found (not a fixed number of
// steps), by parabolic steps through the bracket and its best point, with a
// golden-section step whenever two steps did not halve the bracket. A
// bracket that cannot narrow further (its ends next to each other, or
// infinite or NaN values) stops it; so does a cap of 200 evaluations.
//
// minimizeFromBracketToWidth: bracketMinimum on [low, high]; unless the
// bracketed point is an end of the interval, the search above inside
// (low, point, high). Returns the value at the chosen point, written to x.
double minimizeFromBracketToWidth(ObjectiveFunction& objective, double low, double high, double tolerance,
                                  double& x);
// A search that starts from a point x0 inside [low, high] whose value f0 is
// known: the bracket [x0 - step, x0 + step] (within [low, high]), moved
// downhill by growing steps while the far end keeps falling, then narrowed
// as above. When the values keep falling up to low or high, the search of
// the whole interval (minimizeFromBracketToWidth) is run as well. The result
// is never above f0: the best point seen, x0 itself when nothing was lower.
double minimizeNear(ObjectiveFunction& objective, double x0, double f0, double step, double low, double high,
                    double tolerance, double& x);

// The search of an interval [ends[0], ends[count - 1]] that the points
// ends[1] < ... < ends[count - 2] cut into pieces (ends[j], ends[j + 1]],
// on each of which the objective is smooth but changes on the scale of the
// distance from the piece's lower end (it may jump at each cut, rise or
// fall steeply next to it, or have its least value only in the limit
// there). No fixed-width step can cross such a piece without stepping over
// a narrow basin next to its lower end, so each piece is searched in t =
// log2(distance from its lower end / its length): a grid of t from 0 (the
// upper end) in steps of 1/2 down to 8 octaves below the smaller of the
// length and scale, then in steps of 3 down to the doubles' resolution
// next to the lower end (at most 96 points per piece, the upper end first).
// The point ends[0] is evaluated too.
//
// The objective is a sum of squares (never negative). A grid point
// replaces the best one only when it is lower by more than ties (the
// difference the rounding of the objective can produce): among equal
// values the first, that is, the upper end of the highest piece, stays.
// When the best grid value is not above ties, the objective is at its
// least value (zero) within rounding and the search ends there. Otherwise the
// three lowest local minima of the grids are refined in t, to a bracket
// 2^-20 wide (a distance from the cut within 1e-6 of itself): one between
// two grid points by the narrowing of minimizeNear; one at a piece's upper
// end by minimizeNear from that end; one at the grid's deepest point by
// steps of 3 toward the cut while the values fall (halved where a step
// would reach the cut), then the narrowing; where the values fall down to
// the doubles' resolution next to the cut, the first 32 doubles above it
// up to the last point tried are evaluated one by one. At
// most 64 evaluations per refinement (200 from an upper end). Returns the
// lowest value seen, written with its point to x.
//
// ends must be increasing and count at least 2.
double minimizeOverPieces(ObjectiveFunction& objective, const double* ends, int count, double scale, double ties,
                          double& x);

} // namespace qd

#endif
