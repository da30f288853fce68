// What a user runs on a forecast once it is made: the accuracy of the
// forecasts against the values that followed (when known), the statistics
// of the values, the error measures and fit criteria of values against
// fitted values, the tests of the errors, the statistics that store their
// results in the series, the per-observation error and logarithm, and the
// regressions of the values on the fitted values, a time index and their
// own lag. Each result goes to the recorder under its own name; a failure
// is recorded with its code and the next check runs.
//
// The range is the history: the n values the series had before the method
// appended its forecasts (last n - 1, count n); a few statistics also run
// over the whole series (QD_LAST, QD_ALL) with the forecasts.
#ifndef QD_BENCH_DIGESTCHECKS_H
#define QD_BENCH_DIGESTCHECKS_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "DigestRecorder.h"
#include "Matrix/Matrix.h"
#include "Matrix/MatrixOpApplyMatrixCompute.h"
#include "Matrix/MatrixOpApplyMatrixForecast.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/SeriesOpApplySeriesCompute.h"
#include "MatrixCompute/MatrixForecastMultipleRegression.h"
#include "MatrixCompute/MatrixForecastPolynomialRegression.h"
#include "MatrixCompute/MatrixForecastStepwise.h"
#include "MatrixCompute/MatrixStatistics.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/ObservationComputeError.h"
#include "SeriesCompute/ObservationComputeLog.h"
#include "SeriesCompute/SeasonalLengthDetection.h"
#include "SeriesCompute/SeriesComputeCenteredMovingAverage.h"
#include "SeriesCompute/SeriesComputeChiSquare.h"
#include "SeriesCompute/SeriesComputeCochraneOrcutt.h"
#include "SeriesCompute/SeriesComputeConfidenceInterval.h"
#include "SeriesCompute/SeriesComputeCovariance.h"
#include "SeriesCompute/SeriesComputeCreateDecompositionIndex.h"
#include "SeriesCompute/SeriesComputeCumulativeMAPE.h"
#include "SeriesCompute/SeriesComputeError.h"
#include "SeriesCompute/SeriesComputeFourier.h"
#include "SeriesCompute/SeriesComputeHistogram.h"
#include "SeriesCompute/SeriesComputeLjungBox.h"
#include "SeriesCompute/SeriesComputeModeMedian.h"
#include "SeriesCompute/SeriesComputePACF.h"
#include "SeriesCompute/SeriesComputeRollingMAPE.h"
#include "SeriesCompute/SeriesComputeSMDHistServiceLevel.h"
#include "SeriesCompute/SeriesComputeSafetyStock.h"
#include "SeriesCompute/SeriesComputeStandardizedMAE.h"
#include "SeriesCompute/SeriesComputeSumSquaredRegression.h"
#include "SeriesCompute/SeriesComputeTtest.h"
#include "SeriesCompute/SeriesStatistics.h"

namespace digest {

// Runs a statistic functor T built over (last, count, extra...) and records
// what compute() returns.
template <class T, class... Extra>
void statistic(Recorder& rec, const std::string& name, Series& s, std::int32_t last, std::int32_t count,
               Extra... extra)
{
    rec.scalar(name, [&] {
        T compute(last, count, extra...);
        return compute.compute(s);
    });
}

// Applies a compute that stores its results to a copy of the series and
// records the observation-level quantities obsTypes (over every
// observation) and the series-level quantities seriesTypes it left there.
inline void storing(Recorder& rec, const std::string& name, const Series& s, SeriesCompute& compute,
                    std::initializer_list<std::int32_t> obsTypes, std::initializer_list<std::int32_t> seriesTypes)
{
    Series copy(s);
    const std::int32_t code = failureOf([&] {
        SeriesOpApplySeriesCompute op(compute);
        op.apply(copy);
    });
    if (code != 0) {
        rec.failed(name, code);
        return;
    }
    for (std::int32_t type : obsTypes)
        rec.values(name + ".obs" + std::to_string(type), observationValues(copy, type));
    for (std::int32_t type : seriesTypes) {
        Values r;
        if (type >= SeriesQC::FIRST_MULTIPLE) {
            if (const QuantitySlots* entry = copy.storedResults.multiple(type))
                r = slotValues(*entry);
        } else {
            double v = 0.0;
            if (copy.storedResults.lookup(type, v) == QD_QUANTITY_FOUND)
                r.add(v);
            else
                r.absent();
        }
        rec.values(name + "." + std::to_string(type), r);
    }
}

// The fitted value of observation i: its stored forecast, else its value.
inline double fittedValue(const Series& s, std::int32_t i)
{
    double v = 0.0;
    if (s.observation(i).storedResults.lookup(QD_FORECAST, v) == QD_QUANTITY_FOUND)
        return v;
    return s.observation(i).value;
}

// A regression matrix: the history of the values (dependent), then the
// regressors asked for over the history and the forecast periods the
// series has (so that the regression need not forecast them): the fitted
// values and then the forecasts, a time index 1, 2, ..., the values one
// period back (the first value repeated at the start).
enum Regressor { kFitted, kTime, kLag };

inline void buildRegressionMatrix(Matrix& m, const Series& s, std::int32_t n, std::initializer_list<Regressor> regressors)
{
    Series dependent;
    dependent.dependenceType = QD_DEPENDENT;
    for (std::int32_t i = 0; i < n; ++i)
        dependent.addObservation(s.observation(i).value, QD_SUPPLIED);
    m.addSeries(dependent);
    for (Regressor r : regressors) {
        Series x;
        x.dependenceType = QD_INDEPENDENT;
        for (std::int32_t i = 0; i < s.numObservations(); ++i) {
            const double v = r == kFitted ? (i < n ? fittedValue(s, i) : s.observation(i).value)
                             : r == kTime ? double(i + 1)
                                          : s.observation(i == 0 ? 0 : i - 1).value;
            x.addObservation(v, QD_SUPPLIED);
        }
        m.addSeries(x);
    }
}

template <class Method>
void regression(Recorder& rec, const std::string& name, const Series& s, std::int32_t n,
                std::initializer_list<Regressor> regressors, Method& method)
{
    Matrix m;
    buildRegressionMatrix(m, s, n, regressors);
    const std::int32_t code = failureOf([&] {
        MatrixOpApplyMatrixForecast op(method);
        op.apply(m);
    });
    if (code != 0)
        rec.failed(name, code);
    recordMatrix(rec, name + ".", m, n);
}

template <class Table>
void statisticTable(Recorder& rec, const std::string& name, const Series& s, std::int32_t n)
{
    Matrix m;
    buildRegressionMatrix(m, s, n, {kFitted, kTime, kLag});
    Table table(n - 1, n);
    const std::int32_t code = failureOf([&] {
        MatrixOpApplyMatrixCompute op(table);
        op.apply(m);
    });
    if (code != 0) {
        rec.failed(name, code);
        return;
    }
    const QuantityMatrix* cells = m.storedResults.statisticMatrix(table.quantityId());
    rec.values(name, cells != nullptr ? tableValues(*cells) : Values());
}

// The accuracy of the forecasts against what came after the history
// (holdout): the forecast observations take the later values as their
// actual (supplied) values, their forecasts staying where the method
// stored them.
inline void outOfSample(Recorder& rec, const Series& s, std::int32_t n, const std::vector<double>& holdout)
{
    const std::int32_t h = std::min<std::int32_t>(static_cast<std::int32_t>(holdout.size()), s.numObservations() - n);
    if (h < 1)
        return;
    Series later(s);
    for (std::int32_t i = 0; i < h; ++i) {
        later.observation(n + i).value = holdout[static_cast<std::size_t>(i)];
        later.observation(n + i).originType = QD_SUPPLIED;
    }
    later.setDirty(true, true);
    const std::int32_t last = n + h - 1;
    statistic<SeriesComputeMeanAbsoluteError>(rec, "holdout.mae", later, last, h);
    statistic<SeriesComputeMeanAbsolutePercentageError>(rec, "holdout.mape", later, last, h);
    statistic<SeriesComputeRootMeanSquareError>(rec, "holdout.rmse", later, last, h);
    statistic<SeriesComputeMeanError>(rec, "holdout.mean_error", later, last, h);
    // The pairs from the last value of the history to the last later value.
    statistic<SeriesComputeTheil>(rec, "holdout.theil", later, last - 1, h);
    statistic<SeriesComputeTrackingSignal>(rec, "holdout.tracking_signal", later, last, h, std::int32_t(2), 0.0);
}

// Every check on series s after a method; n is the length of its history,
// period its seasonal length (1 when none), horizon the forecast length,
// holdout the values that followed the history (none for random data).
inline void runChecks(Recorder& rec, Series& s, std::int32_t n, std::int32_t period, std::int32_t horizon,
                      const std::vector<double>& holdout)
{
    if (n < 1 || n > s.numObservations())
        return;
    outOfSample(rec, s, n, holdout);
    const std::int32_t last = n - 1;
    // Descriptive statistics of the values.
    statistic<SeriesComputeMean>(rec, "mean", s, last, n);
    statistic<SeriesComputeSumSquaredDeviation>(rec, "sum_squared_deviation", s, last, n);
    statistic<SeriesComputeVariance>(rec, "variance", s, last, n);
    statistic<SeriesComputeStandardDeviation>(rec, "standard_deviation", s, last, n);
    statistic<SeriesComputeMeanSquaredDeviation>(rec, "mean_squared_deviation", s, last, n);
    statistic<SeriesComputeRootMeanSquare>(rec, "root_mean_square", s, last, n);
    statistic<SeriesComputeMeanAbsDeviation>(rec, "mean_abs_deviation", s, last, n);
    statistic<SeriesComputeCoefficientOfVariation>(rec, "coefficient_of_variation", s, last, n);
    statistic<SeriesComputeSkewness>(rec, "skewness", s, last, n);
    statistic<SeriesComputeKurtosis>(rec, "kurtosis", s, last, n);
    statistic<SeriesComputeMin>(rec, "min", s, last, n);
    statistic<SeriesComputeMax>(rec, "max", s, last, n);
    statistic<SeriesComputeRange>(rec, "range", s, last, n);
    statistic<SeriesComputeMode>(rec, "mode", s, last, n);
    statistic<SeriesComputeMedian>(rec, "median", s, last, n);
    for (std::int32_t k : {1, 2, 3})
        statistic<SeriesComputeNormalityError>(rec, "normality_error.k" + std::to_string(k), s, last, n, k);
    // Over the whole series, forecasts included.
    statistic<SeriesComputeMean>(rec, "all.mean", s, QD_LAST, QD_ALL);
    statistic<SeriesComputeStandardDeviation>(rec, "all.standard_deviation", s, QD_LAST, QD_ALL);
    statistic<SeriesComputeMeanAbsoluteError>(rec, "all.mae", s, QD_LAST, QD_ALL);

    // Error measures of the values against the fitted values.
    statistic<SeriesComputeSumSquaredError>(rec, "sse", s, last, n);
    statistic<SeriesComputeMeanSquareError>(rec, "mse", s, last, n);
    statistic<SeriesComputeRootMeanSquareError>(rec, "rmse", s, last, n);
    statistic<SeriesComputeStandardDeviationError>(rec, "standard_deviation_error", s, last, n);
    statistic<SeriesComputeMeanError>(rec, "mean_error", s, last, n);
    statistic<SeriesComputeMeanAbsoluteError>(rec, "mae", s, last, n);
    statistic<SeriesComputeMeanAbsolutePercentageError>(rec, "mape", s, last, n);
    statistic<SeriesComputeTheil>(rec, "theil", s, last, n);
    statistic<SeriesComputeStandardizedMAE>(rec, "standardized_mae", s, last, n);
    statistic<SeriesComputeSumSquaredRegression>(rec, "sum_squared_regression", s, last, n);
    statistic<SeriesComputeCochraneOrcutt>(rec, "cochrane_orcutt", s, last, n);
    statistic<SeriesComputeChiSquare>(rec, "chi_square", s, last, n, std::int32_t(QD_COMPUTE), false);
    statistic<SeriesComputeChiSquare>(rec, "chi_square.probability", s, last, n, std::int32_t(QD_COMPUTE), true);
    statistic<SeriesComputeDurbinWatson>(rec, "durbin_watson", s, last, n, std::int32_t(1));
    if (period > 1)
        statistic<SeriesComputeDurbinWatson>(rec, "durbin_watson.seasonal", s, last, n, period);
    for (std::int32_t type : {QD_MEAN_SQUARE_ERROR, QD_MEAN_ABSOLUTE_ERROR, QD_MEAN_ABSOLUTE_PERCENTAGE_ERROR,
                              QD_STANDARD_DEVIATION_ERROR, QD_DURBIN_WATSON, QD_THEIL, QD_ROOT_MEAN_SQUARE_ERROR,
                              QD_SUM_SQUARED_ERROR, QD_AIC, QD_BIC})
        statistic<SeriesComputeError>(rec, "error_type." + std::to_string(type), s, last, n, type);

    // Fit criteria.
    statistic<SeriesComputeAIC>(rec, "aic", s, last, n, std::int32_t(QD_COMPUTE));
    statistic<SeriesComputeBIC>(rec, "bic", s, last, n, std::int32_t(QD_COMPUTE));
    statistic<SeriesComputeAIC>(rec, "aic.k2", s, last, n, std::int32_t(2));
    statistic<SeriesComputeBIC>(rec, "bic.k2", s, last, n, std::int32_t(2));
    statistic<SeriesComputeRSquare>(rec, "r_square", s, last, n);
    statistic<SeriesComputeAdjustedRSquare>(rec, "adjusted_r_square", s, last, n, std::int32_t(QD_COMPUTE));
    statistic<SeriesComputeTrackingSignal>(rec, "tracking_signal.smoothed", s, last, n, std::int32_t(1), 0.1);
    statistic<SeriesComputeTrackingSignal>(rec, "tracking_signal.sum", s, last, n, std::int32_t(2), 0.0);
    for (double lamda : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
        char name[32];
        std::snprintf(name, sizeof name, "box_cox.%g", lamda);
        statistic<SeriesComputeBoxCox>(rec, name, s, last, n, lamda);
    }

    // Tests of the errors and of the values.
    const std::int32_t lags = std::max<std::int32_t>(1, std::min<std::int32_t>(n / 2, period > 1 ? 2 * period : 10));
    const std::int32_t portmanteauLags = std::min<std::int32_t>(lags, n - 1);
    for (std::int32_t L : {portmanteauLags, std::int32_t(6)})
        if (L != 6 || portmanteauLags != 6)
            rec.scalar("ljung_box.L" + std::to_string(L), [&] {
                SeriesComputeLjungBox compute(last, n, L);
                return compute.compute(s);
            });
    rec.vector("autocovariance", [&](Values& r) {
        for (std::int32_t lag = 1; lag <= lags; ++lag)
            r.add(SeriesComputeAutoCovariance(last, n, lag).compute(s));
    });
    rec.vector("autocorrelation", [&](Values& r) {
        for (std::int32_t lag = 1; lag <= lags; ++lag)
            r.add(SeriesComputeAutoCorrelation(last, n, lag).compute(s));
    });
    rec.vector("partial_autocorrelation", [&](Values& r) {
        for (std::int32_t lag = 1; lag <= lags; ++lag)
            r.add(SeriesComputePartialAutoCorrelationCoefficient(last, n, lag).compute(s));
    });
    rec.vector("partial_autocorrelation.yule_walker", [&](Values& r) {
        Series acf;
        for (std::int32_t lag = 1; lag <= lags; ++lag)
            acf.addObservation(autocorrelation(s, last, n, lag, -1.0), QD_SUPPLIED);
        Series pacf;
        SeriesComputePACF(acf, pacf, lags);
        for (std::int32_t i = 0; i < pacf.numObservations(); ++i)
            r.add(pacf.observation(i).value);
    });
    rec.vector("difference", [&](Values& r) {
        for (std::int32_t back : {1, period})
            r.add(valueDifference(s, last, back));
    });
    if (s.forecastMethodNumber == QD_BOX_JENKINS)
        for (std::int32_t parameter : {std::int32_t(QD_BOX_JENKINS_AR_PARAM), std::int32_t(QD_BOX_JENKINS_MA_PARAM),
                                       std::int32_t(QD_BOX_JENKINS_AR_SEASONAL_PARAM),
                                       std::int32_t(QD_BOX_JENKINS_MA_SEASONAL_PARAM),
                                       std::int32_t(QD_BOX_JENKINS_CONSTANT_PARAM)}) {
            SeriesComputeTtest ttest(QD_BOX_JENKINS, parameter);
            storing(rec, "t_test." + std::to_string(parameter), s, ttest, {}, {QD_T_TEST});
        }
    rec.vector("seasonal_length", [&](Values& r) {
        Series copy(s);
        std::int32_t length = 0;
        r.add(detectSeasonalLength(copy, 0, 0.5, 0.2, &length, 2.0));
        r.add(length);
    });

    // Statistics that store their results in the series.
    {
        SeriesComputeHistogram histogram(last, n, 10, false, 0.0, 0.0, -1);
        storing(rec, "histogram", s, histogram, {},
                {QD_HISTOGRAM_NUM_BINS, QD_HISTOGRAM_BASE_VALUE, QD_HISTOGRAM_STEP_LENGTH, QD_HISTOGRAM_NUM_SMALLER,
                 QD_HISTOGRAM_NUM_LARGER, QD_HISTOGRAM});
        SeriesComputeFourier fourier(last, n);
        storing(rec, "fourier", s, fourier, {}, {QD_FOURIER_ALPHA, QD_FOURIER_BETA});
        SeriesComputeCumulativeMAPE cumulative(0, 1);
        storing(rec, "cumulative_mape", s, cumulative, {QD_CUMULATIVE_MAPE}, {});
        SeriesComputeRollingMAPE rolling(std::min<std::int32_t>(last, 11), std::min<std::int32_t>(n, 12));
        storing(rec, "rolling_mape", s, rolling, {QD_ROLLING_MAPE}, {});
        SeriesComputeConfidenceInterval interval(last, n, 0.95);
        storing(rec, "confidence_interval", s, interval, {QD_CONFIDENCE_INTERVAL}, {});
        SeriesComputeSafetyStock stock(last, n, 2.0, 0.95, kObservationLevel, horizon, false);
        storing(rec, "safety_stock", s, stock, {QD_SAFETY_STOCK_RES_OBS}, {});
        SeriesComputeSafetyStock seriesStock(last, n, 3.0, 0.9, kSeriesLevel, 1, true);
        storing(rec, "safety_stock.series", s, seriesStock, {}, {QD_SAFETY_STOCK});
        SeriesComputeServiceLevel service(last, n, 2.0, 10.0, kSeriesLevel, 1, false);
        storing(rec, "service_level", s, service, {}, {QD_SERVICE_LEVEL});
    }
    for (std::int32_t type : {1, 2}) {
        SeriesComputeSMDHistServiceLevel historical(last, n, 2.5, type);
        storing(rec, "smd_hist_service_level.type" + std::to_string(type), s, historical, {},
                {QD_SMD_HIST_SERVICE_LEVEL});
    }
    if (period > 1)
        for (std::int32_t type : {1, 2}) {
            SeriesComputeCreateDecompositionIndex index(last, n, period, type, false);
            storing(rec, "decomposition_index.type" + std::to_string(type), s, index, {},
                    {QD_DECOMPOSITION_INDEX, QD_INITIAL_SEASONAL_INDEX});
        }
    // Per observation of the history: the error, and the logarithm (an
    // empty slot where it fails).
    rec.vector("observation_error", [&](Values& r) {
        ObservationComputeError error;
        for (std::int32_t i = 0; i < n; ++i) {
            Observation o(s.observation(i));
            r.add(error.compute(o));
        }
    });
    rec.vector("observation_log", [&](Values& r) {
        ObservationComputeLog log;
        for (std::int32_t i = 0; i < n; ++i) {
            Observation o(s.observation(i));
            const std::int32_t code = failureOf([&] { r.add(log.compute(o)); });
            if (code != 0)
                r.absent();
        }
    });
    if (period > 1)
        rec.vector("centered_moving_average", [&](Values& r) {
            Series copy(s);
            r.add(SeriesComputeCenteredMovingAverage(copy, last, n, period));
            const Values average = observationValues(copy, QD_CENTERED_MOVING_AVERAGE);
            r.v.insert(r.v.end(), average.v.begin(), average.v.end());
            r.present.insert(r.present.end(), average.present.begin(), average.present.end());
        });

    // The values against the fitted values as two series.
    {
        Series actual, fitted;
        for (std::int32_t i = 0; i < n; ++i) {
            actual.addObservation(s.observation(i).value, QD_SUPPLIED);
            fitted.addObservation(fittedValue(s, i), QD_SUPPLIED);
        }
        rec.scalar("covariance.fitted", [&] { return SeriesComputeCovariance(actual, fitted, QD_LAST, QD_ALL); });
        rec.scalar("correlation.fitted", [&] { return correlation(actual, fitted, QD_LAST, QD_ALL); });
    }

    // Regressions of the values on the fitted values, time and their lag.
    statisticTable<MatrixComputeCoefficientDeterminationMatrix>(rec, "table.determination", s, n);
    statisticTable<MatrixComputeCorrelationCoefficientMatrix>(rec, "table.correlation", s, n);
    statisticTable<MatrixComputeCovarianceMatrix>(rec, "table.covariance", s, n);
    {
        MatrixForecastMultipleRegression method(QD_LAST, QD_ALL, true, horizon, 0.95, false, false, true, false, -1);
        regression(rec, "multiple_regression", s, n, {kFitted, kTime}, method);
    }
    {
        MatrixForecastMultipleRegression method(QD_LAST, QD_ALL, true, horizon, 0.9, true, false, true, false, -1);
        regression(rec, "trend_regression", s, n, {kTime}, method);
    }
    {
        MatrixForecastPolynomialRegression method(QD_LAST, QD_ALL, QD_COMPUTE, 4.0, 0.0, 0.0, true, horizon, 0.95,
                                                  false, true, false);
        regression(rec, "polynomial_regression", s, n, {kTime}, method);
    }
    {
        MatrixForecastStepwise method(QD_LAST, QD_ALL, kStepwiseWithRemoval, QD_COMPUTE, QD_COMPUTE, 4.0, 3.9, 0, 0,
                                      false, true, horizon, 0.95, false, true, false);
        regression(rec, "stepwise", s, n, {kFitted, kTime, kLag}, method);
    }
    {
        MatrixForecastStepwise method(QD_LAST, QD_ALL, kBackwardElimination, QD_COMPUTE, QD_COMPUTE, 4.0, 3.9, 0, 0,
                                      false, true, horizon, 0.9, false, true, false);
        regression(rec, "stepwise.backward", s, n, {kFitted, kTime, kLag}, method);
    }
}

}  // namespace digest

#endif
