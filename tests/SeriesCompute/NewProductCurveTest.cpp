// New-product curves: fixed-bound fits against 50-digit references, the
// same curve whatever the unit of the data, the average fallback, values
// whose linearisation overflows, a reversed ceiling interval, the probit
// curve's positive regressor, the checks and the optimised choice.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ComputeTestSupport.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "SeriesCompute/SeriesForecastNewProductCurve.h"
#include "SeriesCompute/SeriesForecastNewProductOptimizedCurve.h"

using namespace qd;

namespace {

#include "NewProductReference.inc"
#include "ConstantCeilingReference.inc"
#include "CeilingLeastSquaresReference.inc"

double fitted(const Series& s, std::int32_t i)
{
    return s.observation(i).storedResults.value(QD_FORECAST);
}

std::vector<double> curveData()
{
    return std::vector<double>(std::begin(kCurveData), std::end(kCurveData));
}

void expectRelative(double actual, double expected, double tol, const std::string& what)
{
    EXPECT_NEAR(actual, expected, tol * (std::fabs(expected) + 1e-300)) << what;
}

TEST(NewProductCurve, FixedBoundsMatchReference)
{
    const std::int32_t n = static_cast<std::int32_t>(curveData().size());
    for (const CurveCase& c : kCurveCases) {
        SCOPED_TRACE("curve " + std::to_string(c.curve) + " bounds " + std::to_string(c.floor) + " " +
                     std::to_string(c.ceiling));
        Series s;
        fillSeries(s, curveData());
        SeriesForecastNewProductCurve method(QD_LAST, QD_ALL, c.periods, c.floor, c.ceiling,
                                             QD_CURVE_MAXIMUM_FIXED, c.curve);
        applyForecast(s, method);
        ASSERT_EQ(s.numObservations(), n + c.periods);
        EXPECT_EQ(s.forecastMethodNumber, 24 + c.curve);
        expectRelative(s.storedResults.value(QD_ALPHA), c.a, 1e-14, "a");
        expectRelative(s.storedResults.value(QD_BETA), c.b, 1e-10, "b");
        expectRelative(s.storedResults.value(QD_GAMMA), c.c, 1e-10, "c");
        EXPECT_EQ(s.storedResults.value(QD_DELTA), c.d);
        for (std::int32_t i = 0; i < n + c.periods; ++i) {
            expectRelative(fitted(s, i), c.forecast[i], 1e-9, "forecast " + std::to_string(i));
            EXPECT_EQ(s.observation(i).storedResults.value(24 + c.curve), fitted(s, i));
        }
    }
    // The default bounds of this data are those of the first case: floor 0
    // (no negative value) and ceiling 55 + 10 x 53.
    Series s;
    fillSeries(s, curveData());
    SeriesForecastNewProductCurve method(QD_LAST, QD_ALL, 3, -3.0, -3.0, QD_CURVE_MAXIMUM_FIXED, 1);
    applyForecast(s, method);
    EXPECT_EQ(s.storedResults.value(QD_DELTA), 0.0);
    EXPECT_EQ(s.storedResults.value(QD_ALPHA), 585.0);
    expectRelative(fitted(s, n + 2), kCurveCases[0].forecast[n + 2], 1e-9, "last forecast");
}

// Each curve, with the ceiling optimised, on the data in each unit: the
// same curve in that unit.
void expectSameCurveInUnits(const std::vector<double>& units)
{
    for (std::int32_t curve = 1; curve <= 3; ++curve) {
        Series base;
        fillSeries(base, curveData());
        SeriesForecastNewProductCurve m0(QD_LAST, QD_ALL, 2, -3.0, -3.0, QD_CURVE_MAXIMUM_OPTIMIZED, curve);
        applyForecast(base, m0);
        for (double unit : units) {
            SCOPED_TRACE("curve " + std::to_string(curve) + " unit " + std::to_string(unit));
            std::vector<double> scaled = curveData();
            for (double& v : scaled)
                v *= unit;
            Series s;
            fillSeries(s, scaled);
            SeriesForecastNewProductCurve m(QD_LAST, QD_ALL, 2, -3.0, -3.0, QD_CURVE_MAXIMUM_OPTIMIZED, curve);
            applyForecast(s, m);
            expectRelative(s.storedResults.value(QD_ALPHA) / unit, base.storedResults.value(QD_ALPHA), 1e-8, "a");
            expectRelative(s.storedResults.value(QD_BETA), base.storedResults.value(QD_BETA), 1e-8, "b");
            expectRelative(s.storedResults.value(QD_GAMMA), base.storedResults.value(QD_GAMMA), 1e-8, "c");
            for (std::int32_t i = 0; i < base.numObservations(); ++i)
                expectRelative(fitted(s, i) / unit, fitted(base, i), 1e-8, std::to_string(i));
        }
    }
}

// The ceiling search runs on the ceiling's place in its interval, to a
// tolerance of a fraction of the spread: data in another unit gives the
// same curve in that unit.
TEST(NewProductCurve, SameCurveWhateverTheUnit)
{
    expectSameCurveInUnits({1e-3, 7.0, 1e3, 1e6});
}

// Units whose squares leave the doubles (beyond about 1e154 or below about
// 1e-154): the same curve as well, and the same choice of the optimised
// curve.
TEST(NewProductCurve, SameCurveAtExtremeUnits)
{
    const std::vector<double> units{1e-300, 1e-200, 1e200, 1e300};
    expectSameCurveInUnits(units);
    Series base;
    fillSeries(base, curveData());
    SeriesForecastNewProductOptimizedCurve o0(QD_LAST, QD_ALL, 2, -3.0, -3.0, QD_CURVE_MAXIMUM_OPTIMIZED);
    applyForecast(base, o0);
    for (double unit : units) {
        SCOPED_TRACE("optimised, unit " + std::to_string(unit));
        std::vector<double> scaled = curveData();
        for (double& v : scaled)
            v *= unit;
        Series s;
        fillSeries(s, scaled);
        SeriesForecastNewProductOptimizedCurve o(QD_LAST, QD_ALL, 2, -3.0, -3.0, QD_CURVE_MAXIMUM_OPTIMIZED);
        applyForecast(s, o);
        EXPECT_EQ(o.chosenCurve, o0.chosenCurve);
        expectRelative(s.storedResults.value(QD_ALPHA) / unit, base.storedResults.value(QD_ALPHA), 1e-8, "a");
    }
}

TEST(NewProductCurve, TooFewValuesForecastTheAverage)
{
    // Two values in the range; then bounds that leave two values inside.
    struct Case { std::int32_t count; double floor; double ceiling; };
    const Case cases[] = {{2, -3.0, -3.0}, {QD_ALL, 10.0, 30.0}};
    for (const Case& c : cases) {
        Series s;
        fillSeries(s, curveData());
        SeriesForecastNewProductCurve method(QD_LAST, c.count, 1, c.floor, c.ceiling, QD_CURVE_MAXIMUM_FIXED, 2);
        applyForecast(s, method);
        EXPECT_EQ(s.forecastMethodNumber, QD_AVERAGE);
        const std::int32_t n = static_cast<std::int32_t>(curveData().size());
        EXPECT_EQ(s.numObservations(), n + 1);
        EXPECT_EQ(fitted(s, n), fitted(s, n - 1));
    }
    Series s;
    fillSeries(s, {4.0, 9.0});
    SeriesForecastNewProductOptimizedCurve method(QD_LAST, QD_ALL, 2, -3.0, -3.0, QD_CURVE_MAXIMUM_OPTIMIZED);
    applyForecast(s, method);
    EXPECT_EQ(s.forecastMethodNumber, QD_AVERAGE);
    EXPECT_TRUE(method.fellBack);
    EXPECT_EQ(fitted(s, 3), 6.5);
}

// A value so close to the floor that its linearisation overflows is left
// out of the fit like a value on the bound: same curve as without it.
TEST(NewProductCurve, OverflowingLinearisationLeftOut)
{
    const double ceiling = 1e10;
    std::vector<double> data = {1e-300, 1e9, 3e9, 5e9, 7e9, 8e9};  // a / 1e-300 overflows
    std::vector<double> onFloor = data;
    onFloor[0] = 0.0;
    Series a;
    Series b;
    fillSeries(a, data);
    fillSeries(b, onFloor);
    SeriesForecastNewProductCurve ma(QD_LAST, QD_ALL, 1, 0.0, ceiling, QD_CURVE_MAXIMUM_FIXED, 2);
    SeriesForecastNewProductCurve mb(QD_LAST, QD_ALL, 1, 0.0, ceiling, QD_CURVE_MAXIMUM_FIXED, 2);
    applyForecast(a, ma);
    applyForecast(b, mb);
    EXPECT_EQ(a.forecastMethodNumber, QD_LOGISTIC_CURVE);
    EXPECT_EQ(a.storedResults.value(QD_BETA), b.storedResults.value(QD_BETA));
    EXPECT_EQ(a.storedResults.value(QD_GAMMA), b.storedResults.value(QD_GAMMA));
    for (std::int32_t i = 0; i < a.numObservations(); ++i)
        EXPECT_TRUE(std::isfinite(fitted(a, i))) << i;
}

// A given ceiling below the start of the ceiling search (largest value less
// a tenth of the spread): the interval is searched the right way round.
TEST(NewProductCurve, ReversedCeilingIntervalExchanged)
{
    Series s;
    fillSeries(s, curveData());
    SeriesForecastNewProductCurve method(QD_LAST, QD_ALL, 1, -3.0, 45.0, QD_CURVE_MAXIMUM_OPTIMIZED, 2);
    applyForecast(s, method);
    EXPECT_EQ(s.forecastMethodNumber, QD_LOGISTIC_CURVE);
    const double ceiling = s.storedResults.value(QD_ALPHA) + s.storedResults.value(QD_DELTA);
    EXPECT_GE(ceiling, 45.0);
    EXPECT_LE(ceiling, 55.0 - 5.3 + 1e-12);
    for (std::int32_t i = 0; i < s.numObservations(); ++i)
        EXPECT_TRUE(std::isfinite(fitted(s, i))) << i;
}

// A constant series with a searched ceiling: every ceiling above the value
// gives a curve through all the values (a sum of squared errors of zero
// within the rounding of the fitted values), so no ceiling is better than
// another; the search keeps the first it tried, the upper end of its
// interval (make_constant_ceiling_reference.py), the ceiling the curve
// takes when it is not searched. Differences of a few units in the last
// place do not move it (a search led by them ended at 7.94 instead).
TEST(NewProductCurve, SearchedCeilingOfAConstantSeries)
{
    for (std::int32_t curve = 1; curve <= 3; ++curve) {
        SCOPED_TRACE(curve);
        Series s;
        fillSeries(s, std::vector<double>(kConstantCount, kConstantValue));
        SeriesForecastNewProductCurve method(QD_LAST, QD_ALL, 1, -3.0, -3.0, QD_CURVE_MAXIMUM_OPTIMIZED, curve);
        applyForecast(s, method);
        const double ceiling = s.storedResults.value(QD_ALPHA) + s.storedResults.value(QD_DELTA);
        EXPECT_EQ(s.storedResults.value(QD_DELTA), 0.0);
        EXPECT_EQ(ceiling, kConstantSearchedCeiling);
        if (curve == QD_NP_GOMPERTZ_CURVE) {
            for (std::int32_t i = 0; i <= kConstantCount; ++i)
                EXPECT_EQ(fitted(s, i), kConstantValue) << i;
        }
        for (std::int32_t i = 0; i <= kConstantCount; ++i)
            EXPECT_NEAR(fitted(s, i), kConstantValue, 8 * std::ldexp(1.0, -50)) << i;
    }
}

// The sum of squared errors over the range of the curve fitted with the
// given ceiling (the floor computed): the criterion the ceiling search
// minimises.
double squaresWithCeiling(const std::vector<double>& data, std::int32_t curve, double ceiling)
{
    Series s;
    fillSeries(s, data);
    SeriesForecastNewProductCurve method(QD_LAST, QD_ALL, 0, -3.0, ceiling, QD_CURVE_MAXIMUM_FIXED, curve);
    applyForecast(s, method);
    double sum = 0.0;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(data.size()); ++i) {
        const double e = fitted(s, i) - data[static_cast<std::size_t>(i)];
        sum += e * e;
    }
    return sum;
}

// Sales that approach a ceiling one spread above their start, at levels
// from twice to ten thousand times their spread: the searched ceiling is
// the one that minimises the sum of squared errors, to a hundredth of the
// spread (the search's tolerance, in the ceiling's unit), whatever the
// level, and the same in a unit scaled by a power of two. (A tolerance
// read as relative to the ceiling stops the search at once or early when
// the level is large against the spread.)
TEST(NewProductCurve, SearchedCeilingReachesTheLeastSquaresAtEveryLevel)
{
    const double spread = 10.0;
    const double jitter[] = {0.03, -0.02, 0.01, 0.0, -0.03, 0.02, -0.01, 0.02, 0.0, -0.02, 0.01, 0.0};
    for (double level : {20.0, 1000.0, 1700.0, 1e5}) {
        std::vector<double> data;
        for (int k = 0; k < 12; ++k)
            data.push_back(level + spread * (1.0 - std::pow(0.75, k)) + jitter[k]);
        const double high = *std::max_element(data.begin(), data.end());
        const double range = high - *std::min_element(data.begin(), data.end());
        for (std::int32_t curve = 1; curve <= 3; ++curve) {
            SCOPED_TRACE("level " + std::to_string(level) + " curve " + std::to_string(curve));
            Series s;
            fillSeries(s, data);
            SeriesForecastNewProductCurve method(QD_LAST, QD_ALL, 1, -3.0, -3.0, QD_CURVE_MAXIMUM_OPTIMIZED, curve);
            applyForecast(s, method);
            ASSERT_EQ(s.forecastMethodNumber, 24 + curve);
            const double ceiling = s.storedResults.value(QD_ALPHA) + s.storedResults.value(QD_DELTA);
            // The least squares over the searched interval, on a grid of a
            // four-hundredth of the spread.
            double best = high - 0.1 * range;
            double bestSquares = squaresWithCeiling(data, curve, best);
            for (double c = best; c <= high + 10.0 * range; c += range / 400.0) {
                const double squares = squaresWithCeiling(data, curve, c);
                if (squares < bestSquares) {
                    bestSquares = squares;
                    best = c;
                }
            }
            // Within the tolerance of the grid's best point, and no worse
            // than the criterion two tolerances away from it on either side.
            EXPECT_NEAR(ceiling, best, 0.01 * range + range / 400.0);
            EXPECT_LE(squaresWithCeiling(data, curve, ceiling),
                      std::fmax(squaresWithCeiling(data, curve, best - 0.02 * range),
                                squaresWithCeiling(data, curve, best + 0.02 * range)));
            for (double unit : {std::ldexp(1.0, -7), std::ldexp(1.0, 9)}) {
                std::vector<double> scaled = data;
                for (double& v : scaled)
                    v *= unit;
                Series t;
                fillSeries(t, scaled);
                SeriesForecastNewProductCurve m(QD_LAST, QD_ALL, 1, -3.0, -3.0, QD_CURVE_MAXIMUM_OPTIMIZED, curve);
                applyForecast(t, m);
                EXPECT_EQ(t.storedResults.value(QD_ALPHA), s.storedResults.value(QD_ALPHA) * unit);
                EXPECT_EQ(t.storedResults.value(QD_GAMMA), s.storedResults.value(QD_GAMMA));
                for (std::int32_t i = 0; i < s.numObservations(); ++i)
                    EXPECT_EQ(fitted(t, i), fitted(s, i) * unit) << i;
            }
        }
    }
}

// The searched ceiling where the least squares lie in a narrow basin next
// to a value of the range: just above the largest value of a series that
// levels off at 111, just under the largest value of an intermittent
// series (make_ceiling_least_squares_reference.py, a dense scan of the
// criterion). The fit reaches the least squares within 1e-6 (relative);
// a search of the interval in thirds stopped far from them (for the
// logistic curve 7.17 against 2.92, and 215.6 against 207.9).
TEST(NewProductCurve, SearchedCeilingFindsANarrowBasinNextToAValue)
{
    for (const CeilingCase& c : kCeilingCases) {
        SCOPED_TRACE("curve " + std::to_string(c.curve) + " reference ceiling " + std::to_string(c.ceiling));
        const std::vector<double> data(c.values, c.values + c.count);
        Series s;
        fillSeries(s, data);
        SeriesForecastNewProductCurve method(QD_LAST, QD_ALL, 1, -3.0, -3.0, QD_CURVE_MAXIMUM_OPTIMIZED, c.curve);
        applyForecast(s, method);
        ASSERT_EQ(s.forecastMethodNumber, 24 + c.curve);
        double squares = 0.0;
        for (std::int32_t i = 0; i < c.count; ++i) {
            const double e = fitted(s, i) - data[static_cast<std::size_t>(i)];
            squares += e * e;
        }
        EXPECT_LE(squares, c.squares * (1.0 + 1e-6));
        // Not below the least squares by more than their rounding.
        EXPECT_GE(squares, c.squares * (1.0 - 1e-12));
        const double ceiling = s.storedResults.value(QD_ALPHA) + s.storedResults.value(QD_DELTA);
        // In the same basin: near the reference, against its distance from
        // the largest value.
        const double largest = *std::max_element(data.begin(), data.end());
        EXPECT_NEAR(ceiling, c.ceiling, 0.01 * std::fabs(c.ceiling - largest));
    }
}

TEST(NewProductCurve, ArgumentsRefused)
{
    const char* const path = "Libraries\\SeriesCompute\\SeriesForecastNewProductCurve";
    Series independent;
    fillSeries(independent, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0.0});
    Series shortIndependent;
    fillSeries(shortIndependent, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    struct Case { double low; double high; std::int32_t periods; std::int32_t curve; Series* x; std::int32_t code; };
    const Case cases[] = {
        {5.0, 5.0, 1, 1, nullptr, 3104},
        {0.0, -3.0, -1, 1, nullptr, 3030},
        {-3.0, -3.0, 1, 1, &shortIndependent, 3115},
        // The probit curve would take the logarithm of the 0 at the
        // forecast period.
        {-3.0, -3.0, 1, 3, &independent, 3116},
    };
    for (const Case& c : cases) {
        Series s;
        fillSeries(s, curveData());
        SeriesForecastNewProductCurve method(QD_LAST, QD_ALL, c.periods, c.low, c.high, QD_CURVE_MAXIMUM_FIXED,
                                             c.curve, c.x);
        try {
            applyForecast(s, method);
            ADD_FAILURE() << "no exception, expected " << c.code;
        } catch (const MVRBaseException& e) {
            EXPECT_EQ(e.code, c.code);
            EXPECT_EQ(pathOf(e), path);
        }
        EXPECT_EQ(s.numObservations(), 11);
        EXPECT_EQ(s.forecastMethodNumber, -1);
    }
    // A given floor with a computed ceiling is no conflict; the same
    // independent series without forecast periods is fine for the probit.
    Series s;
    fillSeries(s, curveData());
    SeriesForecastNewProductCurve method(QD_LAST, QD_ALL, 0, 5.0, -3.0, QD_CURVE_MAXIMUM_FIXED, 3, &independent);
    applyForecast(s, method);
    EXPECT_EQ(s.forecastMethodNumber, QD_PROBIT_CURVE);
}

TEST(NewProductOptimizedCurve, ChoosesTheExactLogistic)
{
    // 10 + 90 / (1 + exp(3 - 0.8 k)) exactly representable to rounding.
    std::vector<double> data;
    for (std::int32_t k = 0; k < 12; ++k)
        data.push_back(10.0 + 90.0 / (1.0 + std::exp(3.0 - 0.8 * k)));
    Series s;
    fillSeries(s, data);
    SeriesForecastNewProductOptimizedCurve method(QD_LAST, QD_ALL, 2, 10.0, 100.0, QD_CURVE_MAXIMUM_FIXED);
    applyForecast(s, method);
    EXPECT_EQ(method.chosenCurve, QD_NP_LOGISTIC_CURVE);
    EXPECT_EQ(s.forecastMethodNumber, QD_NEW_PRODUCT_FORECASTING);
    ASSERT_EQ(s.numObservations(), 14);
    for (std::int32_t i = 0; i < 14; ++i)
        EXPECT_EQ(s.observation(i).storedResults.value(QD_NEW_PRODUCT_FORECASTING), fitted(s, i)) << i;
    expectRelative(fitted(s, 13), 10.0 + 90.0 / (1.0 + std::exp(3.0 - 0.8 * 13)), 1e-9, "forecast");
    expectRelative(s.storedResults.value(QD_BETA), 3.0, 1e-9, "b");
    expectRelative(s.storedResults.value(QD_GAMMA), 0.8, 1e-9, "c");
}

}  // namespace
