/*
 * Fits each of the Gompertz, logistic and probit new-product curves to one series' range with no
 * forecast periods and keeps the curve with the smallest sum of squared errors. It then refits
 * that curve with its floor and ceiling held fixed, this time over the requested forecast periods.
 * A range of fewer than three values, or a kept fit that itself fell back to the average, ends in
 * an average forecast and sets fellBack. A successful fit copies each forecast into the
 * new-product quantity and records the chosen curve.
 */
#include "SeriesCompute/SeriesForecastNewProductOptimizedCurve.h"

#include <cstdint>

#include "Matrix/MVRBaseException.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "Matrix/SeriesRange.h"
#include "SeriesCompute/SeriesForecastAverage.h"
#include "SeriesCompute/SeriesForecastNewProductCurve.h"
#include "SeriesCompute/SeriesStatistics.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesForecastNewProductOptimizedCurve";

void runForecast(Series& series, SeriesForecast& method)
{
    SeriesOpApplySeriesForecast op(method);
    op.apply(series);
}
}  // namespace

SeriesForecastNewProductOptimizedCurve::SeriesForecastNewProductOptimizedCurve(
    std::int32_t observationNumber, std::int32_t numHistoricalValues, std::int32_t numPeriodsToForecast,
    double minValue, double maxValue, std::int32_t MinMaxType, Series* independentSeries)
    : observationNumber(observationNumber),
      numHistoricalValues(numHistoricalValues),
      numPeriodsToForecast(numPeriodsToForecast),
      minValue(minValue),
      maxValue(maxValue),
      MinMaxType(MinMaxType),
      independentSeries(independentSeries)
{
}

// Forecasts the plain average of the same range over the requested periods and marks the outcome
// as a fallback.
void SeriesForecastNewProductOptimizedCurve::averageFallback(Series& series, std::int32_t last, std::int32_t count)
{
    SeriesForecastAverage average(last, count, numPeriodsToForecast);
    runForecast(series, average);
    fellBack = true;
}

std::int32_t SeriesForecastNewProductOptimizedCurve::compute(Series& series, std::int32_t flag)
{
    (void)flag;
    // Both outcome fields are reset on every call, because one object is applied to every series
    // of a matrix.
    chosenCurve = 0;
    fellBack = false;
    // -3.0 in either bound means none was given, so only two given bounds are compared; equal
    // bounds are rejected as well.
    if (minValue != -3.0 && maxValue != -3.0 && !(minValue < maxValue))
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::CurveMinimumNotBelowMaximum);
    // Resolved for this series only: the object runs over every series of
    // a matrix.
    std::int32_t last = observationNumber;
    std::int32_t count = numHistoricalValues;
    resolveSeriesRange(series, last, count);
    checkSeriesRange(series, last, count, 1);
    if (numPeriodsToForecast < 0)
        qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::IllegalForecastPeriods);
    // Each curve fit needs three values in its range, so shorter ranges go straight to the
    // average.
    if (count < 3) {
        averageFallback(series, last, count);
        return 0;
    }

    const std::int32_t curves[] = {QD_NP_GOMPERTZ_CURVE, QD_NP_LOGISTIC_CURVE, QD_NP_PROBIT_CURVE};
    std::int32_t best = 0;
    double bestSum = 0.0;
    double floor = 0.0;
    double ceiling = 0.0;
    for (std::int32_t curveType : curves) {
        // Trials forecast no periods: they only compare fits over the range.
        SeriesForecastNewProductCurve trial(last, count, 0, minValue, maxValue,
                                            MinMaxType, curveType, independentSeries);
        series.setDirty(true, true);
        double sum = 0.0;
        // A probit failure other than running out of memory scores bestSum + 1, which cannot win
        // because probit is tried last and the comparison is strict; errors from the other two
        // curves propagate.
        if (curveType == QD_NP_PROBIT_CURVE) {
            try {
                runForecast(series, trial);
                sum = curveErrorSquares(series, last, count);
            } catch (...) {
                rethrowOutOfMemory();
                sum = bestSum + 1.0;
            }
        } else {
            runForecast(series, trial);
            sum = curveErrorSquares(series, last, count);
        }
        // The first trial is always kept, and later ones must be strictly better, so a tie keeps
        // the earlier curve.
        if (best == 0 || sum < bestSum) {
            best = curveType;
            bestSum = sum;
            // The kept fit's bounds are read back from its stored delta (the floor) and alpha (the
            // ceiling minus the floor).
            floor = series.storedResults.value(QD_DELTA);
            ceiling = floor + series.storedResults.value(QD_ALPHA);
            // A kept trial that fell back to the average leaves no bounds to refit with.
            if (series.forecastMethodNumber == QD_AVERAGE) {
                averageFallback(series, last, count);
                return 0;
            }
        }
    }

    SeriesForecastNewProductCurve final(last, count, numPeriodsToForecast, floor,
                                        ceiling, QD_CURVE_MAXIMUM_FIXED, best, independentSeries);
    series.setDirty(true, true);
    runForecast(series, final);
    // When the curve object falls back, it has already written average forecasts to the series, so
    // only the flag is set here.
    if (series.forecastMethodNumber == QD_AVERAGE) {
        // The kept bounds leave too few values for the final fit.
        fellBack = true;
        return 0;
    }
    chosenCurve = best;

    const std::int32_t first = last - count + 1;
    // Copies each observation's forecast from the start of the range through the last forecast
    // period; for example, a range of 10..19 with 3 periods covers 10..22.
    for (std::int32_t i = first; i <= last + numPeriodsToForecast; ++i) {
        Observation& o = series.observation(i);
        o.storedResults.store(QD_NEW_PRODUCT_FORECASTING, o.storedResults.value(QD_FORECAST));
    }
    series.forecastMethodNumber = QD_NEW_PRODUCT_FORECASTING;
    series.seasonalLength = 0;
    series.decompositionType = 0;
    return 0;
}

}  // namespace qd
