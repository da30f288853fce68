/*
 * Fits a smoothing method that has one constant to a series and stores its forecasts. compute
 * works on scaled copies of the values and forecasts. When the constructor's constant is the
 * compute sentinel, compute searches [0, traits_.fitHigh] with the minimizer, which calls evaluate
 * once per trial constant. A final pass with the chosen constant then writes h forecasts. Series
 * pointer, observation count, start and magnitude are shared state that compute sets before any
 * pass and clears afterwards.
 */
#include "SeriesCompute/SingleConstantSmoothing.h"

#include "Matrix/QuantityTypes.h"
#include "SeriesCompute/Minimizer.h"
#include "SeriesCompute/SmoothingSupport.h"
#include "SeriesCompute/WorkCount.h"

namespace qd {

namespace {
const double kFitTolerance = 0.01;
}

void SingleConstantSmoothing::notePass(double constant) const
{
#ifdef QD_COUNT_WORK
    const WorkKind kind = traits_.methodCode == QD_DOUBLE_EXPONENTIAL_SMOOTHING_BROWN   ? WorkKind::BrownDouble
                          : traits_.methodCode == QD_TRIPLE_EXPONENTIAL_SMOOTHING_BROWN ? WorkKind::BrownTriple
                                                                                         : WorkKind::Adaptive;
    const double parameters[2] = {constant, start_};
    noteWork(kind, values_ + observationNumber, observationCount_ - observationNumber, 0, 0, parameters, 2);
#else
    (void)constant;
#endif
}

SingleConstantSmoothing::SingleConstantSmoothing(std::int32_t observationNumber, std::int32_t numPeriodsToForecast,
                                                 double constant, const Traits& traits)
    : observationNumber(observationNumber),
      numPeriodsToForecast(numPeriodsToForecast),
      constant_(constant),
      constructorConstant_(constant),
      traits_(traits)
{
}

// The minimizer's objective is the sum of squared errors of a pass with constant x that writes no
// forecasts. constant_ is restored when evaluate returns.
double SingleConstantSmoothing::evaluate(double x)
{
    const RestoreOnExit<double> keep(constant_);
    notePass(x);
    const double sse = smoothingPass(x, start_, 0);
    // The cached sum of an earlier trial no longer holds.
    removeCachedStatistic(*series_, QD_SUM_SQUARED_ERROR);
    return sse;
}

std::int32_t SingleConstantSmoothing::compute(Series& series, std::int32_t flag)
{
    (void)flag;
    const std::int32_t n = series.numObservations();
    checkArguments(n);
    checkForecastLength(n, numPeriodsToForecast);

    // Whatever happens, the object leaves with its constructor's constant
    // and forgets the series.
    const RestoreOnExit<double> keepConstant(constant_, constructorConstant_);
    const RestoreOnExit<Series*> keepSeries(series_, nullptr);
    const std::int32_t s = observationNumber;
    const std::int32_t h = numPeriodsToForecast;
    observationCount_ = n;
    series_ = &series;
    // Data near the ends of the double range are smoothed in a unit where
    // their squared errors can be summed.
    double* seriesValues = series.values(h);
    double* seriesForecasts = series.forecastValues(h);
    const SmoothingWorkArrays work(seriesValues, seriesForecasts, s, n, h);
    values_ = work.values();
    forecasts_ = work.forecasts();
    start_ = startingMean(values_, s, n);
    dataMagnitude_ = meanMagnitude(values_, s, n);
    try {
        // Only a sentinel constant triggers the fit, searched to a tolerance of 0.01. Any other
        // constant is used as given.
        if (isComputeSentinel(constructorConstant_)) {
            double fitted = 0.0;
            minimizeOverInterval(*this, 0.0, traits_.fitHigh, kFitTolerance, fitted);
            constant_ = fitted;
        }
        notePass(constant_);
        smoothingPass(constant_, start_, h);
        work.finish(traits_.sourcePath, __LINE__);
    } catch (...) {
        // Trial passes have written into the forecast array.
        series.valueCache.setForecastsDirty(true);
        throw;
    }
    // Forecasts are stored from observation s to n - 1 + h, after which the constant and the
    // method are recorded.
    series.storeForecasts(traits_.methodCode, s, n - 1 + h, false);
    series.storedResults.store(traits_.constantType, constant_);
    series.recordForecastMethod(traits_.methodCode);
    return 0;
}

}  // namespace qd
