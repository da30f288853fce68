// Small routines that many compute methods share: the normalisation of
// seasonal or decomposition factors, the list of autocorrelations of a
// range written into a series, and the storing of one fitted or forecast
// value of a method into an observation.
#ifndef QD_SERIESCOMPUTE_SHAREDROUTINES_H
#define QD_SERIESCOMPUTE_SHAREDROUTINES_H

#include <cmath>
#include <cstdint>
#include <vector>

#include "Matrix/Series.h"

namespace qd {

// Normalises n factors in place. Mode 1 (additive): the mean is subtracted,
// so they sum to 0. Mode 2 (multiplicative): factors at or below 1e-12
// become 1.0, then all are scaled to sum n (nothing more when the absolute
// sum is below 1e-12). Other modes, and n < 1, change nothing.
void normalizeSeasonalIndexes(std::int32_t n, std::int32_t mode, double* factors);

// Appends to target one computed observation (empty description) per lag
// 1 .. numLagValues holding the source range's autocorrelation at that lag,
// all computed with one sum of squared deviations of the range.
void autocorrelationsToSeries(Series& source, Series& target, std::int32_t last, std::int32_t count,
                              std::int32_t numLagValues);

// Records one value of a forecasting method for observation `index`: an
// index at or beyond n (the count before the method began appending) first
// appends a computed observation described by the decimal text of
// index - n; the observation stores the value under methodCode and under
// QD_FORECAST, and a computed observation also takes it as its value. The
// series' value arrays are marked stale as far as they changed.
void storeFittedValue(Series& series, std::int32_t index, std::int32_t n, std::int32_t methodCode,
                      double value);

// ---- sums of values near the limits of a double --------------------------
//
// The statistics first compute in the plain form, which keeps their results
// bit for bit; only when that form overflows do they compute again from
// ScaledDeviations, and a result that a double still cannot hold fails
// through finiteResult().

// The deviations from their mean of `count` values starting at values[first],
// computed on the values multiplied by 2^-exponent, the power of two that
// brings the largest magnitude below 1 (exactly, but for values so small
// next to the largest that they do not count). Sums of their powers cannot
// overflow; a sum of products of p deviations stands for that sum times
// 2^(p * exponent).
class ScaledDeviations {
public:
    ScaledDeviations(const double* values, std::int32_t first, std::int32_t count);
    // The scaled deviation of values[i].
    double operator()(std::int32_t i) const;
    // The sum of the power-th powers of the scaled deviations of the range.
    double powerSum(int power) const;
    // The sum of d(i) d(i + lag) over the range (its first count - lag
    // values).
    double laggedProductSum(std::int32_t lag) const;

    std::int32_t exponent;
    double mean;  // the mean of the scaled values
    // The mean of the scaled values' differences from `mean`: what the
    // rounded mean misses. The deviations are taken from mean + correction
    // without forming that sum, so that a constant range has deviations of
    // exactly 0 and a nearly constant one keeps its digits.
    double correction;

private:
    const double* values_;
    std::int32_t first_;
    std::int32_t count_;
};

// The plain deviations values[i] - mean of a range of `count` values
// starting at values[first]: the sum of d(i) d(i + lag) over its first
// count - lag values, and over all of them the sum of the deviations and of
// their magnitudes, which say whether the mean drifted (deviationsDrift).
struct LaggedDeviationSums {
    double product;
    double drift;
    double spread;
};
LaggedDeviationSums laggedDeviationSums(const double* values, std::int32_t first, std::int32_t count,
                                        std::int32_t lag, double mean);

// The errors actual - fitted of `count` observations starting at `first`,
// multiplied by 2^-exponent, the power of two that brings the largest error
// below 1 (each error is formed from the halved values, so that none
// overflows): sums of their powers neither overflow nor lose digits below
// the normal range. A sum of products of p errors stands for that sum times
// 2^(p * exponent).
class ScaledErrors {
public:
    ScaledErrors(const double* actual, const double* fitted, std::int32_t first, std::int32_t count);
    // The scaled error of observation i.
    double operator()(std::int32_t i) const;
    // The sum of the power-th powers of the scaled errors of the range.
    double powerSum(int power) const;
    // The sum of their magnitudes.
    double absoluteSum() const;

    std::int32_t exponent;

private:
    const double* actual_;
    const double* fitted_;
    std::int32_t first_;
    std::int32_t count_;
};

// The largest magnitude among values[first .. end - 1] (0.0 for none).
inline double largestMagnitude(const double* values, std::int32_t first, std::int32_t end)
{
    double largest = 0.0;
    for (std::int32_t i = first; i < end; ++i)
        largest = std::fmax(largest, std::fabs(values[i]));
    return largest;
}

// The binary exponent e of a magnitude (m 2^e with m in [0.5, 1)): 2^-e
// brings it below 1. 0 for 0 and for a value that is not finite.
inline std::int32_t binaryExponent(double magnitude)
{
    int e = 0;
    if (magnitude > 0.0 && std::isfinite(magnitude))
        std::frexp(magnitude, &e);
    return e;
}

// binaryExponent(largest) where `largest` lies outside [2^-band, 2^band]:
// the power of two a fitted method scales its data by, so that its sums of
// squares neither overflow nor underflow; 0 (the data as they are) inside.
inline std::int32_t outOfBandExponent(double largest, int band)
{
    if (largest >= std::ldexp(1.0, -band) && largest <= std::ldexp(1.0, band))
        return 0;
    return binaryExponent(largest);
}

// Whether a sum of squares (or of other even powers) computed in the plain
// form cannot be trusted: it overflowed or is NaN, or it is below 2^-960,
// where squares under the normal range of a double may have lost their
// digits (0 included: a range of zero deviations costs one careful pass).
bool squareSumNeedsCare(double sum);

// Whether deviations taken from a computed mean drift: their sum is more
// than 2^-38 of the sum of their magnitudes, so that the mean is off by
// more than rounding against the spread (a constant or nearly constant
// range of large values). Ordinary data stay far below this bound.
bool deviationsDrift(double deviationSum, double absoluteSum);

// The sum of the squared deviations over `divisor`, from the plain sum
// `ssd` of the range's squared deviations where it can be trusted, else
// from the scaled deviations; +Inf when a double cannot hold it.
double squaredDeviationsOver(const double* values, std::int32_t first, std::int32_t count, double ssd,
                             double divisor);
// The root of the same, taken before scaling back.
double rootSquaredDeviationsOver(const double* values, std::int32_t first, std::int32_t count, double ssd,
                                 double divisor);
// The same two for the squared errors, from their plain sum `sse`.
double squaredErrorsOver(const double* actual, const double* fitted, std::int32_t first, std::int32_t count,
                         double sse, double divisor);
double rootSquaredErrorsOver(const double* actual, const double* fitted, std::int32_t first, std::int32_t count,
                             double sse, double divisor);

// The skewness (power 3) or the plain kurtosis (power 4) of a range: the
// central sum of that power over count - 1, divided by that power of the
// standard deviation, cached under `type` (with the range checks of the
// variance); 0, not cached, for a constant range. Free of the data's unit:
// the scaled deviations serve where the plain powers could overflow or
// lose digits, or where the mean drifted from the values.
double centralMomentRatio(Series& series, std::int32_t last, std::int32_t count, int power, std::int32_t type);

// (x - y) / base, formed on the three values scaled by a power of two where
// the difference overflows; +-Inf only where a double cannot hold the ratio.
double relativeDifference(double x, double y, double base);
// |(actual - forecast) / actual| in the same way.
double relativeError(double actual, double forecast);

// Relative differences beyond a double: (x - y) / base is below 2^k in
// magnitude for k = relativeDifferenceExponent(x, y, base) (a very negative
// k for x == y), and scaledRelativeDifference gives it multiplied by
// 2^-exponent, formed without overflow: sums of such terms on one exponent
// neither overflow nor depend on the terms' own range. base must not be 0.
std::int32_t relativeDifferenceExponent(double x, double y, double base);
double scaledRelativeDifference(double x, double y, double base, std::int32_t exponent);

// The sum of |(actual[i] - forecast[i]) / actual[i]| over the listed
// observations, divided by divisor: scaled where a term or the sum passes
// the largest double, +-Inf only where a double cannot hold the result.
double meanRelativeError(const double* actual, const double* forecast, const std::vector<std::int32_t>& indices,
                         double divisor);

// Whether an actual value is the base of no percentage: it is zero. An
// actual value is a datum, not a sum or difference whose operands' rounding
// could leave it as a remainder, so a value that is small beside the other
// values of its range (a spike among them) is data all the same; whether it
// is zero does not depend on the data's unit. A value that is not finite has
// no percentage at all: it, and a fitted value that is not finite, are
// refused (requireFinitePercentageOperands) before this rule is asked.
bool percentageBaseIsZero(double actual);

// Fails with 3004 from path and line unless actual[i] and fitted[i] are
// finite for every i in [first, end).
void requireFinitePercentageOperands(const double* actual, const double* fitted, std::int32_t first,
                                     std::int32_t end, const char* path, std::int32_t line);

// The mean of n terms: their sum over n, or where the sum overflows, the sum
// of the terms each divided by n first.
double meanOfTerms(const double* terms, std::int32_t n);

// x * 2^exponent, +-Inf when a double cannot hold it.
double unscaled(double x, std::int32_t exponent);

// A number held as fraction * 2^exponent, so that differences, products and
// quotients of doubles, and sums of them, are formed where the plain ones
// overflow. A fraction that is not finite stands for a value that is not.
struct ScaledNumber {
    double fraction;
    std::int32_t exponent;
};
// x - y (taken on the halves where the difference overflows).
ScaledNumber scaledDifference(double x, double y);
// A double as a scaled number.
ScaledNumber scaledNumber(double x);
inline ScaledNumber scaledProduct(ScaledNumber x, ScaledNumber y)
{
    return ScaledNumber{x.fraction * y.fraction, x.exponent + y.exponent};
}
inline ScaledNumber scaledQuotient(ScaledNumber x, ScaledNumber y)
{
    return ScaledNumber{x.fraction / y.fraction, x.exponent - y.exponent};
}
// The sum of the terms, formed on the largest exponent among them so that
// no partial sum overflows, and compensated, so that large terms that
// cancel leave the small ones their digits. NaN when a term is not finite.
ScaledNumber scaledSum(const std::vector<ScaledNumber>& terms);
// The value of a scaled number: +-Inf when a double cannot hold it, NaN
// when its fraction is not a number.
inline double unscaled(ScaledNumber x)
{
    return unscaled(x.fraction, x.exponent);
}

// value itself; a value that is not finite fails with 3004 from `path`, so
// that no statistic stores an overflow as a result.
double finiteResult(double value, const char* path, std::int32_t line);

// value itself when it is finite and every actual value of the range (last,
// count; the sentinels resolved, the range already checked by the caller)
// is finite; otherwise fails with 3004 from `path`: a statistic of values
// that are not all numbers stores nothing, whatever its own formula made of
// them (a NaN skipped by a comparison, an infinite extreme).
double finiteOverRange(Series& series, std::int32_t last, std::int32_t count, double value, const char* path,
                       std::int32_t line);

// Older names of the last two routines.
inline void autocorrelationSeries(Series& source, Series& target, std::int32_t last, std::int32_t count,
                                  std::int32_t numLags)
{
    autocorrelationsToSeries(source, target, last, count, numLags);
}
inline void storeMethodForecast(Series& series, std::int32_t index, std::int32_t n, std::int32_t quantityType,
                                double value)
{
    storeFittedValue(series, index, n, quantityType, value);
}

} // namespace qd

#endif
