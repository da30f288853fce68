/*
 * Forecasts a series along a straight line in time. With given coefficients, compute writes slope
 * times observation index plus intercept for the h periods after the last one. Otherwise fit
 * copies the n values ending at the last one into a work matrix beside a time index 1 .. n and
 * runs MatrixForecastMultipleRegression on it. fit then checks every result for overflow and
 * copies the coefficients, fitted and forecast values, F test, confidence intervals, elasticity, t
 * tests and p values into the series. In both cases the series finally stores slope, intercept and
 * the method number.
 */
#include "SeriesCompute/SeriesForecastLinearRegression.h"

#include <cmath>
#include <cstdint>

#include "Matrix/MVRBaseException.h"
#include "Matrix/Matrix.h"
#include "Matrix/MatrixOpApplyMatrixForecast.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/StoredValueCheck.h"
#include "MatrixCompute/MatrixForecastMultipleRegression.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesForecastLinearRegression";

// Replaces the two-slot entry of `type` by slot 0 from the constant's
// series and slot 1 from the slope's series (0.0 where absent).
void storeTwoSlots(SeriesQC& target, std::int32_t type, const SeriesQC& constant, const SeriesQC& slope)
{
    double c = 0.0;
    double s = 0.0;
    constant.lookupMultiple(type, 0, c);
    slope.lookupMultiple(type, 0, s);
    target.createMultiple(type, 2);
    target.storeMultiple(type, 0, c);
    target.storeMultiple(type, 1, s);
}
}  // namespace

SeriesForecastLinearRegression::SeriesForecastLinearRegression(std::int32_t observationNumber,
                                                               std::int32_t numHistoricalValues,
                                                               std::int32_t numPeriodsToForecast, bool useConstTerm,
                                                               double ConfidenceLevel, bool useGivenCoefficients,
                                                               double slope, double intercept)
    : observationNumber(observationNumber),
      numHistoricalValues(numHistoricalValues),
      numPeriodsToForecast(numPeriodsToForecast),
      useConstTerm(useConstTerm),
      ConfidenceLevel(ConfidenceLevel),
      useGivenCoefficients(useGivenCoefficients),
      slope(slope),
      intercept(intercept)
{
}

std::int32_t SeriesForecastLinearRegression::compute(Series& series, std::int32_t flag)
{
    (void)flag;
    const std::int32_t count = series.numObservations();
    // Resolved for this series only: the object runs over every series of
    // a matrix.
    const std::int32_t last = observationNumber == QD_LAST ? count - 1 : observationNumber;
    // QD_ALL asks for as many values as the series has.
    const std::int32_t n = numHistoricalValues == QD_ALL ? count : numHistoricalValues;
    const std::int32_t h = numPeriodsToForecast;
    if (h < 0)
        qdThrow(QD_SOURCE_PATH, 70, ErrorCode::IllegalForecastPeriods);
    if (useGivenCoefficients) {
        // last may be -1, so that the forecasts start at observation 0.
        if (last < -1 || last >= count)
            qdThrow(QD_SOURCE_PATH, 76, ErrorCode::OutOfBounds);
        // The given line is stored, and so is every forecast on it: a
        // coefficient or a forecast that a double cannot hold is refused
        // before the series changes.
        requireFiniteValue(slope, QD_SOURCE_PATH, __LINE__);
        requireFiniteValue(intercept, QD_SOURCE_PATH, __LINE__);
        // With h 0 no forecast is written; only the coefficients below are stored.
        if (h > 0) {
            double* forecasts = series.forecastValues(h);
            for (std::int32_t t = last + 1; t <= last + h; ++t) {
                // The line is in observation indices, e.g. slope 2, intercept 1 and last 9 give 21
                // and 23 for observations 10 and 11.
                forecasts[t] = slope * t + intercept;
                // An overflowing forecast marks the forecasts dirty and throws before
                // storeForecasts runs.
                if (!std::isfinite(forecasts[t])) {
                    series.valueCache.setForecastsDirty(true);
                    qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
                }
            }
            series.storeForecasts(QD_LINEAR_REGRESSION, last + 1, last + h, false);
        }
    } else {
        checkSeriesRange(series, last, n, 2);
        fit(series, last, n);
    }
    // After a fit these repeat what fit stored; with given coefficients they store the given
    // values.
    series.storedResults.store(QD_LINEAR_REGRESSION_SLOPE, slope);
    series.storedResults.store(QD_LINEAR_REGRESSION_INTERCEPT, intercept);
    series.recordForecastMethod(QD_LINEAR_REGRESSION);
    return 0;
}

void SeriesForecastLinearRegression::fit(Series& series, std::int32_t last, std::int32_t n)
{
    // The first observation of the window, e.g. last 9 and n 10 give s = 0.
    const std::int32_t s = last - n + 1;
    const std::int32_t h = numPeriodsToForecast;

    // Work matrix: series 0 the data, series 1 the time index 1 .. n.
    Matrix work;
    {
        Series values(64);
        series.copyValuesTo(values, s, last);
        values.dependenceType = QD_DEPENDENT;
        work.addSeries(values);
        // The same local series, already added as the dependent data, is rewritten as the time
        // index 1 .. n and added again as the independent series.
        for (std::int32_t j = 0; j < n; ++j)
            values.observation(j).value = j + 1.0;
        values.setDirty(true, true);
        values.dependenceType = QD_INDEPENDENT;
        work.addSeries(values);
    }
    {
        MatrixForecastMultipleRegression regression(QD_LAST, QD_ALL, useConstTerm, h, ConfidenceLevel, true, false,
                                                    false, false, -1);
        MatrixOpApplyMatrixForecast op(regression);
        work.applyRectangular(op);
    }
    const Series& fitted = work.series(0);
    const Series& time = work.series(1);
    // Values so near the largest doubles that the fit itself overflows are
    // reported before anything of the series changes.
    bool finite =
        std::isfinite(fitted.storedResults.value(QD_BETA)) && std::isfinite(time.storedResults.value(QD_BETA));
    // Work observations 0 .. n + h - 1 hold fitted values and forecasts; a confidence interval is
    // checked only where one was stored.
    for (std::int32_t t = 0; t < n + h; ++t) {
        const ObservationQC& results = fitted.observation(t).storedResults;
        double halfWidth = 0.0;
        finite = finite && std::isfinite(results.value(QD_FORECAST)) &&
                 (results.lookup(QD_CONFIDENCE_INTERVAL, halfWidth) != QD_QUANTITY_FOUND || std::isfinite(halfWidth));
    }
    if (!finite)
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
    // The intercept is read from the data series' beta and the slope from the time series' beta;
    // both refer to the window's time index 1 .. n, not to the series index.
    intercept = fitted.storedResults.value(QD_BETA);
    slope = time.storedResults.value(QD_BETA);
    series.storedResults.store(QD_LINEAR_REGRESSION_INTERCEPT, intercept);
    series.storedResults.store(QD_LINEAR_REGRESSION_SLOPE, slope);

    double* forecasts = series.forecastValues(h);
    // Work observation t - s matches series observation t, e.g. with s = 5 series observation 5
    // reads work observation 0.
    for (std::int32_t t = s; t <= last + h; ++t)
        forecasts[t] = fitted.observation(t - s).storedResults.value(QD_FORECAST);
    series.storeForecasts(QD_LINEAR_REGRESSION, s, last + h, false);

    series.storedResults.store(QD_F_TEST, fitted.storedResults.value(QD_F_TEST));
    // Confidence intervals are copied only for the forecast periods after last.
    for (std::int32_t t = last + 1; t <= last + h; ++t)
        series.observation(t).storedResults.store(
            QD_CONFIDENCE_INTERVAL, fitted.observation(t - s).storedResults.value(QD_CONFIDENCE_INTERVAL));
    series.storedResults.store(QD_REGRESSION_ELASTICITY, time.storedResults.value(QD_REGRESSION_ELASTICITY));
    storeTwoSlots(series.storedResults, QD_T_TEST, fitted.storedResults, time.storedResults);
    storeTwoSlots(series.storedResults, QD_P_VALUE, fitted.storedResults, time.storedResults);
}

}  // namespace qd
