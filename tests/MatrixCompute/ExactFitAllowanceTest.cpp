// Integer data on a large level (1e15 to 9e15: timestamps in microseconds,
// amounts in cents) whose residuals are a few units in the last place of
// the level and more are data, not an exact fit; an exact line there is
// one, and equal values are what "nothing varies" means. Reference values:
// ExactFitAllowanceReference.inc, made by make_exact_fit_allowance_reference.py
// with exact rationals.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "MatrixCompute/MatrixForecastMultipleRegression.h"
#include "RegressionTestSupport.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/SeriesComputeLjungBox.h"
#include "SeriesCompute/SeriesStatistics.h"

using namespace regtest;

namespace {
#include "ExactFitAllowanceReference.inc"

using namespace qd;

// The t statistic and F of an exact fit.
constexpr double kExactT = 1e12;

MatrixForecastMultipleRegression regression()
{
    return MatrixForecastMultipleRegression(QD_LAST, QD_ALL, true, 0, 0.0, false, false, false, false, -1);
}

// Values with the given fitted values stored as their forecasts.
Series fittedSeries(const double* values, const double* fitted, std::int32_t n)
{
    Series s = makeSeries(values, n, 0);
    for (std::int32_t i = 0; i < n; ++i)
        s.observation(i).storedResults.store(QD_FORECAST, fitted[i]);
    s.setDirty(true, true);
    return s;
}

struct LevelCase {
    const char* name;
    const double* y;
    const double* line;
    double t, F, dw, r2, aic, bic, lb6;
};

const LevelCase kCases[] = {
    {"1e15", kLevel1e15Y, kLevel1e15Line, kLevel1e15T, kLevel1e15F, kLevel1e15_dw, kLevel1e15_r2, kLevel1e15_aic,
     kLevel1e15_bic, kLevel1e15_lb6},
    {"4e15", kLevel4e15Y, kLevel4e15Line, kLevel4e15T, kLevel4e15F, kLevel4e15_dw, kLevel4e15_r2, kLevel4e15_aic,
     kLevel4e15_bic, kLevel4e15_lb6},
    {"8e15", kLevel8e15Y, kLevel8e15Line, kLevel8e15T, kLevel8e15F, kLevel8e15_dw, kLevel8e15_r2, kLevel8e15_aic,
     kLevel8e15_bic, kLevel8e15_lb6},
};

}  // namespace

// Noise of 7 to 19 units in the last place of the level was within the
// allowance of 16 eps times the level: t = F = 1e12 at 1e15, t = 0, F = 0 at
// 4e15, t = 1e12 beside F = 0 at 8e15.
TEST(ExactFitAllowance, NoiseOnALargeLevelIsRegressed)
{
    for (const LevelCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Matrix m;
        m.addSeries(makeSeries(c.y, 30, QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(kAllowanceX, 30, QD_INDEPENDENT, "X"));
        MatrixForecastMultipleRegression method = regression();
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        EXPECT_FALSE(method.exactFit);
        EXPECT_REL(multiple(m.series(1), QD_T_TEST), c.t, 1e-9);
        EXPECT_REL(m.series(0).storedResults.value(QD_F_TEST), c.F, 1e-9);
        EXPECT_LT(multiple(m.series(1), QD_P_VALUE), 1e-6);
    }
}

// The same values against the line they scatter about: Durbin-Watson, R
// square, AIC, BIC and Ljung-Box of real errors (Durbin-Watson, AIC and BIC
// were 0, Ljung-Box 0).
TEST(ExactFitAllowance, SeriesFiguresOfErrorsOfAFewUnitsInTheLastPlace)
{
    for (const LevelCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Series s = fittedSeries(c.y, c.line, 30);
        EXPECT_REL(SeriesComputeDurbinWatson(QD_LAST, QD_ALL, 1).compute(s), c.dw, 1e-12);
        EXPECT_REL(computeRSquare(s, QD_LAST, QD_ALL), c.r2, 1e-12);
        EXPECT_REL(computeAIC(s, QD_LAST, QD_ALL, 2, -1.0), c.aic, 1e-12);
        EXPECT_REL(computeBIC(s, QD_LAST, QD_ALL, 2, -1.0), c.bic, 1e-12);
        EXPECT_REL(ljungBox(s, QD_LAST, QD_ALL, 6), c.lb6, 1e-10);
    }
    // Residuals of up to 20 units in the last place, strongly autocorrelated.
    Series wave = fittedSeries(kWaveY, kWaveLine, 30);
    EXPECT_REL(ljungBox(wave, QD_LAST, QD_ALL, 6), kWave_lb6, 1e-10);
    EXPECT_REL(SeriesComputeDurbinWatson(QD_LAST, QD_ALL, 1).compute(wave), kWave_dw, 1e-12);
}

// The exact line 2^53 - 100 + x is an exact fit (t = 1e12, R square 1: its
// slope's contribution of 14.5 was within 16 eps times the level, t = 0);
// equal values on that level leave nothing to explain (t = 0, p = 1, F = 0,
// R square 0), however their fitted values round (F was -28).
TEST(ExactFitAllowance, ExactLineAndEqualValuesOnALargeLevel)
{
    std::vector<double> line;
    std::vector<double> flat;
    for (std::int32_t i = 0; i < 30; ++i) {
        line.push_back(9007199254740992.0 - 100.0 + kAllowanceX[i]);
        flat.push_back(9007199254740992.0 - 100.0);
    }
    {
        Matrix m;
        m.addSeries(makeSeries(line, QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(kAllowanceX, 30, QD_INDEPENDENT, "X"));
        MatrixForecastMultipleRegression method = regression();
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        EXPECT_TRUE(method.exactFit);
        EXPECT_EQ(multiple(m.series(1), QD_T_TEST), kExactT);
        EXPECT_EQ(multiple(m.series(1), QD_P_VALUE), 0.0);
        EXPECT_EQ(m.series(0).storedResults.value(QD_F_TEST), kExactT);
        EXPECT_EQ(computeRSquare(m.series(0), QD_LAST, QD_ALL), 1.0);
    }
    {
        Matrix m;
        m.addSeries(makeSeries(flat, QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(kAllowanceX, 30, QD_INDEPENDENT, "X"));
        MatrixForecastMultipleRegression method = regression();
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        EXPECT_TRUE(method.exactFit);
        EXPECT_EQ(multiple(m.series(0), QD_T_TEST), kExactT);
        EXPECT_EQ(multiple(m.series(1), QD_T_TEST), 0.0);
        EXPECT_EQ(multiple(m.series(1), QD_P_VALUE), 1.0);
        EXPECT_EQ(m.series(0).storedResults.value(QD_F_TEST), 0.0);
        EXPECT_EQ(computeRSquare(m.series(0), QD_LAST, QD_ALL), 0.0);
    }
}
