// Small pieces shared by the smoothing methods: the checks of smoothing
// constants and forecast horizons, the starting mean of the Brown and
// adaptive methods, a guard that puts working fields back on every exit, and
// the work arrays that keep a fit independent of the data's unit.
#ifndef QD_SERIESCOMPUTE_SMOOTHINGSUPPORT_H
#define QD_SERIESCOMPUTE_SMOOTHINGSUPPORT_H

#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/Series.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"
#include "SeriesCompute/StatisticsCache.h"

namespace qd {

// A double parameter asks to be fitted only when it is exactly -3.0.
inline bool isComputeSentinel(double value)
{
    return value == -3.0;
}

// -3.0, or a number in [0, 1] ([0, 1) when upperOpen). A value that is not
// a number is never legal.
inline bool isLegalSmoothingConstant(double value, bool upperOpen = false)
{
    if (isComputeSentinel(value))
        return true;
    return value >= 0.0 && (upperOpen ? value < 1.0 : value <= 1.0);
}

// Places needed for `count` observations and `extra` more: a total that
// does not fit the value arrays' 32-bit sizes cannot be allocated. Called
// before anything is written, so that n + h and every index derived from
// it stay inside 32 bits.
inline void checkForecastLength(std::int64_t count, std::int64_t extra)
{
    if (count + extra > std::numeric_limits<std::int32_t>::max())
        throw std::bad_alloc();
}

// The mean of the values of observations s, s + 1 and s + 2, as far as
// they exist (s < n).
inline double startingMean(const double* values, std::int32_t s, std::int32_t n)
{
    const std::int32_t end = (n - s < 3) ? n : s + 3;
    double sum = 0.0;
    for (std::int32_t i = s; i < end; ++i)
        sum += values[i];
    return sum / (end - s);
}

// Writes level + m trend for m = 1 .. h after observation n - 1 into the
// forecast array and, as the value of each period beyond the data, into the
// values array.
inline void writeTrendForecasts(double* forecasts, double* values, std::int32_t n, std::int32_t h, double level,
                                double trend)
{
    for (std::int32_t m = 1; m <= h; ++m) {
        const double f = level + m * trend;
        forecasts[n - 1 + m] = f;
        values[n - 1 + m] = f;
    }
}

// Copies a field on construction and writes the copy back on destruction.
template <typename T>
class RestoreOnExit {
public:
    explicit RestoreOnExit(T& field) : field_(field), saved_(field) {}
    RestoreOnExit(T& field, const T& value) : field_(field), saved_(value) {}
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;
    ~RestoreOnExit() { field_ = saved_; }

private:
    T& field_;
    T saved_;
};

// ---- data near the ends of the double range --------------------------------
//
// Smoothing is linear in the data: multiplied by a power of two, every
// level, trend, fitted value and one-step error is multiplied by it exactly,
// and every sum of squared errors by its square, so each comparison that
// fits a constant or picks a start comes out as it does on the data
// themselves. Data whose largest magnitude lies in [2^-400, 2^400] are
// smoothed as they are: their squared errors neither overflow nor lose
// digits, and nothing changes for them. Beyond, the squared errors would
// overflow (every trial scoring +Inf) or underflow (every trial scoring 0),
// so the method smooths a copy of the data multiplied by 2^-e, e the binary
// exponent of the largest magnitude, and multiplies what it stores by 2^e.

// The magnitude that relative tests of a fit measure against: the mean
// absolute value of values[first .. end - 1] (0.0 for an empty range).
inline double meanMagnitude(const double* values, std::int32_t first, std::int32_t end)
{
    double sum = 0.0;
    for (std::int32_t i = first; i < end; ++i)
        sum += std::fabs(values[i]);
    return end > first ? sum / (end - first) : 0.0;
}

// The binary exponent of the largest magnitude among values[first ..
// end - 1], or 0 when that magnitude lies in [2^-400, 2^400].
inline int smoothingScaleExponent(const double* values, std::int32_t first, std::int32_t end)
{
    return outOfBandExponent(largestMagnitude(values, first, end), 400);
}

// Sums of values up to `largest` in magnitude, with weights adding up to
// `totalWeight`, are formed on the values times 2^-e and the result taken
// times 2^e: e is 0 (the plain sum) when the sum cannot overflow, else the
// binary exponent of `largest`.
inline int sumScaleExponent(double largest, double totalWeight)
{
    return largest > std::numeric_limits<double>::max() / totalWeight ? binaryExponent(largest) : 0;
}

// The value and forecast arrays a smoothing method works on. They are the
// series' own arrays unless the data of the fit lie beyond [2^-400, 2^400]
// in magnitude; then they are copies holding the data times 2^-e, and
// finish() writes the fitted values and forecasts back times 2^e.
class SmoothingWorkArrays {
public:
    // values and forecasts: the series' arrays with room for n + h places;
    // the data of the fit are values[first .. n - 1].
    SmoothingWorkArrays(double* values, double* forecasts, std::int32_t first, std::int32_t n, std::int32_t h)
        : exponent_(smoothingScaleExponent(values, first, n)),
          first_(first),
          end_(n + h),
          n_(n),
          seriesValues_(values),
          seriesForecasts_(forecasts),
          values_(values),
          forecasts_(forecasts)
    {
        if (exponent_ == 0)
            return;
        scaledValues_.assign(static_cast<std::size_t>(end_), 0.0);
        scaledForecasts_.assign(static_cast<std::size_t>(end_), 0.0);
        for (std::int32_t i = first; i < n; ++i)
            scaledValues_[static_cast<std::size_t>(i)] = std::ldexp(values[i], -exponent_);
        values_ = scaledValues_.data();
        forecasts_ = scaledForecasts_.data();
    }
    SmoothingWorkArrays(const SmoothingWorkArrays&) = delete;
    SmoothingWorkArrays& operator=(const SmoothingWorkArrays&) = delete;

    double* values() const { return values_; }
    double* forecasts() const { return forecasts_; }
    // A level or trend of the work arrays in the data's unit.
    double unscaled(double x) const { return exponent_ == 0 ? x : std::ldexp(x, exponent_); }

    // Puts the fitted values (first .. n - 1) and the forecasts (n .. n + h
    // - 1, also the values of those periods) into the series' arrays in the
    // data's unit. A fitted value or forecast that a double cannot hold
    // fails with 3004 from `path`, before anything is stored.
    void finish(const char* path, std::int32_t line) const
    {
        if (exponent_ != 0) {
            for (std::int32_t i = first_; i < end_; ++i)
                seriesForecasts_[i] = std::ldexp(forecasts_[i], exponent_);
            for (std::int32_t i = n_; i < end_; ++i)
                seriesValues_[i] = seriesForecasts_[i];
        }
        for (std::int32_t i = first_; i < end_; ++i) {
            if (!std::isfinite(seriesForecasts_[i]))
                qdThrow(path, line, ErrorCode::DividedByZero);
        }
    }

    // x in the data's unit; a value that a double cannot hold fails with
    // 3004 from `path`.
    double finiteUnscaled(double x, const char* path, std::int32_t line) const
    {
        const double v = unscaled(x);
        if (!std::isfinite(v))
            qdThrow(path, line, ErrorCode::DividedByZero);
        return v;
    }

private:
    int exponent_;
    std::int32_t first_;
    std::int32_t end_;
    std::int32_t n_;
    double* seriesValues_;
    double* seriesForecasts_;
    double* values_;
    double* forecasts_;
    std::vector<double> scaledValues_;
    std::vector<double> scaledForecasts_;
};

}  // namespace qd

#endif
