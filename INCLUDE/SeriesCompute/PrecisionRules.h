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

// The most that sums and recursions over data of magnitude L leave as
// their rounding, in units of eps L (isRoundingAtLevel, sumIsRounding,
// differencesAreRounding): a few eps L.
constexpr double kSumRoundingEps = 16.0;

// The largest root mean square of an exact fit's residuals, in units of
// its rounding allowance (roundingAllowance: the rounding that holding each
// value and forming its fitted value can leave between them); residuals of
// a few units in the last place and more are the data's own.
constexpr double kExactFitResidualAllowances = 2.0;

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

// Half a unit in the last place of v (of the spacing of the doubles at
// |v|); below 2^-1021, where that half is below the smallest positive
// double, the smallest positive double 2^-1074 (rounded up, never 0). 0 for
// 0, NaN for a value that is not finite.
double halfUnitInLastPlace(double v);

// The root mean square over i < count of the rounding that can stand
// between values[i] and fitted[i] when the fit is exact: half a unit in the
// last place of each, plus `carried` (rounding that every value carries from
// the data it was formed from, such as a difference of values at a higher
// level). Measured on the values at hand, so a change of unit or level
// changes it with them. With terms, fitted[i] was formed from terms whose
// magnitudes add up to terms[i] (a regression's coefficients times its
// regressors, as the method that formed it recorded): their rounding, eps
// terms[i], is added. NaN when a value, a fitted value, a term or `carried`
// is not finite; 0 for no values.
double roundingAllowance(const double* values, const double* fitted, std::int32_t count, double carried = 0.0,
                         const double* terms = nullptr);

// Whether count residuals whose squares sum to sse are no larger than the
// rounding of an exact fit: their root mean square at most
// kExactFitResidualAllowances times allowance (roundingAllowance of the
// values and fitted values). A sum of 0 is exact; a sum or an allowance that is not a
// number, or an infinite sum, is not. The caller keeps sse and allowance on
// one scale (sse scaled by 4^-k, allowance by 2^-k).
bool fitIsWithinRounding(double sse, std::int32_t count, double allowance);

// The same on the residuals themselves, formed on values scaled by a power
// of two so that no square overflows or underflows. Residuals that are not
// finite are not exact.
bool residualsAreWithinRounding(const double* residuals, std::int32_t count, double allowance);

// Whether a value is no larger than the rounding of sums over data of
// magnitude level: |value| at most kSumRoundingEps eps level (0 is; a value
// that is not a number is not).
bool isRoundingAtLevel(double value, double level);

// Whether a quantity of largest magnitude largest, formed by a recursion of
// steps steps each of which sums terms of magnitude at most level (an
// exact cancellation such as 1 less weights that sum to 1, carried
// forward), is no more than the rounding of those sums: at most
// kSumRoundingEps eps level per step, accumulated over the steps. Zero is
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
// their spread (largest less smallest) is at most kSumRoundingEps eps level
// weight. The differences of a decimal straight line (0.5, 0.7, 0.9, ...)
// are constant by this rule; differences that vary by more, however little
// against the level (timestamps that jitter by a millisecond), are data.
// Equal values are constant; a value or a level that is not finite is not.
bool differencesAreRounding(const double* values, std::int32_t count, double level, double weight);

}  // namespace qd

#endif
