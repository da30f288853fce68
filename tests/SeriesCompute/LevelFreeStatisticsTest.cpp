// Statistics whose answer must not depend on the data's level or unit:
// correlations of series with a small spread on a large level, and error
// measures whose floors or intermediate sums once did. References from
// exact rationals (make_level_free_reference.py).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComputeTestSupport.h"
#include "SeriesCompute/SeriesComputeCumulativeMAPE.h"
#include "SeriesCompute/SeriesComputeFourier.h"
#include "SeriesCompute/SeriesComputeRollingMAPE.h"
#include "SeriesCompute/SeriesComputeStandardizedMAE.h"
#include "SeriesCompute/SeasonalLengthDetection.h"
#include "SeriesCompute/SeriesStatistics.h"

namespace {

#include "LevelFreeReference.inc"

// Values that differ are data, however small their spread against their
// level: the autoregressive series at 1e14 and 1e13 once read 0 at every
// lag, and a relative spread of 1e-12 lost four digits to the rounding of
// the mean. Each lag on a fresh series and on one that already holds the
// other statistics.
TEST(LevelFreeStatistics, CorrelationsOfASmallSpreadOnALargeLevel)
{
    for (const CorrelationCase& c : kCorrelationCases) {
        SCOPED_TRACE(c.name);
        Series shared;
        fillSeries(shared, c.values);
        for (std::int32_t lag = 1; lag <= 3; ++lag) {
            Series fresh;
            fillSeries(fresh, c.values);
            EXPECT_NEAR(c.acor[lag - 1], autocorrelation(fresh, QD_LAST, QD_ALL, lag, -1.0), 1e-13) << lag;
            EXPECT_NEAR(c.acor[lag - 1], autocorrelation(shared, QD_LAST, QD_ALL, lag, -1.0), 1e-13) << lag;
            EXPECT_NEAR(c.pacf[lag - 1], partialAutocorrelation(shared, QD_LAST, QD_ALL, lag), 1e-12) << lag;
        }
        EXPECT_NEAR(c.acov1, autocovariance(shared, QD_LAST, QD_ALL, 1), 1e-13 * std::fabs(c.acov1));
    }
}

// Durbin-Watson, MAPE, Theil and the standardized mean absolute error of
// one data set in several units are one figure (a rate series in percent,
// in fractions and in units of 1e-4 once gave 0 in the last); a slowly
// changing series keeps its Theil statistic; a term or a sum beyond a
// double does not refuse a result that fits.
TEST(LevelFreeStatistics, ErrorMeasuresInAnyUnit)
{
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.name);
        const std::int32_t n = static_cast<std::int32_t>(c.values.size());
        Series s;
        fillSeries(s, c.values);
        for (std::int32_t i = 0; i < n; ++i)
            if (c.hasFit[static_cast<std::size_t>(i)])
                s.observation(i).storedResults.store(QD_FORECAST, c.fits[static_cast<std::size_t>(i)]);
        s.setDirty(true, true);
        auto near = [](double expected, double actual, const char* what) {
            EXPECT_NEAR(expected, actual, 1e-12 * std::fabs(expected)) << what;
        };
        near(c.durbinWatson, durbinWatson(s, QD_LAST, QD_ALL, 1), "Durbin-Watson");
        near(c.mape, meanAbsolutePercentageError(s, QD_LAST, QD_ALL), "MAPE");
        near(c.theil, theilStatistic(s, QD_LAST, QD_ALL), "Theil");
        near(c.standardizedMae, SeriesComputeStandardizedMAE(QD_LAST, QD_ALL).compute(s), "standardized MAE");
        // The running forms over the whole series give the same sum, over
        // every observation (a zero actual value adds a term of 0).
        double counted = 0.0;
        for (double v : c.values)
            counted += v != 0.0 ? 1.0 : 0.0;
        const double running = c.mape * (counted / n);
        SeriesComputeRollingMAPE(QD_LAST, n).compute(s);
        near(running, s.observation(n - 1).storedResults.value(QD_ROLLING_MAPE), "rolling MAPE");
        SeriesComputeCumulativeMAPE(QD_LAST, n).compute(s);
        near(running, s.observation(n - 1).storedResults.value(QD_CUMULATIVE_MAPE), "cumulative MAPE");
    }
}

// Truly zero sums keep their outcomes: an exact fit has Durbin-Watson 0,
// a series of equal values Theil 0 and no correlation.
TEST(LevelFreeStatistics, ZeroSumsKeepTheirOutcomes)
{
    for (double level : {1e-300, 1e-8, 1.0, 33333333.33, 1e14, 1e300}) {
        SCOPED_TRACE(level);
        Series s;
        fillSeries(s, {level, 2.0 * level, 3.0 * level, 2.0 * level});
        for (std::int32_t i = 0; i < 4; ++i)
            s.observation(i).storedResults.store(QD_FORECAST, s.observation(i).value);
        s.setDirty(true, true);
        EXPECT_EQ(0.0, durbinWatson(s, QD_LAST, QD_ALL, 1));
        EXPECT_EQ(0.0, meanAbsolutePercentageError(s, QD_LAST, QD_ALL));
        Series flat;
        fillSeries(flat, std::vector<double>(6, level));
        for (std::int32_t i = 0; i < 6; ++i)
            flat.observation(i).storedResults.store(QD_FORECAST, 0.5 * level);
        flat.setDirty(true, true);
        EXPECT_EQ(0.0, theilStatistic(flat, QD_LAST, QD_ALL));
        EXPECT_EQ(0.0, autocorrelation(flat, QD_LAST, QD_ALL, 1, -1.0));
        EXPECT_EQ(0.0, autocovariance(flat, QD_LAST, QD_ALL, 1));
    }
}

// Data below the normal range: the scale 2^-e of the largest magnitude
// below 2^-1024 is itself beyond the doubles (the values once were
// refused). {1, 2, 3, 4} has A = {2.5, 1}, B = {0, -1}; twice the smallest
// subnormal times it, A = {5, 2} and B = {0, -2} in that unit.
TEST(LevelFreeStatistics, FourierOfSubnormalValues)
{
    const double unit = std::ldexp(1.0, -1074);
    Series s;
    fillSeries(s, {2.0 * unit, 4.0 * unit, 6.0 * unit, 8.0 * unit});
    SeriesComputeFourier(QD_LAST, QD_ALL).compute(s);
    double a0 = 0.0, a1 = 0.0, b0 = 1.0, b1 = 0.0;
    ASSERT_EQ(QD_QUANTITY_FOUND, s.storedResults.lookupMultiple(QD_FOURIER_ALPHA, 0, a0));
    ASSERT_EQ(QD_QUANTITY_FOUND, s.storedResults.lookupMultiple(QD_FOURIER_ALPHA, 1, a1));
    ASSERT_EQ(QD_QUANTITY_FOUND, s.storedResults.lookupMultiple(QD_FOURIER_BETA, 0, b0));
    ASSERT_EQ(QD_QUANTITY_FOUND, s.storedResults.lookupMultiple(QD_FOURIER_BETA, 1, b1));
    EXPECT_NEAR(5.0 * unit, a0, unit);
    EXPECT_NEAR(2.0 * unit, a1, unit);
    EXPECT_EQ(0.0, b0);
    EXPECT_NEAR(-2.0 * unit, b1, unit);
}

// Seasonal-length detection correlates the residuals of a smoothing: a
// pattern of a few units on a level of 1e15 is found, and a constant
// series (whose residuals are exactly 0, a constant range) has none at any
// level, now that only equal values make a range constant.
TEST(LevelFreeStatistics, SeasonalLengthOfASmallPatternAndOfConstants)
{
    const double pattern[] = {0.0, 3.0, -2.0, 5.0};
    std::vector<double> values;
    for (int i = 0; i < 48; ++i)
        values.push_back(1e15 + pattern[i % 4]);
    Series seasonal;
    fillSeries(seasonal, values);
    std::int32_t length = 0;
    EXPECT_EQ(QD_SEASONALITY_FOUND, detectSeasonalLength(seasonal, 0, 0.4, 0.0, &length, 2.0));
    EXPECT_EQ(4, length);
    for (double level : {0.1, 33333333.33, 1e15, 1e20, -7e-200}) {
        SCOPED_TRACE(level);
        Series flat;
        fillSeries(flat, std::vector<double>(48, level));
        EXPECT_EQ(QD_SEASONALITY_NONE, detectSeasonalLength(flat, 0, 0.4, 0.0, &length, 2.0));
    }
}

}  // namespace
