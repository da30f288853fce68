/*
 * Numeric helpers for series statistics and forecasting: normalizing seasonal indexes, writing a
 * correlogram into a series, storing fitted values, and forming sums, means and ratios that still
 * work for data near the ends of the double range. Each guarded routine first takes the plain
 * result and keeps it when it is finite and in range. Only otherwise does it redo the work on
 * values scaled by a power of two, through ScaledDeviations, ScaledErrors, RatioParts or
 * ScaledNumber, and then restore the scale with unscaled. Scaling with ldexp changes only the
 * exponent, so the scaled paths keep every digit unless a value reaches the subnormal range.
 */
#include "SeriesCompute/SharedRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Matrix/MVRBaseException.h"
#include "Matrix/Observation.h"
#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/StatisticsCache.h"
#include "SeriesCompute/WorkCount.h"

namespace qd {

// Mode 1 subtracts the mean so that the indexes sum to 0. Mode 2 first sets each factor at or
// below 1e-12 to 1 and then scales the factors so that they sum to n. For example, n = 4 with {2,
// 0, 1, 1} becomes {2, 1, 1, 1}, the sum is 5, the scale is 0.8, and the result is {1.6, 0.8, 0.8,
// 0.8}. Any other mode leaves the factors unchanged.
void normalizeSeasonalIndexes(std::int32_t n, std::int32_t mode, double* factors)
{
    if (n < 1)
        return;
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (mode == 2 && factors[i] <= 1e-12)
            factors[i] = 1.0;
        sum += factors[i];
    }
    if (mode == 1) {
        const double m = sum / n;
        for (std::int32_t i = 0; i < n; ++i)
            factors[i] -= m;
    } else if (mode == 2) {
        if (std::fabs(sum) < 1e-12)
            return;
        const double scale = n / sum;
        for (std::int32_t i = 0; i < n; ++i)
            factors[i] *= scale;
    }
}

void autocorrelationsToSeries(Series& source, Series& target, std::int32_t last, std::int32_t count,
                              std::int32_t numLagValues)
{
    // The sum of squared deviations is taken once and passed to every lag's autocorrelation as its
    // shared denominator.
    const double ssd = sumSquaredDeviation(source, last, count);
    resolveSeriesRange(source, last, count);
#ifdef QD_COUNT_WORK
    noteWork(WorkKind::Correlogram, source.values(0) + (last - count + 1), count, numLagValues);
#endif
    // Room for all the lags at once; a lag beyond the range fails before it
    // is appended, so no room is made for more lags than the range has.
    if (numLagValues > 64 && numLagValues >= target.numObservations() && numLagValues <= count)
        target.reserve(numLagValues);
    // Lags 1 to numLagValues are appended in order, each as a computed observation with an empty
    // label.
    for (std::int32_t lag = 1; lag <= numLagValues; ++lag)
        target.addObservation(autocorrelation(source, last, count, lag, ssd), QD_COMPUTED, FdCString());
}

// Records value as the fitted value of observation index under methodCode and under QD_FORECAST.
// An index at or beyond n first appends a computed observation labelled with its offset past the
// data, for example index 12 with n = 10 gives the label "2".
void storeFittedValue(Series& series, std::int32_t index, std::int32_t n, std::int32_t methodCode,
                      double value)
{
    if (index >= n) {
        char text[24];
        // The difference is formed in long long and printed into 24 bytes, which hold any long
        // long in decimal with its sign and terminator.
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(index) - n);
        series.addObservation(value, QD_COMPUTED, FdCString(static_cast<const char*>(text)));
    }
    Observation& observation = series.observation(index);
    observation.storedResults.store(methodCode, value);
    observation.storedResults.store(QD_FORECAST, value);
    // The fitted values have changed, and so has the value of a computed
    // observation that takes a new one: the arrays no longer match.
    bool valueChanged = false;
    // The negated equality also treats an old NaN value as changed, so a NaN is replaced.
    if (observation.originType == QD_COMPUTED && !(observation.value == value)) {
        observation.value = value;
        valueChanged = true;
    }
    // Values are marked dirty only when a computed value changed, but forecasts are marked dirty
    // on every call because a fitted value was always stored.
    if (valueChanged)
        series.valueCache.setValuesDirty(true);
    series.valueCache.setForecastsDirty(true);
}

// Deviations from the mean on values scaled by 2^-exponent, where exponent comes from the largest
// magnitude in the range, so that their powers neither overflow nor underflow. Callers restore the
// scale by power times exponent. An empty range gives a mean and correction of 0.
ScaledDeviations::ScaledDeviations(const double* values, std::int32_t first, std::int32_t count)
    : exponent(0), mean(0.0), correction(0.0), values_(values), first_(first), count_(count)
{
    exponent = binaryExponent(largestMagnitude(values, first, first + count));
    double sum = 0.0;
    for (std::int32_t i = first; i < first + count; ++i)
        sum += std::ldexp(values[i], -exponent);
    mean = count > 0 ? sum / count : 0.0;
    // In exact arithmetic the scaled deviations would sum to 0. Their mean here is the rounding
    // left in the mean, and operator() subtracts it as a second correction.
    double drift = 0.0;
    for (std::int32_t i = first; i < first + count; ++i)
        drift += std::ldexp(values[i], -exponent) - mean;
    correction = count > 0 ? drift / count : 0.0;
}

double ScaledDeviations::operator()(std::int32_t i) const
{
    return (std::ldexp(values_[i], -exponent) - mean) - correction;
}

namespace {

// The sum over first .. first + count - 1 of the power-th powers of term(i).
template <class Term>
double sumOfPowers(const Term& term, std::int32_t first, std::int32_t count, int power)
{
    double sum = 0.0;
    for (std::int32_t i = first; i < first + count; ++i) {
        const double d = term(i);
        double product = 1.0;
        for (int k = 0; k < power; ++k)
            product *= d;
        sum += product;
    }
    return sum;
}

}  // namespace

double ScaledDeviations::powerSum(int power) const
{
    return sumOfPowers(*this, first_, count_, power);
}

// Only pairs whose later member is still in the range are summed, so a lag of count or more gives
// 0.
double ScaledDeviations::laggedProductSum(std::int32_t lag) const
{
    double sum = 0.0;
    for (std::int32_t i = first_; i < first_ + count_ - lag; ++i)
        sum += (*this)(i) * (*this)(i + lag);
    return sum;
}

// Over the range, product sums the deviation pairs that lie lag apart and stay inside the range.
// drift is the plain sum of deviations and spread the sum of their magnitudes, which are the two
// inputs deviationsDrift compares.
LaggedDeviationSums laggedDeviationSums(const double* values, std::int32_t first, std::int32_t count,
                                        std::int32_t lag, double mean)
{
    LaggedDeviationSums sums{0.0, 0.0, 0.0};
    const std::int32_t end = first + count;
    for (std::int32_t i = first; i < end; ++i) {
        const double d = values[i] - mean;
        if (i + lag < end)
            sums.product += d * (values[i + lag] - mean);
        sums.drift += d;
        sums.spread += std::fabs(d);
    }
    return sums;
}

// The halves are subtracted because the full difference of two finite values can overflow, for
// example 1.5e308 - (-1.5e308). The exponent is one above that of the largest half-error, so each
// scaled error is the full error over 2^exponent.
ScaledErrors::ScaledErrors(const double* actual, const double* fitted, std::int32_t first, std::int32_t count)
    : exponent(0), actual_(actual), fitted_(fitted), first_(first), count_(count)
{
    // Half of every error cannot overflow; the largest half sets the scale.
    double largest = 0.0;
    for (std::int32_t i = first; i < first + count; ++i)
        largest = std::fmax(largest, std::fabs(std::ldexp(actual[i], -1) - std::ldexp(fitted[i], -1)));
    exponent = binaryExponent(largest) + 1;
}

double ScaledErrors::operator()(std::int32_t i) const
{
    // Multiplying the half-error by 2^(1 - exponent) doubles it back and divides it by 2^exponent
    // in a single exact step.
    return std::ldexp(std::ldexp(actual_[i], -1) - std::ldexp(fitted_[i], -1), 1 - exponent);
}

double ScaledErrors::powerSum(int power) const
{
    return sumOfPowers(*this, first_, count_, power);
}

double ScaledErrors::absoluteSum() const
{
    double sum = 0.0;
    for (std::int32_t i = first_; i < first_ + count_; ++i)
        sum += std::fabs((*this)(i));
    return sum;
}

// True for a sum below 2^-960, for an infinite sum, and for a NaN, which fails both comparisons. A
// zero sum also takes the scaled path, where it again gives 0.
bool squareSumNeedsCare(double sum)
{
    static const double smallest = std::ldexp(1.0, -960);
    return !(sum >= smallest && sum <= std::numeric_limits<double>::max());
}

// The deviations count as drifting when their sum exceeds 2^-38 of their absolute sum. For
// example, an absolute sum of 2^38 tolerates a sum up to 1, which indicates how much accuracy the
// mean has lost.
bool deviationsDrift(double deviationSum, double absoluteSum)
{
    return std::fabs(deviationSum) > std::ldexp(absoluteSum, -38);
}

double squaredDeviationsOver(const double* values, std::int32_t first, std::int32_t count, double ssd,
                             double divisor)
{
    // In range, the given sum is used directly. Otherwise it is recomputed on the scaled
    // deviations, and squares are unscaled by twice the exponent.
    if (!squareSumNeedsCare(ssd))
        return ssd / divisor;
    const ScaledDeviations scaled(values, first, count);
    return unscaled(scaled.powerSum(2) / divisor, 2 * scaled.exponent);
}

double rootSquaredDeviationsOver(const double* values, std::int32_t first, std::int32_t count, double ssd,
                                 double divisor)
{
    if (!squareSumNeedsCare(ssd))
        return std::sqrt(ssd / divisor);
    const ScaledDeviations scaled(values, first, count);
    // Since sqrt(2^(2e)) = 2^e, the root is unscaled by the exponent alone.
    return unscaled(std::sqrt(scaled.powerSum(2) / divisor), scaled.exponent);
}

double squaredErrorsOver(const double* actual, const double* fitted, std::int32_t first, std::int32_t count,
                         double sse, double divisor)
{
    if (!squareSumNeedsCare(sse))
        return sse / divisor;
    const ScaledErrors scaled(actual, fitted, first, count);
    return unscaled(scaled.powerSum(2) / divisor, 2 * scaled.exponent);
}

double rootSquaredErrorsOver(const double* actual, const double* fitted, std::int32_t first, std::int32_t count,
                             double sse, double divisor)
{
    if (!squareSumNeedsCare(sse))
        return std::sqrt(sse / divisor);
    const ScaledErrors scaled(actual, fitted, first, count);
    return unscaled(std::sqrt(scaled.powerSum(2) / divisor), scaled.exponent);
}

// The cached ratio of the power-th central moment to sd^power, with both the moment and sd taken
// over n - 1. power 3 gives a skewness and any other power is treated as 4. A zero sd returns 0
// and is not cached.
double centralMomentRatio(Series& series, std::int32_t last, std::int32_t count, int power, std::int32_t type)
{
    const CacheRule rule{type, StatisticInputs::VALUES, 2};
    return cachedStatistic(series, last, count, rule, [&](StatisticRange range) -> StatisticValue {
        const std::int32_t first = range.first();
        const std::int32_t n = range.count;
        const double ssd = sumSquaredDeviation(series, range.last, n);
        const double m = meanOfValues(series, range.last, n);
        const double* a = series.values(0);
        const double sd = rootSquaredDeviationsOver(a, first, n, ssd, n - 1);
        if (sd == 0.0)
            return StatisticValue::notCached(0.0);
        double sum = 0.0;
        double drift = 0.0;
        double spread = 0.0;
        // One pass gathers the power sum together with the drift and spread, which decide whether
        // the plain result can be kept.
        for (std::int32_t i = first; i <= range.last; ++i) {
            const double d = a[i] - m;
            const double d2 = d * d;
            sum += power == 3 ? d2 * d : d2 * d2;
            drift += d;
            spread += std::fabs(d);
        }
        const double sd2 = sd * sd;
        const double denominator = power == 3 ? sd2 * sd : sd2 * sd2;
        const double result = (sum / (n - 1)) / denominator;
        // Deviations whose fourth powers stay well inside a double.
        static const double smallest = std::ldexp(1.0, -200);
        static const double largest = std::ldexp(1.0, 200);
        // The plain ratio is kept only when it is finite, sd lies within 2^-200 to 2^200 and the
        // mean has not drifted. Because the ratio has no scale, the scaled path needs no
        // unscaling.
        if (std::isfinite(result) && std::isfinite(denominator) && sd >= smallest && sd <= largest &&
            !deviationsDrift(drift, spread))
            return result;
        // A ratio free of scale: the same on the scaled deviations.
        const ScaledDeviations scaled(a, first, n);
        const double s2 = scaled.powerSum(2) / (n - 1);
        if (s2 == 0.0)
            return StatisticValue::notCached(0.0);
        // s2 * sqrt(s2) is the scaled sd cubed, matching sd2 * sd in the plain path.
        const double scaledDenominator = power == 3 ? s2 * std::sqrt(s2) : s2 * s2;
        return (scaled.powerSum(power) / (n - 1)) / scaledDenominator;
    });
}

// When (x - y) / base overflows, all three operands are scaled by a common power of two before
// dividing, which leaves the ratio unchanged. For example, x = 1e308, y = -1e308 and base = 1e308
// give 2. A zero base still gives a non-finite result.
double relativeDifference(double x, double y, double base)
{
    const double ratio = (x - y) / base;
    if (std::isfinite(ratio))
        return ratio;
    const std::int32_t e = binaryExponent(std::fmax(std::fabs(base), std::fmax(std::fabs(x), std::fabs(y))));
    return (std::ldexp(x, -e) - std::ldexp(y, -e)) / std::ldexp(base, -e);
}

double relativeError(double actual, double forecast)
{
    return std::fabs(relativeDifference(actual, forecast, actual));
}

namespace {

// (x - y) / base as fraction 2^exponent, the fraction below 2 in magnitude
// (0 for x == y); the difference is taken on the halves where it
// overflows.
struct RatioParts {
    double fraction;
    std::int32_t exponent;
};

// frexp puts both mantissas in [0.5, 1), so the fraction lies in (0.5, 2) in magnitude. For
// example, x = 3, y = 1 and base = 8 give d = 0.5 * 2^2 and base = 0.5 * 2^4, so the fraction is 1
// and the exponent is -2, which is 0.25.
RatioParts relativeDifferenceParts(double x, double y, double base)
{
    double d = x - y;
    int shift = 0;
    if (!std::isfinite(d)) {
        d = std::ldexp(x, -1) - std::ldexp(y, -1);
        shift = 1;
    }
    int ed = 0;
    int eb = 0;
    const double md = std::frexp(d, &ed);
    const double mb = std::frexp(base, &eb);
    return RatioParts{md / mb, ed - eb + shift};
}

// Below every exponent a finite ratio can have.
constexpr std::int32_t kNoExponent = -100000;

}  // namespace

// The result is one above the parts' exponent, so the ratio's magnitude is below 2^result. A zero
// difference gives kNoExponent, which never wins a maximum.
std::int32_t relativeDifferenceExponent(double x, double y, double base)
{
    const RatioParts parts = relativeDifferenceParts(x, y, base);
    return parts.fraction == 0.0 ? kNoExponent : parts.exponent + 1;
}

// The ratio over 2^exponent. Zero differences and gaps beyond kNoExponent give 0.
double scaledRelativeDifference(double x, double y, double base, std::int32_t exponent)
{
    const RatioParts parts = relativeDifferenceParts(x, y, base);
    if (parts.fraction == 0.0 || parts.exponent - exponent < kNoExponent)
        return 0.0;
    return std::ldexp(parts.fraction, parts.exponent - exponent);
}

// The plain mean of the relative errors is kept when finite. Otherwise every term is rescaled
// below 1 on the largest term's exponent and divided by divisor before summing, so the sum cannot
// overflow, and the total is then unscaled.
double meanRelativeError(const double* actual, const double* forecast, const std::vector<std::int32_t>& indices,
                         double divisor)
{
    double sum = 0.0;
    for (std::int32_t i : indices)
        sum += relativeError(actual[i], forecast[i]);
    const double mean = sum / divisor;
    if (std::isfinite(mean))
        return mean;
    // Every term below 1 on the largest term's exponent.
    std::int32_t exponent = kNoExponent;
    for (std::int32_t i : indices)
        exponent = std::max(exponent, relativeDifferenceExponent(actual[i], forecast[i], actual[i]));
    double scaledSum = 0.0;
    for (std::int32_t i : indices)
        scaledSum += std::fabs(scaledRelativeDifference(actual[i], forecast[i], actual[i], exponent)) / divisor;
    return unscaled(scaledSum, exponent);
}

bool percentageBaseIsZero(double actual)
{
    return actual == 0.0;
}

// The first non-finite actual or fitted value in [first, end) throws DividedByZero at the caller's
// path and line.
void requireFinitePercentageOperands(const double* actual, const double* fitted, std::int32_t first,
                                     std::int32_t end, const char* path, std::int32_t line)
{
    for (std::int32_t i = first; i < end; ++i)
        if (!std::isfinite(actual[i]) || !std::isfinite(fitted[i]))
            qdThrow(path, line, ErrorCode::DividedByZero);
}

// When the plain mean overflows, each term is divided by n before summing. n = 0 gives 0, because
// the NaN from 0 / 0 leads into an empty second loop.
double meanOfTerms(const double* terms, std::int32_t n)
{
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        sum += terms[i];
    const double mean = sum / n;
    if (std::isfinite(mean))
        return mean;
    double shared = 0.0;
    for (std::int32_t i = 0; i < n; ++i)
        shared += terms[i] / n;
    return shared;
}

double unscaled(double x, std::int32_t exponent)
{
    return std::ldexp(x, exponent);
}

// A finite x becomes a fraction in [0.5, 1) with its exponent, or 0 with exponent 0. Infinities
// and NaN pass through as the fraction with exponent 0.
ScaledNumber scaledNumber(double x)
{
    int e = 0;
    const double m = std::isfinite(x) ? std::frexp(x, &e) : x;
    return ScaledNumber{m, e};
}

// A non-finite input keeps its own non-finite difference. Only an overflow from two finite values
// takes the halves and adds one to the exponent.
ScaledNumber scaledDifference(double x, double y)
{
    const double d = x - y;
    if (std::isfinite(d) || !std::isfinite(x) || !std::isfinite(y))
        return scaledNumber(d);
    // Two finite values whose difference overflows: their halves do not.
    ScaledNumber half = scaledNumber(std::ldexp(x, -1) - std::ldexp(y, -1));
    half.exponent += 1;
    return half;
}

// A non-finite term makes the whole sum NaN, since t.fraction - t.fraction is NaN for infinities
// and NaN alike. An all-zero list gives {0, 0}. Otherwise the terms are added on the largest
// nonzero exponent.
ScaledNumber scaledSum(const std::vector<ScaledNumber>& terms)
{
    std::int32_t largest = kNoExponent;
    for (const ScaledNumber& t : terms) {
        if (!std::isfinite(t.fraction))
            return ScaledNumber{t.fraction - t.fraction, 0};
        if (t.fraction != 0.0)
            largest = std::max(largest, t.exponent);
    }
    if (largest == kNoExponent)
        return ScaledNumber{0.0, 0};
    // Every term below 2 in magnitude on the largest exponent: the sum of n
    // of them stays below 2n. Compensated (Neumaier), so that large terms
    // that cancel (two opposite errors beyond a double) leave the small
    // ones their digits.
    double sum = 0.0;
    double compensation = 0.0;
    for (const ScaledNumber& t : terms) {
        if (t.fraction == 0.0 || t.exponent - largest <= kNoExponent)
            continue;
        const double x = std::ldexp(t.fraction, t.exponent - largest);
        const double next = sum + x;
        // The Neumaier step keeps the low-order bits lost in sum + x, taking them from whichever
        // operand is larger in magnitude.
        compensation += std::fabs(sum) >= std::fabs(x) ? (sum - next) + x : (x - next) + sum;
        sum = next;
    }
    return ScaledNumber{sum + compensation, largest};
}

double finiteResult(double value, const char* path, std::int32_t line)
{
    if (!std::isfinite(value))
        qdThrow(path, line, ErrorCode::DividedByZero);
    return value;
}

// Throws DividedByZero if any value in the resolved range last - count + 1 to last is non-finite,
// or if value itself is non-finite. Otherwise returns value.
double finiteOverRange(Series& series, std::int32_t last, std::int32_t count, double value, const char* path,
                       std::int32_t line)
{
    resolveSeriesRange(series, last, count);
    const double* a = series.values(0);
    for (std::int32_t i = last - count + 1; i <= last; ++i)
        if (!std::isfinite(a[i]))
            qdThrow(path, line, ErrorCode::DividedByZero);
    return finiteResult(value, path, line);
}

} // namespace qd
