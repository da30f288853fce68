// Regressions of dependent values that carry a large common level: adding a
// constant c to y (with the constant term in the model) moves only the
// intercept, by c; slopes, standard errors, t, p, F and the sums of squares
// stay what they are at level 0, to the data's own digits, for c up to
// 1e15 (RegressionShiftReference.inc, made by
// make_regression_shift_reference.py with exact rationals; y + c is exact
// in a double at every level used). Also a regressor in a subnormal unit,
// whose t and F are those of the same regressor in any other unit.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "MatrixCompute/MatrixForecastMultipleRegression.h"
#include "MatrixCompute/MatrixForecastPolynomialRegression.h"
#include "RegressionTestSupport.h"

using namespace regtest;

namespace {
#include "RegressionShiftReference.inc"

using namespace qd;

constexpr std::int32_t kN = 30;

std::vector<double> atLevel(const double* values, double level)
{
    std::vector<double> out(values, values + kN);
    for (double& v : out)
        v += level;
    return out;
}

}  // namespace

TEST(RegressionShift, ALevelOnTheDependentValuesMovesOnlyTheIntercept)
{
    for (const double level : kShiftLevels) {
        SCOPED_TRACE(level);
        Matrix m;
        m.addSeries(makeSeries(atLevel(kShiftBase, level), QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(kShiftX1, kN, QD_INDEPENDENT, "X1"));
        m.addSeries(makeSeries(kShiftX2, kN, QD_INDEPENDENT, "X2"));
        MatrixForecastMultipleRegression method(QD_LAST, QD_ALL, true, 0, 0.0, false, false, false, false, -1);
        ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
        for (std::int32_t i = 1; i < 3; ++i) {
            const Series& s = m.series(i);
            EXPECT_REL(s.storedResults.value(QD_BETA), kShiftBeta[i], 1e-12);
            EXPECT_REL(s.storedResults.value(QD_REGRESSION_STANDARD_ERROR), kShiftStdErr[i], 1e-12);
            EXPECT_REL(multiple(s, QD_T_TEST), kShiftT[i], 1e-12);
            EXPECT_NEAR(multiple(s, QD_P_VALUE), kShiftP[i], 1e-9);
        }
        const Series& y = m.series(0);
        EXPECT_REL(y.storedResults.value(QD_F_TEST), kShiftF, 1e-12);
        EXPECT_REL(method.SSE, kShiftSSE, 1e-12);
        // The intercept is the level's own plus that of the deviations.
        EXPECT_NEAR(y.storedResults.value(QD_BETA), level + kShiftBeta[0],
                    1e-12 * kShiftBeta[0] + 4.0 * std::ldexp(std::fabs(level), -52));
        EXPECT_REL(y.storedResults.value(QD_REGRESSION_STANDARD_ERROR), kShiftStdErr[0], 1e-12);

        // The line that the curves and the Box-Cox score fit, by the same
        // steps.
        double intercept = 0.0;
        double slope = 0.0;
        double sse = 0.0;
        const std::vector<double> line = atLevel(kShiftBase, level);
        regressionLineCoefficients(kShiftX1, line.data(), kN, intercept, slope, &sse);
        EXPECT_REL(slope, kShiftLineBeta[1], 1e-12);
        EXPECT_REL(sse, kShiftLineSSE, 1e-12);
    }
}

TEST(RegressionShift, PolynomialDegreeTestIsTheSameAtEveryLevel)
{
    // The partial F of the second degree (300.74) against a threshold just
    // below and just above it: accepted and refused at every level, so the
    // sums of squares it is formed from keep their digits.
    for (const double level : kShiftLevels) {
        for (const double side : {-1.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << level << (side < 0.0 ? " below" : " above"));
            Matrix m;
            m.addSeries(makeSeries(atLevel(kShiftQuadratic, level), QD_DEPENDENT, "Y"));
            m.addSeries(makeSeries(kShiftX1, kN, QD_INDEPENDENT, "X"));
            const double threshold = kShiftPartialF2 * (1.0 + side * 1e-9);
            MatrixForecastPolynomialRegression method(QD_LAST, QD_ALL, 2, threshold, 0.0, 0.0, true, 0, 0.0, false,
                                                      false, false);
            ASSERT_EQ(codeOf([&] { runForecast(method, m); }), 0);
            EXPECT_EQ(m.numSeries(), side < 0.0 ? 3 : 2);
        }
    }
}

TEST(RegressionShift, ARegressorBelowTheNormalRangeIsScaledLikeAnyOther)
{
    // x1 = k 2^-1074 (k = 1..30, every value subnormal, each exact): its
    // column is scaled by a power of two like any other, so t, p and F are
    // those of x1 = k. With y = base 2^-1000 the coefficient (0.4996 2^74)
    // is a double and the fit is stored; with y = base it would be 0.4996
    // 2^1074, beyond the largest double, and the fit is refused with 3004
    // before anything is stored.
    std::vector<double> tiny(kShiftX1, kShiftX1 + kN);
    for (double& v : tiny)
        v = std::ldexp(v, -1074);
    for (const int yExponent : {-1000, 0}) {
        SCOPED_TRACE(yExponent);
        std::vector<double> y(kShiftBase, kShiftBase + kN);
        for (double& v : y)
            v = std::ldexp(v, yExponent);
        Matrix m;
        m.addSeries(makeSeries(y, QD_DEPENDENT, "Y"));
        m.addSeries(makeSeries(tiny, QD_INDEPENDENT, "X1"));
        m.addSeries(makeSeries(kShiftX2, kN, QD_INDEPENDENT, "X2"));
        MatrixForecastMultipleRegression method(QD_LAST, QD_ALL, true, 0, 0.0, false, false, false, false, -1);
        const std::int32_t code = codeOf([&] { runForecast(method, m); });
        if (yExponent == 0) {
            EXPECT_EQ(code, 3004);
            double F = 0.0;
            EXPECT_EQ(m.series(0).storedResults.lookup(QD_F_TEST, F), QD_QUANTITY_ABSENT);
            continue;
        }
        ASSERT_EQ(code, 0);
        EXPECT_REL(m.series(1).storedResults.value(QD_BETA), std::ldexp(kShiftBeta[1], 74), 1e-12);
        for (std::int32_t i = 1; i < 3; ++i) {
            EXPECT_REL(multiple(m.series(i), QD_T_TEST), kShiftT[i], 1e-12);
            EXPECT_NEAR(multiple(m.series(i), QD_P_VALUE), kShiftP[i], 1e-9);
        }
        EXPECT_REL(m.series(0).storedResults.value(QD_F_TEST), kShiftF, 1e-12);
    }
}
