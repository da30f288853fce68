// Statistics on data near the limits of a double: sums whose terms pass
// the largest double while the result does not (computed on scaled terms),
// results no double holds (refused with 3004, nothing stored), a spike
// among ordinary values (only a zero actual value is skipped by the
// percentage errors), values that are not finite (refused before any rule
// is asked), and lag counts beyond the errors (refused before anything is
// allocated for them). References from exact rationals
// (make_beyond_double_reference.py).
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComputeTestSupport.h"
#include "Matrix/SeriesOpApplySeriesCompute.h"
#include "SeriesCompute/SeriesComputeApplyDecompositionIndex.h"
#include "SeriesCompute/SeriesComputeCenteredMovingAverage.h"
#include "SeriesCompute/SeriesComputeChiSquare.h"
#include "SeriesCompute/SeriesComputeCochraneOrcutt.h"
#include "SeriesCompute/SeriesComputeConfidenceInterval.h"
#include "SeriesCompute/SeriesComputeCreateDecompositionIndex.h"
#include "SeriesCompute/SeriesComputeCumulativeMAPE.h"
#include "SeriesCompute/SeriesComputeLjungBox.h"
#include "SeriesCompute/SeriesComputeRollingMAPE.h"
#include "SeriesCompute/SeriesComputeSMDHistServiceLevel.h"
#include "SeriesCompute/SeriesComputeSafetyStock.h"
#include "SeriesCompute/SeriesComputeTValue.h"
#include "SeriesCompute/SeriesComputeSumSquaredRegression.h"
#include "SeriesCompute/SeriesStatistics.h"

namespace {

#include "BeyondDoubleReference.inc"

Series withFits(const std::vector<double>& values, const std::vector<double>& fits,
                const std::vector<bool>& hasFit = {})
{
    Series s;
    fillSeries(s, values);
    for (std::size_t i = 0; i < fits.size(); ++i)
        if (hasFit.empty() || hasFit[i])
            s.observation(static_cast<std::int32_t>(i)).storedResults.store(QD_FORECAST, fits[i]);
    s.setDirty(true, true);
    return s;
}

// Applies a statistic as the automation layer does; the code it failed
// with, 0 when it succeeded.
int applied(Series& s, SeriesCompute& statistic)
{
    try {
        SeriesOpApplySeriesCompute(statistic).apply(s);
    } catch (const MVRBaseException& e) {
        return e.code;
    }
    return 0;
}

bool everyStoredValueIsFinite(Series& s)
{
    auto finite = [](QuantityCollection& q) {
        q.restart();
        while (const Quantity* x = q.next())
            if (!std::isfinite(x->value))
                return false;
        return true;
    };
    bool ok = finite(s.storedResults);
    for (std::int32_t i = 0; i < s.numObservations(); ++i)
        ok = finite(s.observation(i).storedResults) && ok;
    return ok;
}

void expectClose(double expected, double actual, const char* what)
{
    EXPECT_NEAR(expected, actual, 1e-13 * std::fabs(expected)) << what;
}

// The statistic stores `expected` where a double holds the result, and
// otherwise fails with 3004 and stores nothing.
void expectStoredOrRefused(Series& s, SeriesCompute& statistic, bool fits, double expected, const char* what)
{
    const std::int32_t type = statistic.quantityId();
    if (fits) {
        ASSERT_EQ(0, applied(s, statistic)) << what;
        expectClose(expected, s.storedResults.value(type), what);
    } else {
        double stored = 0.0;
        EXPECT_EQ(3004, applied(s, statistic)) << what;
        EXPECT_EQ(QD_QUANTITY_ABSENT, s.storedResults.lookup(type, stored)) << what;
    }
}

}  // namespace

// Terms, squares or products beyond a double: rho and the chi-square are
// what the exact sums give wherever a double holds them (two opposite
// errors beyond a double once gave NaN, a spike +Inf); a sum no double
// holds is refused and nothing is stored.
TEST(BeyondDouble, SumsPastTheLargestDoubleGiveTheirTrueResult)
{
    for (const OverflowCase& c : kOverflowCases) {
        SCOPED_TRACE(c.name);
        {
            Series s = withFits(c.values, c.fits);
            SeriesComputeCochraneOrcutt rho(QD_LAST, QD_ALL);
            ASSERT_EQ(0, applied(s, rho));
            expectClose(c.rho, s.storedResults.value(QD_COCHRANE_ORCUTT), "Cochrane-Orcutt");
        }
        {
            Series s = withFits(c.values, c.fits);
            SeriesComputeChiSquare statistic(QD_LAST, QD_ALL, 1, false);
            expectStoredOrRefused(s, statistic, c.chiSquareFits, c.chiSquare, "chi-square");
            SeriesComputeChiSquare probability(QD_LAST, QD_ALL, 1, true);
            ASSERT_EQ(0, applied(s, probability));
            EXPECT_NEAR(c.chiSquareUpperTail, s.storedResults.value(QD_CHI_SQUARE), 1e-12) << "upper tail";
        }
        {
            Series s = withFits(c.values, c.fits);
            SeriesComputeSumSquaredRegression ssr(QD_LAST, QD_ALL);
            expectStoredOrRefused(s, ssr, c.ssrFits, c.ssr, "sum of squared regression");
        }
    }
}

// The other members that sum values or differences of them: on values
// near the largest double each either stores finite results or refuses
// with 3004 (the centred moving average, the decomposition index built on
// it, the historical service level and the difference once stored +-Inf or
// NaN with success).
TEST(BeyondDouble, NoMemberStoresAnOverflow)
{
    const double big = 1e308;
    const std::vector<std::vector<double>> sets = {
        {big, -big, big, -big, big, -big, big, -big, big, -big, big, -big},
        {big, 1.5 * big, big, 1.7 * big, big, 1.2 * big, big, 1.6 * big, big, 1.1 * big, big, 1.3 * big},
    };
    typedef std::function<std::unique_ptr<SeriesCompute>()> Make;
    const std::vector<std::pair<const char*, Make>> members = {
        {"decomposition index, additive",
         [] { return std::make_unique<SeriesComputeCreateDecompositionIndex>(QD_LAST, QD_ALL, 4, 1, false); }},
        {"decomposition index, multiplicative",
         [] { return std::make_unique<SeriesComputeCreateDecompositionIndex>(QD_LAST, QD_ALL, 4, 2, false); }},
        {"historical service level", [] { return std::make_unique<SeriesComputeSMDHistServiceLevel>(QD_LAST, QD_ALL, 2.0, 1); }},
        {"Cochrane-Orcutt", [] { return std::make_unique<SeriesComputeCochraneOrcutt>(QD_LAST, QD_ALL); }},
        {"chi-square", [] { return std::make_unique<SeriesComputeChiSquare>(QD_LAST, QD_ALL, 1, true); }},
        {"sum of squared regression", [] { return std::make_unique<SeriesComputeSumSquaredRegression>(QD_LAST, QD_ALL); }},
    };
    for (const std::vector<double>& values : sets) {
        SCOPED_TRACE(values[1]);
        for (const auto& member : members) {
            SCOPED_TRACE(member.first);
            for (int fits = 0; fits < 2; ++fits) {
                // Fitted values the opposite of the values, or none.
                std::vector<double> opposite;
                for (double v : values)
                    opposite.push_back(-v);
                Series s = withFits(values, fits ? opposite : std::vector<double>());
                std::unique_ptr<SeriesCompute> statistic = member.second();
                const int code = applied(s, *statistic);
                EXPECT_TRUE(code == 0 || code == 3004) << code;
                EXPECT_TRUE(everyStoredValueIsFinite(s));
            }
        }
        Series s;
        fillSeries(s, values);
        for (std::int32_t i = 1; i < s.numObservations(); ++i) {
            const double d = values[static_cast<std::size_t>(i)] - values[static_cast<std::size_t>(i - 1)];
            if (std::isfinite(d))
                EXPECT_EQ(d, valueDifference(s, i, 1));
            else
                EXPECT_MVR_CODE(valueDifference(s, i, 1), 3004);
        }
    }
    // The averages themselves: each lies between its window's extremes
    // (their window sums pass the largest double).
    Series s;
    fillSeries(s, sets[1]);
    SeriesComputeCenteredMovingAverage(s, QD_LAST, QD_ALL, 3);
    for (std::int32_t i = 1; i + 1 < s.numObservations(); ++i) {
        const double average = s.observation(i).storedResults.value(QD_CENTERED_MOVING_AVERAGE);
        EXPECT_GE(average, big) << i;
        EXPECT_LE(average, 1.7 * big) << i;
    }
}

// The confidence interval's half-width 1.25 MAE t g(h) on errors near the
// largest double: the true width where a double holds it (the plain product
// once overflowed to +Inf, or to NaN at level 0, and was stored with
// success), else 3004 with nothing stored. Four errors of `error` each, then
// H forecasts; the reference is the product in long double, whose exponent
// range holds it.
TEST(BeyondDouble, AConfidenceIntervalIsItsTrueWidthOrRefused)
{
    struct Case {
        const char* name;
        std::int32_t method;
        double alpha;  // Holt's alpha (gamma 0.1); unused otherwise
        double error;
        double level;
        std::int32_t horizons;
    };
    const std::vector<Case> cases = {
        {"smoothing, 1.6e308 at 0.5", QD_EXPONENTIAL_SMOOTHING, 0.0, 1.6e308, 0.5, 3},
        {"smoothing, 1.6e308 at 0", QD_EXPONENTIAL_SMOOTHING, 0.0, 1.6e308, 0.0, 2},
        {"smoothing, 1.1e308 at 0.2", QD_EXPONENTIAL_SMOOTHING, 0.0, 1.1e308, 0.2, 2},
        {"smoothing, 8e307 at 0.95 (beyond)", QD_EXPONENTIAL_SMOOTHING, 0.0, 8e307, 0.95, 2},
        {"square root, 1.5e308 at 0.5", QD_BOX_JENKINS, 0.0, 1.5e308, 0.5, 1},
        {"square root, 5e307 at 0.5, 18 horizons", QD_BOX_JENKINS, 0.0, 5e307, 0.5, 18},
        {"square root, 5e307 at 0.5, 19 horizons (beyond)", QD_BOX_JENKINS, 0.0, 5e307, 0.5, 19},
        {"Holt, 1.5e308 at 0.3", QD_DOUBLE_EXPONENTIAL_SMOOTHING_HOLT, 0.3, 1.5e308, 0.3, 2},
        {"Holt, 1.5e308 at 0.3, 6 horizons (beyond)", QD_DOUBLE_EXPONENTIAL_SMOOTHING_HOLT, 0.3, 1.5e308, 0.3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t n = 4;
        std::vector<double> values(static_cast<std::size_t>(n), c.error / 2.0), fits(values.size(), -c.error / 2.0);
        values.resize(static_cast<std::size_t>(n + c.horizons), 1.0);
        Series s = withFits(values, fits);
        s.forecastMethodNumber = c.method;
        s.storedResults.store(QD_ALPHA, c.alpha);
        s.storedResults.store(QD_GAMMA, 0.1);
        const long double t = computeTValue(c.level, 10000.0, false);
        std::vector<long double> expected;
        bool fits_ = true;
        for (std::int32_t h = 1; h <= c.horizons; ++h) {
            long double g = std::sqrt(static_cast<long double>(h));
            if (c.method == QD_EXPONENTIAL_SMOOTHING)
                g = 1.0L;
            if (c.method == QD_DOUBLE_EXPONENTIAL_SMOOTHING_HOLT) {
                const long double a = c.alpha, b = 1.0L - a;
                auto v = [a, b](long double x) {
                    return 1.0L + a * (1.0L + b) * (1.0L + b) * (1.0L + b) *
                                      ((1.0L + 4.0L * b + 5.0L * b * b) + 2.0L * a * (1.0L + 3.0L * b) * x +
                                       2.0L * a * a * x * x);
                };
                g = 1.25L * std::sqrt(v(h) / v(1.0L));
            }
            expected.push_back(1.25L * static_cast<long double>(c.error) * t * g);
            fits_ = fits_ && expected.back() <= std::numeric_limits<double>::max();
        }
        SeriesComputeConfidenceInterval interval(n - 1, n, c.level);
        const int code = applied(s, interval);
        EXPECT_TRUE(everyStoredValueIsFinite(s));
        if (!fits_) {
            EXPECT_EQ(3004, code);
            for (std::int32_t i = 0; i < s.numObservations(); ++i)
                EXPECT_EQ(0, s.observation(i).storedResults.count(QD_CONFIDENCE_INTERVAL))
                    << i;
            continue;
        }
        ASSERT_EQ(0, code);
        for (std::int32_t h = 1; h <= c.horizons; ++h) {
            const double width = s.observation(n - 1 + h).storedResults.value(QD_CONFIDENCE_INTERVAL);
            const double reference = static_cast<double>(expected[static_cast<std::size_t>(h - 1)]);
            EXPECT_NEAR(reference, width, 4e-16 * reference) << "h " << h;
        }
    }
}

// Every member that gives a half-width or a stock from the errors, swept
// over errors from ordinary to past the largest double and over the levels:
// each stores finite results or refuses with 3004.
TEST(BeyondDouble, NoIntervalOrStockStoresAnOverflow)
{
    typedef std::function<std::unique_ptr<SeriesCompute>(std::int32_t n)> Make;
    const std::vector<std::pair<const char*, Make>> members = {
        {"confidence interval 0", [](std::int32_t n) { return std::make_unique<SeriesComputeConfidenceInterval>(n - 4, n - 3, 0.0); }},
        {"confidence interval 0.5", [](std::int32_t n) { return std::make_unique<SeriesComputeConfidenceInterval>(n - 4, n - 3, 0.5); }},
        {"confidence interval 0.997", [](std::int32_t n) { return std::make_unique<SeriesComputeConfidenceInterval>(n - 4, n - 3, 0.997); }},
        {"safety stock, series level", [](std::int32_t n) { return std::make_unique<SeriesComputeSafetyStock>(n - 4, n - 3, 2.0, 0.99, kSeriesLevel, 1, false); }},
        {"safety stock, with forecasts", [](std::int32_t n) { return std::make_unique<SeriesComputeSafetyStock>(n - 4, n - 3, 2.5, 0.5, kSeriesLevel, 1, true); }},
        {"safety stock, observation level", [](std::int32_t n) { return std::make_unique<SeriesComputeSafetyStock>(n - 4, n - 3, 3.0, 0.9, kObservationLevel, 3, true); }},
        {"service level", [](std::int32_t n) { return std::make_unique<SeriesComputeServiceLevel>(n - 4, n - 3, 2.0, 1e308, kSeriesLevel, 1, true); }},
        {"historical service level", [](std::int32_t) { return std::make_unique<SeriesComputeSMDHistServiceLevel>(QD_LAST, QD_ALL, 2.0, 1); }},
    };
    const std::int32_t methods[] = {QD_EXPONENTIAL_SMOOTHING, QD_BOX_JENKINS, QD_HOLT_WINTERS};
    for (double error : {1e3, 5e307, 8e307, 1.2e308, 1.7e308, -1.7e308}) {
        for (std::int32_t method : methods) {
            for (const auto& member : members) {
                SCOPED_TRACE(::testing::Message() << member.first << ", error " << error << ", method " << method);
                // Errors of `error` and of a tenth of it, about forecasts of
                // the same size, then three forecasts.
                std::vector<double> values, fits;
                for (int i = 0; i < 9; ++i) {
                    const double e = i % 2 ? error : error / 10.0;
                    values.push_back(e / 2.0);
                    fits.push_back(-e / 2.0);
                }
                for (int i = 0; i < 3; ++i) {
                    values.push_back(0.9 * error);
                    fits.push_back(0.9 * error);
                }
                Series s = withFits(values, fits);
                s.forecastMethodNumber = method;
                s.storedResults.store(QD_ALPHA, 0.6);
                s.storedResults.store(QD_GAMMA, 0.2);
                s.storedResults.store(QD_BETA, 0.3);
                std::unique_ptr<SeriesCompute> statistic = member.second(s.numObservations());
                const int code = applied(s, *statistic);
                EXPECT_TRUE(code == 0 || code == 3004) << code;
                EXPECT_TRUE(everyStoredValueIsFinite(s));
            }
        }
    }
}

// Applying a decomposition index whose factor takes a value or a forecast
// beyond a double is refused before any value changes (the values once
// became +Inf with success).
TEST(BeyondDouble, ADecompositionIndexTakesNoValueBeyondADouble)
{
    const std::vector<double> values = {1e308, 2.0, 3e307, 4.0, 1e308, 6.0};
    for (int fits = 0; fits < 2; ++fits) {
        for (std::int32_t type : {1, 2}) {
            SCOPED_TRACE(type);
            Series s = withFits(values, fits ? std::vector<double>{1.0, 2.0, 3.0, 4.0, 1.5e308, 6.0}
                                             : std::vector<double>());
            s.storedResults.createMultiple(QD_DECOMPOSITION_INDEX, 2);
            s.storedResults.storeMultiple(QD_DECOMPOSITION_INDEX, 0, type == 2 ? 1.9 : 0.9e308);
            s.storedResults.storeMultiple(QD_DECOMPOSITION_INDEX, 1, type == 2 ? 0.1 : -1.0);
            SeriesComputeApplyDecompositionIndex apply(QD_LAST, QD_ALL, type);
            EXPECT_EQ(3004, applied(s, apply));
            for (std::int32_t i = 0; i < s.numObservations(); ++i)
                EXPECT_EQ(values[static_cast<std::size_t>(i)], s.observation(i).value) << i;
            EXPECT_TRUE(everyStoredValueIsFinite(s));
        }
    }
}

// A value is rounding only against its own operands: beside a spike of
// 1e16 or more the ordinary values still count (MAPE once gave 1 where it
// is 0.23, Theil 7.7e-17 and 0 where it is 1), and so does a value far
// below the others; a zero actual value is still skipped.
TEST(BeyondDouble, ASpikeIsNotAPerfectForecast)
{
    for (const SpikeCase& c : kSpikeCases) {
        SCOPED_TRACE(c.name);
        const std::int32_t n = static_cast<std::int32_t>(c.values.size());
        Series s = withFits(c.values, c.fits, c.hasFit);
        expectClose(c.mape, meanAbsolutePercentageError(s, QD_LAST, QD_ALL), "MAPE");
        expectClose(c.theil, theilStatistic(s, QD_LAST, QD_ALL), "Theil");
        SeriesComputeRollingMAPE(QD_LAST, 4).compute(s);
        expectClose(c.rollingLast, s.observation(n - 1).storedResults.value(QD_ROLLING_MAPE), "rolling MAPE");
        SeriesComputeCumulativeMAPE(QD_LAST, n).compute(s);
        expectClose(c.cumulativeLast, s.observation(n - 1).storedResults.value(QD_CUMULATIVE_MAPE), "cumulative MAPE");
    }
}

// A value or fitted value that is not finite is refused by every
// percentage error before any rule is asked (an infinite value once made
// every other value negligible and the result 0), and nothing is stored.
TEST(BeyondDouble, PercentageErrorsRefuseValuesThatAreNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<double> fits;
    };
    const std::vector<double> ordinary = {12, 15, 11, 14, 13, 16, 12, 18};
    const std::vector<double> level(8, 15.0);
    auto at = [](std::vector<double> v, std::size_t i, double x) {
        v[i] = x;
        return v;
    };
    const std::vector<Case> cases = {
        {"value +Inf", at(ordinary, 3, inf), level},
        {"value -Inf", at(ordinary, 3, -inf), level},
        {"value NaN", at(ordinary, 3, nan), level},
        {"last value +Inf", at(ordinary, 7, inf), level},
        {"fitted value +Inf", ordinary, at(level, 3, inf)},
        {"fitted value NaN", ordinary, at(level, 5, nan)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Series s = withFits(c.values, c.fits);
        EXPECT_MVR_CODE(meanAbsolutePercentageError(s, QD_LAST, QD_ALL), 3004);
        EXPECT_MVR_CODE(theilStatistic(s, QD_LAST, QD_ALL), 3004);
        EXPECT_MVR_CODE(SeriesComputeRollingMAPE(5, 4).compute(s), 3004);
        EXPECT_MVR_CODE(SeriesComputeCumulativeMAPE(QD_LAST, 8).compute(s), 3004);
        double stored = 0.0;
        EXPECT_EQ(QD_QUANTITY_ABSENT, s.observation(5).storedResults.lookup(QD_ROLLING_MAPE, stored));
        EXPECT_EQ(QD_QUANTITY_ABSENT, s.observation(7).storedResults.lookup(QD_CUMULATIVE_MAPE, stored));
    }
}

// More lags than errors: one code, 3002, whatever the count, before
// anything is allocated for the lags (70 million lags once took 10 s and
// 3.9 GB, the largest count ran out of memory); as many lags as errors
// leave no degree of freedom (3004).
TEST(LjungBoxLags, AnyCountBeyondTheErrorsIsRefusedAtOnce)
{
    std::vector<double> values;
    for (int i = 0; i < 24; ++i)
        values.push_back(10.0 + (i * 7) % 11);
    Series s = withFits(values, std::vector<double>(24, 14.0));
    for (std::int32_t lags : {25, 1000, 10000000, 70000000, 76700000, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(lags);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_MVR_CODE(ljungBox(s, QD_LAST, QD_ALL, lags), 3002);
        SeriesComputeLjungBox statistic(QD_LAST, QD_ALL, lags);
        EXPECT_EQ(3002, applied(s, statistic));
        // Generous for a loaded machine and the sanitizers; the allocation
        // alone took seconds.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    }
    EXPECT_MVR_CODE(ljungBox(s, QD_LAST, QD_ALL, 24), 3004);
    EXPECT_TRUE(std::isfinite(ljungBox(s, QD_LAST, QD_ALL, 23)));
}
