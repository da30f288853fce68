// The engine's three precision questions, answered in one place so that
// every statistic, test and regression gives the same answer on the same
// data: is this range constant, is this fit exact, is this design singular.
//
// Each answer compares what it tests with what rounding can produce on the
// data at hand (their spread, the rounding of their level at the working
// precision), never with the level alone: adding a constant to the data or
// multiplying them by a power of two or ten changes none of the answers.
#ifndef QD_SERIESCOMPUTE_PRECISIONRULES_H
#define QD_SERIESCOMPUTE_PRECISIONRULES_H

#include <cstdint>
#include <limits>

namespace qd {

// The rounding allowance of an exact fit, in units of the working precision
// at the data's level: forming a fitted value from data of magnitude L
// leaves an error of a few eps L (the rounding of the data themselves, of
// their sums, of a transform and its inverse); a residual of kExactFitUlps
// eps L or more is the data's own.
constexpr double kExactFitUlps = 16.0;

// The smallest reciprocal condition (1-norm estimate) of a cross-product
// matrix Z'Z, its columns centred and scaled to unit length, that the
// normal equations can honour: the condition of Z'Z is the square of the
// columns' own, and with it at most 2^-10 / eps the coefficients keep about
// three decimal digits and their standard errors more. Beyond it working
// precision cannot separate the columns.
constexpr double kCrossProductReciprocalConditionLimit = 1024.0 * std::numeric_limits<double>::epsilon();

// Whether the count values are all equal, that is their deviations from a
// corrected mean are exactly zero. Values that differ at all are data, not
// noise, however small their spread against their level. A range of one
// value (or none) is constant.
bool rangeIsConstant(const double* values, std::int32_t count);

// Whether count residuals whose squares sum to sse are no larger than the
// rounding that computing a fit can leave on data of magnitude level (the
// largest magnitude of the values, or of the values and the fitted values):
// their root mean square at most kExactFitUlps eps level. A sum of 0 is
// exact. The caller keeps sse and level on one scale (both scaled by the
// same power of two where the squares would leave the double range).
bool fitIsExact(double sse, std::int32_t count, double level);

// The same on the residuals themselves: exact when the root mean square of
// residual[i] is at most kExactFitUlps eps level; computed on values scaled
// by a power of two, so that no square overflows or underflows.
bool residualsAreExact(const double* residuals, std::int32_t count, double level);

// Whether a quantity of largest magnitude largest, formed by a recursion of
// steps steps each of which sums terms of magnitude at most level (an
// exact cancellation such as 1 less weights that sum to 1, carried
// forward), is no more than the rounding of those sums: at most
// kExactFitUlps eps level per step, accumulated over the steps. Zero is
// rounding.
bool sumIsRounding(double largest, double level, std::int32_t steps);

// Whether a reciprocal condition estimate of a cross-product matrix of
// centred unit-length columns says the design is singular at working
// precision (below kCrossProductReciprocalConditionLimit, or not a number).
bool crossProductIsSingular(double reciprocalCondition);

// The reciprocal condition estimate (1-norm) of the n x n column-major
// matrix a, from its LU factors with partial pivoting (a is left as it is);
// 0 when a pivot is zero or an element is not finite.
double reciprocalCondition(const double* a, std::int32_t n);

// ---- differenced data -------------------------------------------------------

// Whether count values, each a difference (of any order) of data whose
// largest magnitude is level, vary only by the rounding those data carry.
// Each datum is off from the number it stands for by a few units in its
// last place, and a difference operator whose coefficients' magnitudes sum
// to weight (2 for one lag difference, 2^k for k of them) carries up to
// weight times that into a difference: the differences are constant when
// their spread (largest less smallest) is at most kExactFitUlps eps level
// weight. The differences of a decimal straight line (0.5, 0.7, 0.9, ...)
// are constant by this rule; differences that vary by more, however little
// against the level (timestamps that jitter by a millisecond), are data.
// Equal values are constant; a value or a level that is not finite is not.
bool differencesAreRounding(const double* values, std::int32_t count, double level, double weight);

}  // namespace qd

#endif
