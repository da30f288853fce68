// Regressions on data whose outcome depends on what working precision can
// resolve: real noise on a large common level (no exact fit), regressors
// that differ by little (refused where the normal equations cannot separate
// them, fitted accurately where they can), the same data at extreme powers
// of ten and two, and exact fits at those scales. Reference values:
// RegressionPrecisionReference.inc, made by
// make_regression_precision_reference.py with exact rationals.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MatrixCompute/MatrixForecastMultipleRegression.h"
#include "MatrixCompute/MatrixForecastStepwise.h"
#include "RegressionTestSupport.h"

using namespace regtest;

namespace {
#include "RegressionPrecisionReference.inc"

using namespace qd;

MatrixForecastMultipleRegression regression()
{
    return MatrixForecastMultipleRegression(QD_LAST, QD_ALL, true, 0, 0.0, false, false, false, false, -1);
}

std::vector<double> times(const double* values, std::size_t n, double factor)
{
    std::vector<double> out(values, values + n);
    for (double& v : out)
        v *= factor;
    return out;
}

// Every coefficient statistic the regression stored is a finite number.
void expectFiniteResults(const Matrix& m)
{
    for (std::int32_t i = 0; i < m.numSeries(); ++i) {
        SCOPED_TRACE(i);
        const SeriesQC& r = m.series(i).storedResults;
        EXPECT_TRUE(std::isfinite(r.value(QD_BETA)));
        EXPECT_TRUE(std::isfinite(r.value(QD_REGRESSION_STANDARD_ERROR)));
        EXPECT_TRUE(std::isfinite(multiple(m.series(i), QD_T_TEST)));
        EXPECT_TRUE(std::isfinite(multiple(m.series(i), QD_P_VALUE)));
    }
    EXPECT_TRUE(std::isfinite(m.series(0).storedResults.value(QD_F_TEST)));
}

}  // namespace

TEST(RegressionPrecision, NoiseOnALargeLevelIsNoExactFit)
{
    // y = 1e13 + 0.5 x + integer noise of sd about 5: the rounding of the
    // level (about 0.002) is far below the noise, and the residuals are
    // taken from the deviations, so t and F keep their digits.
    Matrix m;
    m.addSeries(makeSeries(kLevelY, 20, QD_DEPENDENT, "Y"));
    m.addSeries(makeSeries(kLevelX, 20, QD_INDEPENDENT, "X"));
    MatrixForecastMultipleRegression method = regression();
    ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
    EXPECT_REL(m.series(1).storedResults.value(QD_BETA), kLevelBeta[1], 1e-9);
    EXPECT_REL(m.series(1).storedResults.value(QD_REGRESSION_STANDARD_ERROR), kLevelStdErr[1], 1e-9);
    EXPECT_REL(multiple(m.series(1), QD_T_TEST), kLevelT[1], 1e-9);
    EXPECT_NEAR(multiple(m.series(1), QD_P_VALUE), kLevelP[1], 1e-9);
    EXPECT_REL(m.series(0).storedResults.value(QD_F_TEST), kLevelF, 1e-9);
    EXPECT_REL(m.series(0).storedResults.value(QD_BETA), kLevelBeta[0], 1e-15);
    // The coefficients of the line alone, by the same steps.
    double intercept = 0.0;
    double slope = 0.0;
    regressionLineCoefficients(kLevelX, kLevelY, 20, intercept, slope);
    EXPECT_REL(slope, kLevelBeta[1], 1e-9);
    EXPECT_REL(intercept, kLevelBeta[0], 1e-15);
}

TEST(RegressionPrecision, OffsetRegressorsKeepTheirDigits)
{
    // Calendar years against values of about 1e6, and x = 1000 +- 0.05
    // against a line with noise of 1e-6: the plain normal equations pass
    // their determinant test but lose digits, so the centred columns fit.
    // The second intercept (0.0127) is the difference of two values near
    // 2000 whose data are rounded to 2.3e-13 against a spread of 0.1: it
    // keeps about six digits, whatever the method.
    struct Case {
        const char* name;
        const double* x;
        const double* y;
        std::int32_t n;
        const double* beta;
        const double* stdErr;
        const double* t;
        double F;
        double interceptTolerance;
    };
    const Case cases[] = {
        {"years", kOffsetYears, kOffsetYearsY, 30, kOffsetYearsBeta, kOffsetYearsStdErr, kOffsetYearsT,
         kOffsetYearsF, 1e-9},
        {"1000 +- 0.05", kOffsetNear, kOffsetNearY, 11, kOffsetNearBeta, kOffsetNearStdErr, kOffsetNearT,
         kOffsetNearF, 1e-6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m;
        m.addSeries(makeSeries(c.y, c.n, QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(c.x, c.n, QD_INDEPENDENT, "X"));
        MatrixForecastMultipleRegression method = regression();
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        EXPECT_REL(m.series(0).storedResults.value(QD_F_TEST), c.F, 1e-9);
        for (std::int32_t i = 0; i < 2; ++i) {
            const Series& s = m.series(i);
            const double tolerance = i == 0 ? c.interceptTolerance : 1e-9;
            EXPECT_REL(s.storedResults.value(QD_BETA), c.beta[i], tolerance);
            EXPECT_REL(s.storedResults.value(QD_REGRESSION_STANDARD_ERROR), c.stdErr[i], 1e-9);
            EXPECT_REL(multiple(s, QD_T_TEST), c.t[i], tolerance);
        }
        double intercept = 0.0;
        double slope = 0.0;
        regressionLineCoefficients(c.x, c.y, c.n, intercept, slope);
        EXPECT_REL(intercept, c.beta[0], c.interceptTolerance);
        EXPECT_REL(slope, c.beta[1], 1e-9);
    }
}

TEST(RegressionPrecision, NearlyEqualRegressorsAreRefusedOrFittedAccurately)
{
    // x2 = x1 + delta d_r. With delta 1e-10, 1e-8 or 1e-7 the centred
    // columns' condition squared is 5e20, 5e16 or 5e14: beyond what the
    // normal equations can honour, so the design is refused (3025), never
    // fitted with wrong coefficients and standard errors that are not
    // numbers. With 1e-4 (5e8) and 1e-2 (5e4)
    // it is fitted, to the digits the condition leaves. Exactly related
    // regressors are refused whatever the relation.
    struct Case {
        const char* name;
        std::vector<double> x2;
        std::int32_t code;
        const double* beta;
        const double* t;
        const double* p;
        double F;
        double tolerance;
    };
    const std::vector<double> x1(kNearX1, kNearX1 + 8);
    std::vector<double> tenth(8), shifted(8), tripled(8);
    for (std::size_t i = 0; i < 8; ++i) {
        tenth[i] = 0.1 * x1[i];
        shifted[i] = x1[i] + 0.3;
        tripled[i] = 3.0 * x1[i];
    }
    const Case cases[] = {
        {"delta 1e-10", std::vector<double>(kNear10X2, kNear10X2 + 8), 3025, nullptr, nullptr, nullptr, 0.0, 0.0},
        {"delta 1e-8", std::vector<double>(kNear8X2, kNear8X2 + 8), 3025, nullptr, nullptr, nullptr, 0.0, 0.0},
        {"delta 1e-7", std::vector<double>(kNear7X2, kNear7X2 + 8), 3025, nullptr, nullptr, nullptr, 0.0, 0.0},
        {"delta 1e-4", std::vector<double>(kNear4X2, kNear4X2 + 8), 0, kNear4Beta, kNear4T, kNear4P, kNear4F, 1e-6},
        {"delta 1e-2", std::vector<double>(kNear2X2, kNear2X2 + 8), 0, kNear2Beta, kNear2T, kNear2P, kNear2F, 1e-9},
        {"x1 / 10", tenth, 3025, nullptr, nullptr, nullptr, 0.0, 0.0},
        {"x1 + 0.3", shifted, 3025, nullptr, nullptr, nullptr, 0.0, 0.0},
        {"3 x1", tripled, 3025, nullptr, nullptr, nullptr, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m;
        m.addSeries(makeSeries(kNearY, 8, QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(x1, QD_INDEPENDENT, "X1"));
        m.addSeries(makeSeries(c.x2, QD_INDEPENDENT, "X2"));
        MatrixForecastMultipleRegression method = regression();
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), c.code);
        if (c.code != 0)
            continue;
        expectFiniteResults(m);
        EXPECT_REL(m.series(0).storedResults.value(QD_F_TEST), c.F, c.tolerance);
        for (std::int32_t i = 0; i < 3; ++i) {
            const Series& s = m.series(i);
            EXPECT_REL(s.storedResults.value(QD_BETA), c.beta[i], c.tolerance);
            EXPECT_REL(multiple(s, QD_T_TEST), c.t[i], c.tolerance);
            EXPECT_NEAR(multiple(s, QD_P_VALUE), c.p[i], 1e-6);
        }
    }
}

TEST(RegressionPrecision, StepwiseLetsOneOfTwoNearDuplicatesIn)
{
    // The trial fit with both near-duplicate regressors is refused, so the
    // second cannot enter (its partial F would read 1e24).
    const double* const duplicates[] = {kNear10X2, kNear8X2, kNear7X2};
    for (const std::int32_t type : {1, 2})
    for (const double* x2 : duplicates) {
        SCOPED_TRACE(testing::Message() << "type " << type << " x2 " << x2[0]);
        Matrix m;
        m.addSeries(makeSeries(kNearY, 8, QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(kNearX1, 8, QD_INDEPENDENT, "X1"));
        m.addSeries(makeSeries(x2, 8, QD_INDEPENDENT, "X2"));
        MatrixForecastStepwise method(QD_LAST, QD_ALL, static_cast<short>(type), QD_COMPUTE, QD_COMPUTE, 4.0, 3.0, 0,
                                      0, false, true, 0, 0.0, false, false, false);
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        const int selected = (m.series(1).dependenceType == QD_REGRESSION_SELECTED ? 1 : 0) +
                             (m.series(2).dependenceType == QD_REGRESSION_SELECTED ? 1 : 0);
        EXPECT_EQ(selected, 1);
    }
}

TEST(RegressionPrecision, ExtremeScalesGiveTheSameStatistics)
{
    // y and x multiplied by powers of ten or two far outside the range where
    // their squares are doubles (x at 2^-1060 is subnormal): t, p and F are
    // those of the data as they are; the coefficients and standard errors
    // scale with y / x.
    struct Case {
        const char* name;
        double yScale;
        double xScale;
    };
    const Case cases[] = {
        {"y 1e-200", 1e-200, 1.0},        {"y 1e-300", 1e-300, 1.0},
        {"y and x 1e170", 1e170, 1e170},  {"y and x 1e200", 1e200, 1e200},
        {"y and x 1e300", 1e300, 1e300},  {"x 1e-300", 1.0, 1e-300},
        {"y 2^-1000, x 2^-1060", std::ldexp(1.0, -1000), std::ldexp(1.0, -1060)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m;
        m.addSeries(makeSeries(times(kScaleY, 9, c.yScale), QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(times(kScaleX, 9, c.xScale), QD_INDEPENDENT, "X"));
        MatrixForecastMultipleRegression method = regression();
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        expectFiniteResults(m);
        const Series& y = m.series(0);
        const Series& x = m.series(1);
        EXPECT_REL(y.storedResults.value(QD_F_TEST), kScaleF, 1e-9);
        EXPECT_REL(multiple(y, QD_T_TEST), kScaleT[0], 1e-9);
        EXPECT_REL(multiple(x, QD_T_TEST), kScaleT[1], 1e-9);
        EXPECT_NEAR(multiple(x, QD_P_VALUE), kScaleP[1], 1e-9);
        EXPECT_REL(y.storedResults.value(QD_BETA) / c.yScale, kScaleBeta[0], 1e-9);
        EXPECT_REL(x.storedResults.value(QD_BETA) * (c.xScale / c.yScale), kScaleBeta[1], 1e-9);
        EXPECT_REL(x.storedResults.value(QD_REGRESSION_STANDARD_ERROR) * (c.xScale / c.yScale), kScaleStdErr[1],
                   1e-9);
        EXPECT_REL(forecastOf(y, 4) / c.yScale, kScaleBeta[0] + 5.0 * kScaleBeta[1], 1e-9);
    }
}

TEST(RegressionPrecision, ExactFitsKeepTheirOutcomesAtEveryScaleAndLevel)
{
    // A line fitted exactly gives 1e12 for every coefficient and F; a
    // constant a slope t of 0 and F 0; also on a level of 1e13 and at
    // scales whose squares are not doubles.
    struct Case {
        const char* name;
        double level;
        double slope;
        double scale;
    };
    const Case cases[] = {
        {"line 1e160", 1.0, 2.0, 1e160},   {"line 1e300", 1.0, 2.0, 1e300},
        {"line 1e-200", 1.0, 2.0, 1e-200}, {"line on 1e13", 1e13, 2.0, 1.0},
        {"constant 1e160", 5.0, 0.0, 1e160}, {"constant 1e-200", 5.0, 0.0, 1e-200},
        {"constant 1e13 + 1", 1e13 + 1.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> x;
        std::vector<double> y;
        for (int i = 1; i <= 8; ++i) {
            x.push_back(i);
            y.push_back((c.level + c.slope * i) * c.scale);
        }
        Matrix m;
        m.addSeries(makeSeries(y, QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(x, QD_INDEPENDENT, "X"));
        MatrixForecastMultipleRegression method = regression();
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        EXPECT_EQ(multiple(m.series(0), QD_T_TEST), 1e12);
        EXPECT_EQ(multiple(m.series(1), QD_T_TEST), c.slope == 0.0 ? 0.0 : 1e12);
        EXPECT_EQ(m.series(0).storedResults.value(QD_F_TEST), c.slope == 0.0 ? 0.0 : 1e12);
    }
}
