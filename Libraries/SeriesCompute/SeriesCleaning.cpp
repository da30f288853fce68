#include "SeriesCompute/SeriesCleaning.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "Matrix/MVRBaseException.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "Matrix/SeriesRange.h"
#include "SeriesCompute/SeasonalLengthDetection.h"
#include "SeriesCompute/SeriesForecastAdaptiveExponentialSmoothing.h"
#include "SeriesCompute/SeriesForecastBoxJenkinsNew.h"
#include "SeriesCompute/SeriesForecastCroston.h"
#include "SeriesCompute/SeriesForecastDoubleExponentialSmoothingBrown.h"
#include "SeriesCompute/SeriesForecastDoubleExponentialSmoothingHolt.h"
#include "SeriesCompute/SeriesForecastExponentialSmoothing.h"
#include "SeriesCompute/SeriesForecastLinearRegression.h"
#include "SeriesCompute/SeriesForecastTripleExponentialSmoothingBrown.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\MatrixLib\\Series";
// Values whose largest magnitude lies within 2^-480 .. 2^480 are compared
// as they are: the squares of any number of them can be summed.
const int kPlainBand = 480;

bool outlierMethodSupported(std::int32_t code)
{
    switch (code) {
    case QD_EXPONENTIAL_SMOOTHING:
    case QD_LINEAR_REGRESSION:
    case QD_ADAPTIVE_EXPONENTIAL_SMOOTHING:
    case QD_DOUBLE_EXPONENTIAL_SMOOTHING_BROWN:
    case QD_DOUBLE_EXPONENTIAL_SMOOTHING_HOLT:
    case QD_TRIPLE_EXPONENTIAL_SMOOTHING_BROWN:
    case QD_BOX_JENKINS:
    case QD_CROSTON:
        return true;
    default:
        return false;
    }
}

// The fitting method of a code, every constant fitted, `periods` forecast
// beyond the data; null for a code outside the table.
std::unique_ptr<SeriesForecast> makeFittingMethod(std::int32_t code, std::int32_t periods = 0)
{
    switch (code) {
    case QD_EXPONENTIAL_SMOOTHING:
        return std::make_unique<SeriesForecastExponentialSmoothing>(0, -3.0, periods);
    case QD_LINEAR_REGRESSION:
        return std::make_unique<SeriesForecastLinearRegression>(QD_LAST, QD_ALL, periods, true, 0.0, false, 0.0,
                                                                0.0);
    case QD_ADAPTIVE_EXPONENTIAL_SMOOTHING:
        return std::make_unique<SeriesForecastAdaptiveExponentialSmoothing>(0, -3.0, periods);
    case QD_DOUBLE_EXPONENTIAL_SMOOTHING_BROWN:
        return std::make_unique<SeriesForecastDoubleExponentialSmoothingBrown>(0, periods, -3.0);
    case QD_DOUBLE_EXPONENTIAL_SMOOTHING_HOLT:
        return std::make_unique<SeriesForecastDoubleExponentialSmoothingHolt>(0, periods, -3.0, -3.0);
    case QD_TRIPLE_EXPONENTIAL_SMOOTHING_BROWN:
        return std::make_unique<SeriesForecastTripleExponentialSmoothingBrown>(0, periods, -3.0);
    case QD_BOX_JENKINS:
        return std::make_unique<SeriesForecastBoxJenkinsNew>(QD_LAST, QD_ALL, periods, QD_COMPUTE, QD_COMPUTE,
                                                             QD_COMPUTE, QD_COMPUTE, QD_COMPUTE, QD_COMPUTE,
                                                             QD_COMPUTE, 0, false, 2);
    case QD_CROSTON:
        return std::make_unique<SeriesForecastCroston>(0, periods, -3.0);
    default:
        return nullptr;
    }
}

void applyFit(Series& working, SeriesForecast& method)
{
    SeriesOpApplySeriesForecast applier(method);
    if (working.numObservations() > 0)
        applier.apply(working);
}

// The sample standard deviation of all values of the series. A single value
// has none: the statistic refuses it (3001), and the replacement with it.
// An empty range has nothing to replace.
double spreadOfValues(Series& series)
{
    const std::int32_t n = series.numObservations();
    if (n == 0)
        return 0.0;
    return standardDeviation(series, n - 1, n);
}

double varianceOfValues(Series& series)
{
    const std::int32_t n = series.numObservations();
    return variance(series, n - 1, n);
}

// The variance of the values scaled by 2^shift.
double scaledVarianceOfValues(Series& series, std::int32_t shift)
{
    if (shift == 0)
        return varianceOfValues(series);
    Series scaled(series.numObservations());
    for (std::int32_t i = 0; i < series.numObservations(); ++i)
        scaled.addObservation(std::ldexp(series.observation(i).value, shift), QD_SUPPLIED, FdCString());
    return varianceOfValues(scaled);
}

void keepAndReplace(Observation& o, double newValue)
{
    o.storedResults.store(QD_MEASUREMENT, o.value);
    o.value = newValue;
}

// Replaces the outliers of a working copy against the fit of the method.
// A fit that fails replaces nothing.
void replaceOutliersByMethod(Series& working, double SDRatio, double adjustRatio, std::int32_t methodName,
                             std::int32_t replaceType)
{
    const std::int32_t n = working.numObservations();
    std::unique_ptr<SeriesForecast> method = makeFittingMethod(methodName);
    if (!method)
        qdThrow(QD_SOURCE_PATH, publishedLine(309), ErrorCode::MethodNotSupportedForOutliers);
    try {
        applyFit(working, *method);
    } catch (...) {
        rethrowOutOfMemory();
        return;
    }
    method.reset();

    const double threshold = std::fabs(spreadOfValues(working) * SDRatio);
    bool changed = false;
    for (std::int32_t i = 0; i < n; ++i) {
        Observation& o = working.observation(i);
        const double fit = o.storedResults.value(QD_FORECAST);
        const double d = o.value - fit;
        const bool above = (replaceType == QD_REPLACE_BOTH || replaceType == QD_REPLACE_ABOVE) && d > threshold;
        const bool below = (replaceType == QD_REPLACE_BOTH || replaceType == QD_REPLACE_BELOW) && d < -threshold;
        if (!above && !below)
            continue;
        const double s = d > 0.0 ? 1.0 : -1.0;
        const double replacement = fit + s * threshold * adjustRatio;
        // An adjustment ratio that carries the value beyond the largest
        // double (or is no number) gives nothing that can be stored.
        if (!std::isfinite(replacement))
            qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
        keepAndReplace(o, replacement);
        changed = true;
    }
    if (changed)
        working.setDirty(true, true);
}

void replaceOutliersNonSeasonal(Series& series, std::int32_t first, std::int32_t last, double SDRatio,
                                double adjustRatio, std::int32_t methodName, std::int32_t replaceType)
{
    Series working(64);
    series.copyValuesTo(working, first, last);
    replaceOutliersByMethod(working, SDRatio, adjustRatio, methodName, replaceType);
    series.mergeReplacedValues(working, first);
}

void replaceOutliersSeasonal(Series& series, std::int32_t first, std::int32_t last, std::int32_t count,
                             std::int32_t L, double SDRatio, double adjustRatio, std::int32_t methodName,
                             std::int32_t replaceType)
{
    // The seasonal differences need two values for their variance: a range
    // of L + 1 values gives only one. Compared in 64 bits: L may be as large
    // as the largest int.
    if (static_cast<std::int64_t>(count) <= static_cast<std::int64_t>(L) + 1)
        qdThrow(QD_SOURCE_PATH, publishedLine(226), ErrorCode::CannotRemoveSeasonalOutliers);
    // Only the two variances' order matters: data beyond the range where
    // their squares can be summed are compared in a unit a power of two
    // away, which changes no rounding.
    const double* v = series.values(0);
    const std::int32_t shift = -outOfBandExponent(largestMagnitude(v, first, last + 1), kPlainBand);
    Series working(64);
    for (std::int32_t i = first + L; i <= last; ++i)
        working.addObservation(std::ldexp(v[i], shift) - std::ldexp(v[i - L], shift), QD_SUPPLIED, FdCString());
    const double differencesVariance = varianceOfValues(working);

    working.clearObservations();
    series.copyValuesTo(working, first, last);
    replaceOutliersByMethod(working, SDRatio, adjustRatio, methodName, replaceType);
    const double cleanedVariance = scaledVarianceOfValues(working, shift);
    if (differencesVariance < cleanedVariance)
        qdThrow(QD_SOURCE_PATH, publishedLine(267), ErrorCode::CannotRemoveSeasonalOutliers);
    series.mergeReplacedValues(working, first);
}

// Estimates of the missing values of a working copy from the values kept
// (at the positions keptAt, ascending): the mean of the kept values (method
// -1); the least-squares line through the kept values at their own places
// in time (linear regression); or, for a smoothing method, the method's
// forecast of the period after the kept values that precede the missing
// one, the method being fitted over the kept values alone. A missing
// value before every kept one takes the method's fit of the first kept
// value. Positions the method gives no value for hold NaN.
std::vector<double> missingValueEstimates(Series& working, const std::vector<std::int32_t>& keptAt,
                                          std::int32_t methodName)
{
    const std::int32_t n = working.numObservations();
    const std::size_t m = keptAt.size();
    std::vector<double> estimate(static_cast<std::size_t>(n), std::nan(""));
    std::vector<double> kept(m);
    for (std::size_t j = 0; j < m; ++j)
        kept[j] = working.observation(keptAt[j]).value;

    if (methodName == -1) {
        double sum = 0.0;
        for (double v : kept)
            sum += v;
        std::fill(estimate.begin(), estimate.end(), sum / static_cast<double>(m));
        return estimate;
    }
    if (m < 2)
        return estimate;
    if (methodName == QD_LINEAR_REGRESSION) {
        double tMean = 0.0;
        double yMean = 0.0;
        for (std::size_t j = 0; j < m; ++j) {
            tMean += keptAt[j];
            yMean += kept[j];
        }
        tMean /= static_cast<double>(m);
        yMean /= static_cast<double>(m);
        double sxx = 0.0;
        double sxy = 0.0;
        for (std::size_t j = 0; j < m; ++j) {
            const double dt = keptAt[j] - tMean;
            sxx += dt * dt;
            sxy += dt * (kept[j] - yMean);
        }
        const double slope = sxy / sxx;
        for (std::int32_t i = 0; i < n; ++i)
            estimate[static_cast<std::size_t>(i)] = yMean + slope * (i - tMean);
        return estimate;
    }
    Series values(64);
    for (double v : kept)
        values.addObservation(v, QD_SUPPLIED, FdCString());
    std::unique_ptr<SeriesForecast> method = makeFittingMethod(methodName, 1);
    applyFit(values, *method);
    method.reset();
    std::size_t before = 0;  // kept values before i
    for (std::int32_t i = 0; i < n; ++i) {
        while (before < m && keptAt[before] < i)
            ++before;
        double fit = 0.0;
        if (before < static_cast<std::size_t>(values.numObservations()) &&
            values.observation(static_cast<std::int32_t>(before)).storedResults.lookup(QD_FORECAST, fit) ==
                QD_QUANTITY_FOUND)
            estimate[static_cast<std::size_t>(i)] = fit;
    }
    return estimate;
}

}  // namespace

void replaceOutliers(Series& series, std::int32_t observationNumber, std::int32_t numHistoricalValues,
                     double SDRatio, double adjustRatio, std::int32_t methodName, std::int32_t SeasonalLength,
                     std::int32_t replaceType)
{
    std::int32_t last = observationNumber;
    std::int32_t count = numHistoricalValues;
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 0);
    if (SeasonalLength < 0 && SeasonalLength != QD_COMPUTE)
        qdThrow(QD_SOURCE_PATH, publishedLine(178), ErrorCode::InvalidSeasonalLength);
    // Checked on every path, so that no path accepts a code silently.
    if (!outlierMethodSupported(methodName))
        qdThrow(QD_SOURCE_PATH, publishedLine(309), ErrorCode::MethodNotSupportedForOutliers);
    // The band is SDRatio deviations wide: 0 or less would make every value
    // an outlier, NaN or an infinite width none.
    if (!(SDRatio > 0.0 && std::isfinite(SDRatio)))
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalStandardDeviation);
    const std::int32_t first = last - count + 1;

    if (SeasonalLength == 0) {
        replaceOutliersNonSeasonal(series, first, last, SDRatio, adjustRatio, methodName, replaceType);
        return;
    }
    if (SeasonalLength > 0) {
        replaceOutliersSeasonal(series, first, last, count, SeasonalLength, SDRatio, adjustRatio, methodName,
                                replaceType);
        return;
    }
    std::int32_t detected = 0;
    std::int32_t status = QD_SEASONALITY_NONE;
    try {
        status = detectSeasonalLength(series, first, 0.4, 0.0, &detected, 2.0);
    } catch (const MVRBaseException& e) {
        if (e.code != codeNumber(ErrorCode::DataSetTooSmall))
            throw;
        status = QD_SEASONALITY_NONE;
    }
    if (status != QD_SEASONALITY_FOUND) {
        replaceOutliersNonSeasonal(series, first, last, SDRatio, adjustRatio, methodName, replaceType);
        return;
    }
    try {
        replaceOutliersSeasonal(series, first, last, count, detected, SDRatio, adjustRatio, methodName,
                                replaceType);
    } catch (const MVRBaseException& e) {
        if (e.code != codeNumber(ErrorCode::CannotRemoveSeasonalOutliers))
            throw;
    }
}

void replaceMissingValues(Series& series, std::int32_t observationNumber, std::int32_t numHistoricalValues,
                          double lower, double upper, std::int32_t methodName)
{
    std::int32_t last = observationNumber;
    std::int32_t count = numHistoricalValues;
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 0);
    if (methodName < 0 && methodName != -1)
        qdThrow(QD_SOURCE_PATH, publishedLine(452), ErrorCode::MethodNotSupportedForOutliers);
    if (methodName >= 0 && (methodName < QD_EXPONENTIAL_SMOOTHING || methodName > QD_DOUBLE_EXPONENTIAL_SMOOTHING_HOLT))
        qdThrow(QD_SOURCE_PATH, publishedLine(502), ErrorCode::MethodNotSupportedForOutliers);
    const std::int32_t first = last - count + 1;

    Series working(64);
    series.copyValuesTo(working, first, last);
    const std::int32_t n = working.numObservations();
    auto missing = [&](double v) { return lower <= v && v <= upper; };

    // The values kept and where they stand in the range.
    std::vector<std::int32_t> keptAt;
    for (std::int32_t i = 0; i < n; ++i)
        if (!missing(working.observation(i).value))
            keptAt.push_back(i);
    // Nothing missing: nothing to do. Nothing kept: nothing to estimate a
    // value from, and every value stays as it is.
    if (static_cast<std::int32_t>(keptAt.size()) == n || keptAt.empty())
        return;
    const std::vector<double> estimate = missingValueEstimates(working, keptAt, methodName);

    // A replacement is never itself missing: where the estimate falls in
    // the band (or is no number), the nearest kept value before the gap
    // (after it for a gap at the start) takes its place.
    std::size_t next = 0;  // the first kept value after i
    for (std::int32_t i = 0; i < n; ++i) {
        while (next < keptAt.size() && keptAt[next] <= i)
            ++next;
        Observation& o = working.observation(i);
        if (!missing(o.value))
            continue;
        double value = estimate[static_cast<std::size_t>(i)];
        if (!std::isfinite(value) || missing(value))
            value = working.observation(keptAt[next > 0 ? next - 1 : 0]).value;
        keepAndReplace(o, value);
    }
    working.setDirty(true, true);
    series.mergeReplacedValues(working, first);
}

void trendAdjust(Series& series, std::int32_t observationNumber, std::int32_t numHistoricalValues,
                 std::int32_t lTrendIncreasePeriods, double dTrendIncreaseGoal, std::int32_t lTrendDecreasePeriods,
                 double dTrendDecreaseGoal)
{
    std::int32_t last = observationNumber;
    std::int32_t k = numHistoricalValues;
    resolveSeriesRange(series, last, k);
    checkSeriesRange(series, last, k, 1);
    const std::int32_t first = last - k + 1;
    if (first < 1)
        qdThrow(QD_SOURCE_PATH, publishedLine(355), ErrorCode::NotEnoughHistoricalData);
    if (lTrendDecreasePeriods < 0 || lTrendIncreasePeriods < 0)
        qdThrow(QD_SOURCE_PATH, publishedLine(357), ErrorCode::IllegalTrendAdjustPeriods);
    auto goalAccepted = [](double goal) { return goal > 0.0 && std::isfinite(goal); };
    if (!goalAccepted(dTrendDecreaseGoal) || !goalAccepted(dTrendIncreaseGoal))
        qdThrow(QD_SOURCE_PATH, publishedLine(359), ErrorCode::IllegalTrendAdjustGoal);

    // A goal that drives a forecast beyond the largest double is refused;
    // no forecast is stored then.
    bool beyondRange = false;
    try {
        const double* fitted = series.forecastValues(0);
        std::vector<double> a(fitted + first - 1, fitted + last + 1);  // a[0..k]

        // The straight line through a[0..k] against the time index 1 .. k + 1,
        // as the linear regression forecast fits it.
        double c = 0.0;
        double m = 0.0;
        if (k == 1) {
            // Two points define the line; the regression's statistics would
            // need a third.
            m = a[1] - a[0];
            c = a[0] - m;
        } else {
            Series line(64);
            for (double v : a)
                line.addObservation(v, QD_SUPPLIED, FdCString());
            SeriesForecastLinearRegression regression(QD_LAST, QD_ALL, 0, true, 0.0, false, 0.0, 0.0);
            applyFit(line, regression);
            c = line.storedResults.value(QD_LINEAR_REGRESSION_INTERCEPT);
            m = line.storedResults.value(QD_LINEAR_REGRESSION_SLOPE);
        }

        std::vector<double> t(static_cast<std::size_t>(k) + 1);
        std::vector<double> r(static_cast<std::size_t>(k) + 1);
        for (std::int32_t i = 0; i <= k; ++i) {
            t[i] = c + i * m;
            r[i] = a[i] - t[i];
        }
        const std::int32_t P = m < 0.0 ? lTrendDecreasePeriods : lTrendIncreasePeriods;
        const double G = m < 0.0 ? dTrendDecreaseGoal : dTrendIncreaseGoal;
        if (P > 0) {
            const double f = std::pow(G, 1.0 / P);
            for (std::int32_t i = 1; i <= k; ++i) {
                m = m * f;
                t[i] = t[i - 1] + m;
                a[i] = t[i] + r[i];
            }
        }
        for (std::int32_t i = 1; i <= k; ++i)
            beyondRange = beyondRange || !std::isfinite(a[i]);
        if (!beyondRange) {
            double* places = series.forecastValues(0);
            for (std::int32_t i = 1; i <= k; ++i)
                places[first - 1 + i] = a[i];
            series.storeForecasts(QD_FORECAST, first, last, true);
        }
    } catch (...) {
        rethrowOutOfMemory();
        // The adjustment is best effort once its arguments are accepted.
    }
    if (beyondRange)
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
}

void replaceOutliers(Matrix& matrix, std::int32_t observationNumber, std::int32_t numHistoricalValues,
                     double SDRatio, double adjustRatio, std::int32_t methodName, std::int32_t SeasonalLength,
                     std::int32_t replaceType)
{
    for (std::int32_t i = 0; i < matrix.numSeries(); ++i)
        replaceOutliers(matrix.series(i), observationNumber, numHistoricalValues, SDRatio, adjustRatio, methodName,
                        SeasonalLength, replaceType);
}

void replaceMissingValues(Matrix& matrix, std::int32_t observationNumber, std::int32_t numHistoricalValues,
                          double lower, double upper, std::int32_t methodName)
{
    for (std::int32_t i = 0; i < matrix.numSeries(); ++i)
        replaceMissingValues(matrix.series(i), observationNumber, numHistoricalValues, lower, upper, methodName);
}

void trendAdjust(Matrix& matrix, std::int32_t observationNumber, std::int32_t numHistoricalValues,
                 std::int32_t lTrendIncreasePeriods, double dTrendIncreaseGoal, std::int32_t lTrendDecreasePeriods,
                 double dTrendDecreaseGoal)
{
    for (std::int32_t i = 0; i < matrix.numSeries(); ++i)
        trendAdjust(matrix.series(i), observationNumber, numHistoricalValues, lTrendIncreasePeriods,
                    dTrendIncreaseGoal, lTrendDecreasePeriods, dTrendDecreaseGoal);
}

}  // namespace qd
