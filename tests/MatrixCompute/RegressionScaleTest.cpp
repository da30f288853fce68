// Regressions whose outcome must not depend on the regressors' offset or on
// the data's unit: calendar years as regressors, a regressor in a small
// unit, data multiplied by powers of ten, the total sum of squares without
// the constant term, pure noise of a small size and data that fit exactly
// (RegressionScaleReference.inc, made by make_regression_scale_reference.py
// with exact rationals). Also values that are not numbers, and the first
// forecast of a regression on the dependent series' own lag.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MatrixCompute/MatrixForecastMultipleRegression.h"
#include "MatrixCompute/MatrixForecastPolynomialRegression.h"
#include "MatrixCompute/MatrixForecastStepwise.h"
#include "RegressionTestSupport.h"

using namespace regtest;

namespace {
#include "RegressionScaleReference.inc"

using namespace qd;

MatrixForecastMultipleRegression regression(bool constant, std::int32_t periods = 0)
{
    return MatrixForecastMultipleRegression(QD_LAST, QD_ALL, constant, periods, 0.95, false, false, true, false, -1);
}

std::vector<double> scaled(const double* values, std::size_t n, double factor)
{
    std::vector<double> out(values, values + n);
    for (double& v : out)
        v *= factor;
    return out;
}

struct Reference {
    const double* beta;
    const double* stdErr;
    const double* t;
    const double* p;
    const double* fitted;
    double sse;
    double F;
};

// The dependent series first, then each regressor.
void expectFit(const Matrix& m, MatrixForecastMultipleRegression& method, bool constant, const Reference& r,
               std::int32_t n, double tolerance)
{
    const Series& y = m.series(0);
    EXPECT_REL(method.SSE, r.sse, tolerance);
    EXPECT_REL(y.storedResults.value(QD_F_TEST), r.F, tolerance);
    const std::int32_t off = constant ? 1 : 0;
    if (constant) {
        EXPECT_REL(y.storedResults.value(QD_BETA), r.beta[0], tolerance);
        EXPECT_REL(y.storedResults.value(QD_REGRESSION_STANDARD_ERROR), r.stdErr[0], tolerance);
        EXPECT_REL(multiple(y, QD_T_TEST), r.t[0], tolerance);
    }
    for (std::int32_t i = 1; i < m.numSeries(); ++i) {
        const Series& s = m.series(i);
        EXPECT_REL(s.storedResults.value(QD_BETA), r.beta[off + i - 1], tolerance);
        EXPECT_REL(s.storedResults.value(QD_REGRESSION_STANDARD_ERROR), r.stdErr[off + i - 1], tolerance);
        EXPECT_REL(multiple(s, QD_T_TEST), r.t[off + i - 1], tolerance);
        EXPECT_NEAR(multiple(s, QD_P_VALUE), r.p[off + i - 1], 1e-6);
    }
    for (std::int32_t k = 0; k < n; ++k)
        EXPECT_REL(forecastOf(y, k), r.fitted[k], tolerance);
}

std::vector<double> squares(const double* values, std::size_t n)
{
    std::vector<double> out(values, values + n);
    for (double& v : out)
        v *= v;
    return out;
}

}  // namespace

TEST(RegressionScale, CalendarYearsAndTheirSquaresAreFitted)
{
    // X'X of (1, year, year^2) looks singular in the plain form.
    Matrix m;
    m.addSeries(makeSeries(kYearsY, 30, QD_DEPENDENT, "Y"));
    m.addSeries(makeSeries(kYears, 30, QD_INDEPENDENT, "Year"));
    m.addSeries(makeSeries(squares(kYears, 30), QD_INDEPENDENT, "Year2"));
    MatrixForecastMultipleRegression method = regression(true);
    ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
    expectFit(m, method, true,
              {kYearsBeta, kYearsStdErr, kYearsT, kYearsP, kYearsFitted, kYearsSSE, kYearsF}, 30, 1e-7);
}

TEST(RegressionScale, PolynomialKeepsTheQuadraticInTheYear)
{
    Matrix m;
    m.addSeries(makeSeries(kYearsY, 30, QD_DEPENDENT, "Y"));
    m.addSeries(makeSeries(kYears, 30, QD_INDEPENDENT, "Year"));
    // Partial F of degree 2: 8671.85 > 4.
    MatrixForecastPolynomialRegression method(QD_LAST, QD_ALL, 2, 4.0, 0.0, 0.0, true, 0, 0.0, false, false, false);
    ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
    ASSERT_EQ(m.numSeries(), 3);
    EXPECT_EQ(text(m.series(2).description()), "(Year)^2");
    for (std::int32_t k = 0; k < 30; ++k)
        EXPECT_REL(forecastOf(m.series(0), k), kYearsFitted[k], 1e-9);
    ASSERT_GT(kYearsPartialF2, 4.0);
}

TEST(RegressionScale, SmallUnitAndPowersOfTenChangeNoOutcome)
{
    // x = i * 1e-6 on ten rows: the plain determinant is below 1e-9.
    // Multiplying the data by powers of ten changes no unit-free result.
    for (const double factor : {1.0, 1e-6, 1e-3, 1e3, 1e6, 1e12}) {
        SCOPED_TRACE(factor);
        Matrix m;
        m.addSeries(makeSeries(scaled(kSmallY, 10, factor), QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(scaled(kSmallX, 10, factor), QD_INDEPENDENT, "X"));
        MatrixForecastMultipleRegression method = regression(true);
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        EXPECT_REL(m.series(0).storedResults.value(QD_F_TEST), kSmallF, 1e-9);
        EXPECT_REL(multiple(m.series(0), QD_T_TEST), kSmallT[0], 1e-9);
        EXPECT_REL(multiple(m.series(1), QD_T_TEST), kSmallT[1], 1e-9);
        EXPECT_REL(m.series(1).storedResults.value(QD_BETA), kSmallBeta[1], 1e-9);
        if (factor == 1.0)
            expectFit(m, method, true,
                      {kSmallBeta, kSmallStdErr, kSmallT, kSmallP, kSmallFitted, kSmallSSE, kSmallF}, 10, 1e-9);
    }
}

TEST(RegressionScale, WithoutConstantTheTotalIsAboutZero)
{
    Matrix m;
    m.addSeries(makeSeries(kNoConstY, 20, QD_DEPENDENT, "Y"));
    m.addSeries(makeSeries(kNoConstX, 20, QD_INDEPENDENT, "X"));
    MatrixForecastMultipleRegression method = regression(false);
    ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
    expectFit(m, method, false,
              {kNoConstBeta, kNoConstStdErr, kNoConstT, kNoConstP, kNoConstFitted, kNoConstSSE, kNoConstF}, 20,
              1e-10);
}

TEST(RegressionScale, NoiseOfASmallSizeIsNoExactFit)
{
    // Noise of size 1e-8 (and the same times powers of ten): F and t are
    // those of the data, not the exact-fit 1e12.
    for (const double factor : {1.0, 1e-6, 1e8}) {
        SCOPED_TRACE(factor);
        Matrix m;
        m.addSeries(makeSeries(scaled(kNoiseY, 12, factor), QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(kNoiseX, 12, QD_INDEPENDENT, "X"));
        MatrixForecastMultipleRegression method = regression(true);
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        EXPECT_REL(m.series(0).storedResults.value(QD_F_TEST), kNoiseF, 1e-9);
        EXPECT_REL(multiple(m.series(1), QD_T_TEST), kNoiseT[1], 1e-9);
        EXPECT_NEAR(multiple(m.series(1), QD_P_VALUE), kNoiseP[1], 1e-6);
        if (factor == 1.0)
            expectFit(m, method, true,
                      {kNoiseBeta, kNoiseStdErr, kNoiseT, kNoiseP, kNoiseFitted, kNoiseSSE, kNoiseF}, 12, 1e-9);
    }
}

TEST(RegressionScale, ExactFitsKeepTheirOutcomes)
{
    struct Case {
        const char* name;
        std::vector<double> y;
        double interceptT;
        double slopeT;
        double F;
    };
    const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8};
    const Case cases[] = {
        // A line fitted exactly: every coefficient 1e12, F 1e12.
        {"line", {3, 5, 7, 9, 11, 13, 15, 17}, 1e12, 1e12, 1e12},
        {"line x 1e-9", {3e-9, 5e-9, 7e-9, 9e-9, 11e-9, 13e-9, 15e-9, 17e-9}, 1e12, 1e12, 1e12},
        // A constant: the slope is exactly 0 (t 0, p 1) and there is
        // nothing to explain (F 0).
        {"constant", {5, 5, 5, 5, 5, 5, 5, 5}, 1e12, 0.0, 0.0},
        {"constant 0.1", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 1e12, 0.0, 0.0},
        // A zero series: every coefficient 0.
        {"zero", {0, 0, 0, 0, 0, 0, 0, 0}, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m;
        m.addSeries(makeSeries(c.y, QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(x, QD_INDEPENDENT, "X"));
        MatrixForecastMultipleRegression method = regression(true);
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        EXPECT_EQ(multiple(m.series(0), QD_T_TEST), c.interceptT);
        EXPECT_EQ(multiple(m.series(1), QD_T_TEST), c.slopeT);
        EXPECT_EQ(multiple(m.series(1), QD_P_VALUE), c.slopeT == 0.0 ? 1.0 : 0.0);
        EXPECT_EQ(m.series(0).storedResults.value(QD_F_TEST), c.F);
    }
}

TEST(RegressionScale, SingularDesignsAtEveryScale)
{
    // A regressor without variation, or two proportional regressors, are
    // singular whatever the unit.
    for (const double factor : {1.0, 1e-9, 1e9}) {
        SCOPED_TRACE(factor);
        const std::vector<double> y = scaled(kSmallY, 10, 1.0);
        std::vector<double> a(10), b(10), c(10, 0.3 * factor);
        for (int i = 0; i < 10; ++i) {
            a[i] = (i % 4 + 1) * factor;
            b[i] = 3.0 * a[i];
        }
        Matrix proportional;
        proportional.addSeries(makeSeries(y, QD_DEPENDENT, "Y"));
        proportional.addSeries(makeSeries(a, QD_INDEPENDENT, "A"));
        proportional.addSeries(makeSeries(b, QD_INDEPENDENT, "B"));
        MatrixForecastMultipleRegression first = regression(true);
        EXPECT_EQ(codeOf([&] { runForecast(first, proportional); }), 3025);
        Matrix constant;
        constant.addSeries(makeSeries(y, QD_DEPENDENT, "Y"));
        constant.addSeries(makeSeries(c, QD_INDEPENDENT, "C"));
        MatrixForecastMultipleRegression second = regression(true);
        EXPECT_EQ(codeOf([&] { runForecast(second, constant); }), 3025);
    }
}

TEST(RegressionScale, ValuesThatAreNotNumbersAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const double bad : {nan, inf, -inf}) {
        for (const std::int32_t where : {0, 1}) {
            SCOPED_TRACE(std::to_string(bad) + (where == 0 ? " in y" : " in x"));
            std::vector<double> y(kSmallY, kSmallY + 10);
            std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
            (where == 0 ? y : x)[4] = bad;
            Matrix m;
            m.addSeries(makeSeries(y, QD_DEPENDENT, "Y"));
            m.addSeries(makeSeries(x, QD_INDEPENDENT, "X"));
            MatrixForecastMultipleRegression method = regression(true);
            EXPECT_EQ(codeOf([&] { runForecast(method, m); }), 3004);
            double intercept = 0.0;
            double slope = 0.0;
            EXPECT_EQ(codeOf([&] { regressionLineCoefficients(x.data(), y.data(), 10, intercept, slope); }), 3004);
        }
    }
}

TEST(RegressionScale, LaggedDependentForecastStartsFromTheLastValue)
{
    // y(t) = 4 + 0.8 y(t-1) + a wobble, rising from 0 towards 20; the
    // one-step forecast is b0 + b1 y(last), each later one chains from the
    // forecast before it.
    std::vector<double> y{0.0};
    for (int t = 1; t < 24; ++t)
        y.push_back(4.0 + 0.8 * y.back() + ((t * 5) % 7 - 3) * 0.25);
    Matrix m;
    m.addSeries(makeSeries(y, QD_DEPENDENT, "Y"));
    MatrixForecastStepwise method(QD_LAST, QD_ALL, 2, QD_COMPUTE, QD_COMPUTE, 4.0, 3.0, 0, 0, true, true, 3, 0.0,
                                  false, false, false);
    ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
    ASSERT_EQ(m.series(1).dependenceType, QD_REGRESSION_SELECTED);
    const double b0 = m.series(0).storedResults.value(QD_BETA);
    const double b1 = m.series(1).storedResults.value(QD_BETA);
    double previous = y.back();
    for (std::int32_t j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        const double expected = b0 + b1 * previous;
        const double f = forecastOf(m.series(0), 24 + j);
        EXPECT_NEAR(f, expected, 1e-12 * std::fabs(expected));
        previous = f;
    }
}
