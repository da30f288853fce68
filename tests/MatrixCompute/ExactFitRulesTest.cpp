// The regression's exact-fit rules: equal dependent values leave nothing to
// explain only about their mean (with the constant term); inside an exact
// fit a coefficient that is zero within the rounding of its estimate has
// t = 0; dependent values formed as a sum of large terms that cancel carry
// the rounding of those terms. Reference values: ExactFitRulesReference.inc,
// made by make_exact_fit_rules_reference.py with exact rationals.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "MatrixCompute/MatrixForecastMultipleRegression.h"
#include "MatrixCompute/MatrixForecastStepwise.h"
#include "RegressionTestSupport.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/SeriesComputeLjungBox.h"
#include "SeriesCompute/SeriesStatistics.h"

using namespace regtest;

namespace {
#include "ExactFitRulesReference.inc"

using namespace qd;

// The t statistic and F of an exact fit.
constexpr double kExactT = 1e12;

MatrixForecastMultipleRegression regression(bool constant)
{
    return MatrixForecastMultipleRegression(QD_LAST, QD_ALL, constant, 0, 0.0, false, false, false, false, -1);
}

// The dependent series first, then one series per regressor; runs the
// regression and expects it to succeed.
void fit(Matrix& m, MatrixForecastMultipleRegression& method, const std::vector<double>& y,
         const std::vector<std::vector<double>>& regressors)
{
    m.addSeries(makeSeries(y, QD_DEPENDENT, "Y"));
    for (const std::vector<double>& x : regressors)
        m.addSeries(makeSeries(x, QD_INDEPENDENT, "X"));
    ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
}

std::vector<double> of(const double* values, std::int32_t n)
{
    return std::vector<double>(values, values + n);
}

}  // namespace

// y = 7 on x = 1..30 without the constant term: the regressor explains the
// level, t = 9.64365 (p 1.5e-10) beside F = 93 (every t was 0, p 1).
TEST(ExactFitRules, ThroughTheOriginEqualValuesAreExplained)
{
    std::vector<double> x;
    for (std::int32_t i = 1; i <= 30; ++i)
        x.push_back(i);
    Matrix m;
    MatrixForecastMultipleRegression method = regression(false);
    fit(m, method, std::vector<double>(30, 7.0), {x});
    EXPECT_FALSE(method.exactFit);
    EXPECT_REL(m.series(1).storedResults.value(QD_BETA), kLevelThroughOriginB, 1e-13);
    EXPECT_REL(multiple(m.series(1), QD_T_TEST), kLevelThroughOriginT, 1e-12);
    // p is formed as 1 less a probability: its error is absolute.
    EXPECT_NEAR(multiple(m.series(1), QD_P_VALUE), kLevelThroughOriginP, 1e-15);
    EXPECT_REL(m.series(0).storedResults.value(QD_F_TEST), kLevelThroughOriginF, 1e-12);
}

// y = 7 t - 0.3 t^2 on t, t^2 and t^3 (n = 60): an exact fit whose
// intercept and cubic coefficient are zero within the rounding of their
// estimates (their t on the doubles is 0.37 and -1.2): t = 0 and p = 1 for
// them (t^3 had t = 1e12), 1e12 for t and t^2.
TEST(ExactFitRules, TrulyZeroCoefficientsOfAnExactFitHaveNoT)
{
    std::vector<double> t1, t2, t3;
    for (std::int32_t i = 1; i <= 60; ++i) {
        t1.push_back(i);
        t2.push_back(static_cast<double>(i) * i);
        t3.push_back(static_cast<double>(i) * i * i);
    }
    Matrix m;
    MatrixForecastMultipleRegression method = regression(true);
    fit(m, method, of(kOverSpecifiedY, 60), {t1, t2, t3});
    EXPECT_TRUE(method.exactFit);
    const double expected[] = {0.0, kExactT, kExactT, 0.0};
    for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(multiple(m.series(i), QD_T_TEST), expected[i]);
        EXPECT_EQ(multiple(m.series(i), QD_P_VALUE), expected[i] == 0.0 ? 1.0 : 0.0);
    }
}

// Dependent values formed as a sum of terms far larger than themselves
// round at those terms: 3.7 year - 7000.25 (t 6.6e14 before) and
// 0.3 x1 - 0.3 x2 + 5 with x near 1e9 (the constant's t was 277, the
// slopes' 2e10) are exact fits, every coefficient with t = 1e12.
TEST(ExactFitRules, ValuesFormedWithCancellationAreExactFits)
{
    struct Case {
        const char* name;
        std::vector<double> y;
        std::vector<std::vector<double>> regressors;
    };
    const Case cases[] = {
        {"3.7 year - 7000.25", of(kCancelledYearY, 30), {of(kCancelledYear, 30)}},
        {"0.3 x1 - 0.3 x2 + 5", of(kCancelledY, 30), {of(kCancelledX1, 30), of(kCancelledX2, 30)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m;
        MatrixForecastMultipleRegression method = regression(true);
        fit(m, method, c.y, c.regressors);
        EXPECT_TRUE(method.exactFit);
        EXPECT_EQ(m.series(0).storedResults.value(QD_F_TEST), kExactT);
        for (std::int32_t i = 0; i < m.numSeries(); ++i)
            EXPECT_EQ(multiple(m.series(i), QD_T_TEST), kExactT) << i;
    }
}

// Through the origin on a column of ones and t = 1..30, y = level + 0.75 t:
// exact at levels 1e6, 1e9 and 1e12 (the solution refined to residuals of
// 0), and with noise of 8 units in the last place of the level real data
// (it was an exact fit, t = F = 1e12: the allowance carried the level's
// rounding at the condition of the uncentred columns, 16 times that with
// the constant). The coefficient of the ones column holds the level to half
// a unit in its last place, which moves every residual by up to that:
// against residuals of 10 units root mean square, t and F within 0.5%.
TEST(ExactFitRules, NoiseOfAFewUnitsInTheLastPlaceThroughTheOriginIsData)
{
    struct Case {
        const char* name;
        double level;
        const double* noisy;
        const double* t;
        double F;
    };
    const Case cases[] = {
        {"1e6", 1e6, kOriginNoisy1e6, kOriginNoisy1e6T, kOriginNoisy1e6F},
        {"1e9", 1e9, kOriginNoisy1e9, kOriginNoisy1e9T, kOriginNoisy1e9F},
        {"1e12", 1e12, kOriginNoisy1e12, kOriginNoisy1e12T, kOriginNoisy1e12F},
    };
    const std::vector<double> ones(30, 1.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> exact;
        for (double t : kOriginT)
            exact.push_back(c.level + 0.75 * t);
        {
            Matrix m;
            MatrixForecastMultipleRegression method = regression(false);
            fit(m, method, exact, {ones, of(kOriginT, 30)});
            EXPECT_TRUE(method.exactFit);
            EXPECT_EQ(multiple(m.series(2), QD_T_TEST), kExactT);
        }
        Matrix m;
        MatrixForecastMultipleRegression method = regression(false);
        fit(m, method, of(c.noisy, 30), {ones, of(kOriginT, 30)});
        EXPECT_FALSE(method.exactFit);
        EXPECT_REL(multiple(m.series(1), QD_T_TEST), c.t[0], 5e-3);
        EXPECT_REL(multiple(m.series(2), QD_T_TEST), c.t[1], 5e-3);
        EXPECT_REL(m.series(0).storedResults.value(QD_F_TEST), c.F, 1e-2);
    }
}

// The statistics of a series against the fitted values of an exact
// regression use the rounding the regression recorded with them (a fitted
// value formed as b0 + sum b_j x_j carries that of its terms): Durbin-Watson,
// AIC, BIC, Ljung-Box and the tracking signal are those of an exact fit, 0,
// and R square 1 (y = 1.5 + 0.25 t - 0.013 t^2 on t, t^2 gave DW 0.072,
// AIC -1942, Q(6) 40.8 and a tracking signal of 0.70).
TEST(ExactFitRules, StatisticsOfAnExactRegressionsFittedValues)
{
    struct Case {
        const char* name;
        double origin;
        std::int32_t degree;
        double c0, c1, c2, c3;
    };
    const Case cases[] = {
        {"quadratic on 1..30", 0.0, 2, 1.5, 0.25, -0.013, 0.0},
        {"cubic on 1..30", 0.0, 3, 2.0, -0.35, 0.041, -0.0007},
        {"quadratic on 1991..2020", 1990.0, 2, 1.5, 0.25, -0.013, 0.0},
        {"3.7 year - 7000.25", 1989.0, 1, -7000.25, 3.7, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> y;
        std::vector<std::vector<double>> powers(static_cast<std::size_t>(c.degree));
        for (std::int32_t i = 1; i <= 30; ++i) {
            const double t = c.origin + i;
            const double s = c.degree == 1 ? t : static_cast<double>(i);
            y.push_back(c.c0 + c.c1 * s + c.c2 * s * s + c.c3 * s * s * s);
            double x = 1.0;
            for (std::int32_t d = 0; d < c.degree; ++d)
                powers[static_cast<std::size_t>(d)].push_back(x *= t);
        }
        Matrix m;
        MatrixForecastMultipleRegression method = regression(true);
        fit(m, method, y, powers);
        ASSERT_TRUE(method.exactFit);
        Series& ys = m.series(0);
        EXPECT_EQ(SeriesComputeDurbinWatson(QD_LAST, QD_ALL, 1).compute(ys), 0.0);
        EXPECT_EQ(computeAIC(ys, QD_LAST, QD_ALL, c.degree + 1, -1.0), 0.0);
        EXPECT_EQ(computeBIC(ys, QD_LAST, QD_ALL, c.degree + 1, -1.0), 0.0);
        EXPECT_EQ(ljungBox(ys, QD_LAST, QD_ALL, 6), 0.0);
        EXPECT_EQ(computeTrackingSignal(ys, QD_LAST, QD_ALL, 1, 0.2), 0.0);
        EXPECT_EQ(computeTrackingSignal(ys, QD_LAST, QD_ALL, 2, 0.0), 0.0);
        EXPECT_EQ(computeRSquare(ys, QD_LAST, QD_ALL), 1.0);
        // Fitted values that are no longer the regression's carry no record.
        for (std::int32_t i = 0; i < 30; i += 2)
            ys.observation(i).storedResults.store(QD_FORECAST, forecastOf(ys, i) + 1.0);
        ys.setDirty(true, true);
        EXPECT_GT(SeriesComputeDurbinWatson(QD_LAST, QD_ALL, 1).compute(ys), 0.0);
    }
}

// Stepwise regression writes its final fit's fitted values back with the
// rounding that fit recorded: the statistics against them are an exact
// fit's too.
TEST(ExactFitRules, StepwiseFittedValuesCarryTheirRounding)
{
    std::vector<double> y, t1, t2;
    for (std::int32_t i = 1; i <= 30; ++i) {
        const double t = i;
        y.push_back(1.5 + 0.25 * t - 0.013 * t * t);
        t1.push_back(t);
        t2.push_back(t * t);
    }
    Matrix m;
    MatrixForecastStepwise method(QD_LAST, QD_ALL, kStepwiseWithRemoval, QD_COMPUTE, QD_COMPUTE, 4.0, 3.9, 0, 0, false,
                                  true, 0, 0.95, false, false, false);
    m.addSeries(makeSeries(y, QD_DEPENDENT, "Y"));
    m.addSeries(makeSeries(t1, QD_INDEPENDENT, "T"));
    m.addSeries(makeSeries(t2, QD_INDEPENDENT, "T2"));
    ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
    Series& ys = m.series(0);
    EXPECT_EQ(SeriesComputeDurbinWatson(QD_LAST, QD_ALL, 1).compute(ys), 0.0);
    EXPECT_EQ(ljungBox(ys, QD_LAST, QD_ALL, 6), 0.0);
    EXPECT_EQ(computeAIC(ys, QD_LAST, QD_ALL, 3, -1.0), 0.0);
}
