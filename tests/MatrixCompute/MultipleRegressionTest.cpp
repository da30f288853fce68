// Multiple regression against exact least squares (RegressionReference.inc,
// made by make_regression_reference.py), its argument and data errors, and
// the t-value service it uses for p-values and half-widths.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "MatrixCompute/MatrixForecastMultipleRegression.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "SeriesCompute/SeriesForecastSelvane.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/SeriesComputeTValue.h"
#include "RegressionTestSupport.h"

using namespace regtest;
using qd::MatrixForecastMultipleRegression;

namespace {
#include "RegressionReference.inc"

using namespace qd;

const std::int32_t kN = 12;
// Tolerance handed to EXPECT_REL for everything the exact least squares fix: coefficients,
// standard errors, t values, fitted values, forecasts, F, SSE and both R squares.
const double kTol = 1e-10;
// The t distribution function and its inverse follow Hill's algorithms,
// whose precision bounds the p-values and the interval half-widths.
const double kTTol = 1e-6;

// Dependent series of 12 values and two regressors of 14 (values for the
// two forecast periods included).
void buildMatrix(Matrix& m, std::int32_t regressorLength = kN + 2)
{
    // The order of addSeries fixes the indices every test reads: series 0 is the dependent, 1 and
    // 2 are the regressors. With the default length the regressors run two values past the
    // dependent, and those two are the values for the forecast periods.
    m.addSeries(makeSeries(kRegY, kN, QD_DEPENDENT, "Y"));
    m.addSeries(makeSeries(kRegX1, regressorLength, QD_INDEPENDENT, "X1"));
    m.addSeries(makeSeries(kRegX2, regressorLength, QD_INDEPENDENT, "X2"));
}

// Fixes every constructor argument except the constant, the periods, the level and useExisting.
// The ArgumentAndDataErrors case named for the trend sets the first of the fixed false flags
// instead.
MatrixForecastMultipleRegression regression(bool constant, std::int32_t periods, double level,
                                            bool useExisting = true)
{
    // checkAgainstReference passes useExisting true with regressors of kN + 2 values, so their own
    // future values are used. The runs with false build regressors of only kN values, and the run
    // extends them itself.
    return MatrixForecastMultipleRegression(QD_LAST, QD_ALL, constant, periods, level, false, false, useExisting,
                                            false, -1);
}

// Points into the reference arrays of one variant. beta, stdErr, t and p have one slot per
// coefficient. elasticity has one slot per regressor. fitted has kN slots, and forecast and
// halfWidth have one slot per forecast period.
struct Expected {
    const double* beta;  // constant first when used
    const double* stdErr;
    const double* t;
    const double* p;
    const double* elasticity;
    const double* fitted;
    const double* forecast;
    const double* halfWidth;
    double F;
    double rSquare;
    double adjustedRSquare;
};

// Runs one regression with two forecast periods at level 0.95 and checks every stored result
// against the reference: statistics, roles, fitted values, forecasts, half-widths and the method
// number.
void checkAgainstReference(bool constant, const Expected& x)
{
    Matrix m;
    buildMatrix(m);
    MatrixForecastMultipleRegression method = regression(constant, 2, 0.95);
    runForecast(method, m);
    const Series& y = m.series(0);
    // Moves the regressors past the constant's slot. With the constant, regressor i reads beta[1 +
    // i], so X2 reads beta[2]. Without it, X2 reads beta[1].
    const std::int32_t off = constant ? 1 : 0;

    // SSE is read from the method object, not from stored results, and its reference constants sit
    // outside Expected.
    EXPECT_REL(method.SSE, constant ? kRegConstSSE : kRegNoConstSSE, kTol);
    EXPECT_REL(y.storedResults.value(QD_F_TEST), x.F, kTol);
    if (constant) {
        // The constant has no series of its own, so its coefficient and statistics are stored on
        // the dependent series.
        EXPECT_REL(y.storedResults.value(QD_BETA), x.beta[0], kTol);
        EXPECT_REL(y.storedResults.value(QD_REGRESSION_STANDARD_ERROR), x.stdErr[0], kTol);
        EXPECT_REL(multiple(y, QD_T_TEST), x.t[0], kTol);
        EXPECT_NEAR(multiple(y, QD_P_VALUE), x.p[0], kTTol);
    } else {
        // Without the constant, the dependent's coefficient, t and p are checked to read exactly
        // zero.
        EXPECT_EQ(y.storedResults.value(QD_BETA), 0.0);
        EXPECT_EQ(multiple(y, QD_T_TEST), 0.0);
        EXPECT_EQ(multiple(y, QD_P_VALUE), 0.0);
    }
    // Elasticity is checked only on the regressors; the dependent's entry reads zero in both
    // variants.
    EXPECT_EQ(y.storedResults.value(QD_REGRESSION_ELASTICITY), 0.0);
    for (std::int32_t i = 0; i < 2; ++i) {
        const Series& s = m.series(1 + i);
        SCOPED_TRACE(i);
        // A run that succeeds marks each regressor QD_REGRESSION_SELECTED. The singular-regressor
        // test shows that a failed run leaves the role QD_INDEPENDENT.
        EXPECT_EQ(s.dependenceType, QD_REGRESSION_SELECTED);
        EXPECT_REL(s.storedResults.value(QD_BETA), x.beta[off + i], kTol);
        EXPECT_REL(s.storedResults.value(QD_REGRESSION_STANDARD_ERROR), x.stdErr[off + i], kTol);
        EXPECT_REL(multiple(s, QD_T_TEST), x.t[off + i], kTol);
        EXPECT_NEAR(multiple(s, QD_P_VALUE), x.p[off + i], kTTol);
        // Elasticities have no constant slot, so they are indexed by i without off.
        EXPECT_REL(s.storedResults.value(QD_REGRESSION_ELASTICITY), x.elasticity[i], kTol);
        // The regressors' values for the forecast periods are used as they
        // stand and recorded as their forecasts.
        EXPECT_EQ(s.numObservations(), kN + 2);
        EXPECT_EQ(forecastOf(s, kN), s.observation(kN).value);
    }
    // This is an ASSERT because the loops below index the dependent up to kN + 1, past its kN
    // supplied values.
    ASSERT_EQ(y.numObservations(), kN + 2);
    for (std::int32_t r = 0; r < kN; ++r) {
        EXPECT_REL(forecastOf(y, r), x.fitted[r], kTol) << r;
        // Each fitted value is stored twice, as the forecast and under QD_MULTIPLE_REGRESSION, and
        // the two copies must be equal bit for bit.
        EXPECT_EQ(y.observation(r).storedResults.value(QD_MULTIPLE_REGRESSION), forecastOf(y, r));
    }
    for (std::int32_t j = 0; j < 2; ++j) {
        // The run appends these two observations to the dependent, and their values are the
        // forecasts themselves.
        const Observation& o = y.observation(kN + j);
        EXPECT_EQ(o.originType, QD_COMPUTED);
        // The forecast periods are described by their number, counting from zero.
        EXPECT_EQ(text(o.description), j == 0 ? "0" : "1");
        EXPECT_REL(o.value, x.forecast[j], kTol);
        EXPECT_REL(forecastOf(y, kN + j), x.forecast[j], kTol);
        // The half-width uses the t inverse, so its tolerance is the t service's kTTol and not
        // kTol.
        EXPECT_REL(o.storedResults.value(QD_CONFIDENCE_INTERVAL), x.halfWidth[j], kTTol);
    }
    EXPECT_EQ(m.forecastMethodNumber, QD_MULTIPLE_REGRESSION);
    EXPECT_EQ(y.forecastMethodNumber, QD_MULTIPLE_REGRESSION);

    // R square and adjusted R square of the fitted values over the history,
    // with the regression's number of coefficients as k.
    Series& dependent = m.series(0);
    // Counts the fitted coefficients: two regressors plus the constant when it is used. That gives
    // 3 with the constant and 2 without.
    const std::int32_t k = constant ? 3 : 2;
    EXPECT_REL(computeRSquare(dependent, kN - 1, kN), x.rSquare, kTol);
    EXPECT_REL(computeAdjustedRSquare(dependent, kN - 1, kN, k), x.adjustedRSquare, kTol);
}
}  // namespace

TEST(MultipleRegression, WithConstantMatchesExactLeastSquares)
{
    // The braced arrays follow Expected's field order; a swapped pair would compare results
    // against the wrong reference.
    checkAgainstReference(true, {kRegConstBeta, kRegConstStdErr, kRegConstT, kRegConstP, kRegConstElasticity,
                                 kRegConstFitted, kRegConstForecast, kRegConstHalfWidth95, kRegConstF,
                                 kRegConstRSquare, kRegConstAdjustedRSquare});
}

// Without the constant the F statistic and R square still use the centred
// total sum of squares.
TEST(MultipleRegression, WithoutConstantMatchesExactLeastSquares)
{
    // These are the no-constant arrays in the same order. kRegNoConstBeta etc. have no constant
    // slot, which matches off being 0.
    checkAgainstReference(false, {kRegNoConstBeta, kRegNoConstStdErr, kRegNoConstT, kRegNoConstP,
                                  kRegNoConstElasticity, kRegNoConstFitted, kRegNoConstForecast,
                                  kRegNoConstHalfWidth95, kRegNoConstF, kRegNoConstRSquare,
                                  kRegNoConstAdjustedRSquare});
}

// With zero periods the run appends nothing to the dependent or to the regressors and stores no
// regressor forecasts.
TEST(MultipleRegression, NoForecastPeriodsLeavesRegressorsAlone)
{
    Matrix m;
    // Regressors of only kN values, because with useExisting false and no periods there is nothing
    // to extend.
    buildMatrix(m, kN);
    MatrixForecastMultipleRegression method = regression(true, 0, 0.0, false);
    runForecast(method, m);
    EXPECT_EQ(m.series(0).numObservations(), kN);
    // A fitted value at one index matches the two-period reference. The coefficients depend on the
    // history alone, not on the number of forecast periods.
    EXPECT_REL(forecastOf(m.series(0), 3), kRegConstFitted[3], kTol);
    for (std::int32_t i = 1; i <= 2; ++i) {
        EXPECT_EQ(m.series(i).numObservations(), kN);
        double v = 0.0;
        EXPECT_EQ(m.series(i).observation(kN - 1).storedResults.lookup(QD_FORECAST, v), QD_QUANTITY_ABSENT);
    }
}

// Regressors without values for the forecast periods are extended by the
// automatic method selection (BIC, every seasonal candidate, no hold-out)
// from the regression's first observation; the dependent forecast applies
// the fitted coefficients to those values.
TEST(MultipleRegression, RegressorsExtendedByTheSelection)
{
    std::vector<double> extended[2];
    for (std::int32_t i = 0; i < 2; ++i) {
        // Each regressor is extended on its own copy with an explicitly built selection. This
        // gives the values that the regression's own extension must reproduce exactly.
        Series copy = makeSeries(i == 0 ? kRegX1 : kRegX2, kN, QD_INDEPENDENT, "X");
        SeriesForecastSelvane selvane(0, 2, QD_BIC, QD_OPTIMIZE_ALL, 0, 0, QD_SELVANE_STANDARD);
        SeriesOpApplySeriesForecast(selvane).apply(copy);
        // Two periods were requested, so the copy grows from kN to kN + 2 values.
        ASSERT_EQ(copy.numObservations(), kN + 2);
        for (std::int32_t j = 0; j < 2; ++j)
            extended[i].push_back(copy.observation(kN + j).value);
    }
    Matrix m;
    buildMatrix(m, kN);
    MatrixForecastMultipleRegression method = regression(true, 2, 0.95, false);
    // useExisting is false and the regressors have kN values, so the run must extend them before
    // it can forecast the dependent.
    runForecast(method, m);
    for (std::int32_t i = 0; i < 2; ++i) {
        const Series& x = m.series(1 + i);
        ASSERT_EQ(x.numObservations(), kN + 2);
        for (std::int32_t j = 0; j < 2; ++j) {
            // Exact equality: the regressor's appended value and its recorded forecast must be bit
            // for bit the selection's values.
            EXPECT_EQ(x.observation(kN + j).value, extended[i][j]);
            EXPECT_EQ(forecastOf(x, kN + j), extended[i][j]);
        }
    }
    const Series& y = m.series(0);
    ASSERT_EQ(y.numObservations(), kN + 2);
    for (std::int32_t j = 0; j < 2; ++j) {
        // The history is the same as in the reference, so the reference coefficients with the
        // constant apply. Forecast j is kRegConstBeta[0] + kRegConstBeta[1]·x1 +
        // kRegConstBeta[2]·x2 at the extended values.
        const double expected =
            kRegConstBeta[0] + kRegConstBeta[1] * extended[0][j] + kRegConstBeta[2] * extended[1][j];
        EXPECT_REL(y.observation(kN + j).value, expected, 1e-9);
    }
}

TEST(MultipleRegression, ArgumentAndDataErrors)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Matrix&)> setup;
        MatrixForecastMultipleRegression method;
        std::int32_t code;
    };
    // standard builds regressors of kN values only, matching base's useExisting false. Only the
    // periods and the level vary between cases.
    auto standard = [](Matrix& m) { buildMatrix(m, kN); };
    auto base = [](std::int32_t h, double level) {
        return MatrixForecastMultipleRegression(QD_LAST, QD_ALL, true, h, level, false, false, false, false, -1);
    };
    // Column counts behind two cases. With the constant and two regressors there are 3 columns. A
    // history of 2 gives fewer observations than columns. A history of 3 gives n − p = 3 − 3 = 0
    // degrees of freedom.
    const Case cases[] = {
        {"no dependent series",
         [](Matrix& m) { m.addSeries(makeSeries(kRegX1, kN, QD_INDEPENDENT)); m.addSeries(makeSeries(kRegX2, kN, QD_INDEPENDENT)); },
         base(0, 0.0), 3094},
        {"one series", [](Matrix& m) { m.addSeries(makeSeries(kRegY, kN, QD_DEPENDENT)); }, base(0, 0.0), 3099},
        {"trend with two regressors", standard,
         MatrixForecastMultipleRegression(QD_LAST, QD_ALL, true, 0, 0.0, true, false, false, false, -1), 3099},
        {"negative periods", standard, base(-1, 0.0), 3030},
        {"level 1", standard, base(0, 1.0), 3088},
        {"level not a number", standard, base(0, nan), 3088},
        // (level + 1) / 2 rounds to 1: refused before the t inverse.
        {"level just below 1", standard, base(0, 0.9999999999999999), 3088},
        {"short regressor",
         [](Matrix& m) { buildMatrix(m, kN); m.series(2).removeObservationAt(kN - 1); }, base(0, 0.0), 3030},
        {"fewer observations than columns", standard,
         MatrixForecastMultipleRegression(QD_LAST, 2, true, 0, 0.0, false, false, false, false, -1), 3099},
        // n = p passes the checks; the statistics have no degree of freedom.
        {"no degree of freedom", standard,
         MatrixForecastMultipleRegression(QD_LAST, 3, true, 0, 0.0, false, false, false, false, -1), 3146},
        {"history beyond the start", standard,
         MatrixForecastMultipleRegression(4, 6, true, 0, 0.0, false, false, false, false, -1), 3005},
    };
    // Each case builds a fresh matrix, so no case sees results left by another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m;
        c.setup(m);
        // The table is const, so each run works on its own copy of the method.
        MatrixForecastMultipleRegression method = c.method;
        // codeOf yields the code of the exception the run throws, and 0 when it returns normally.
        EXPECT_EQ(codeOf([&] { runForecast(method, m); }), c.code);
    }
}

TEST(MultipleRegression, IdenticalRegressorsAreSingularBeforeAnythingIsStored)
{
    Matrix m;
    m.addSeries(makeSeries(kRegY, kN, QD_DEPENDENT));
    m.addSeries(makeSeries(kRegX1, kN, QD_INDEPENDENT));
    // The two regressors are the same values, so the columns are linearly dependent and no unique
    // least-squares solution exists.
    m.addSeries(makeSeries(kRegX1, kN, QD_INDEPENDENT));
    MatrixForecastMultipleRegression method = regression(true, 0, 0.0, false);
    try {
        runForecast(method, m);
        // ADD_FAILURE records the failure without leaving the test, so the checks after the try
        // block still run.
        ADD_FAILURE() << "no exception";
    } catch (const MVRBaseException& e) {
        EXPECT_EQ(e.code, 3025);
        // The reported file and line are compared as literal values.
        EXPECT_EQ(text(e.file()), "Libraries\\MatrixCompute\\MatrixForecastMultipleRegression");
        EXPECT_EQ(e.line, 106);
    }
    double v = 0.0;
    // No forecast on the dependent and an unchanged regressor role show that the failure is raised
    // before any result is written.
    EXPECT_EQ(m.series(0).observation(0).storedResults.lookup(QD_FORECAST, v), QD_QUANTITY_ABSENT);
    EXPECT_EQ(m.series(1).dependenceType, QD_INDEPENDENT);
}

// The least-squares line of the new-product curves takes its coefficients
// by its own path on fixed arrays; it must give the regression's QD_BETA
// results bit for bit and fail with the regression's code wherever the
// regression fails, the failures decided by the condition estimate alone
// included, and two points, where the regression has no degree of freedom
// for its statistics.
TEST(MultipleRegression, RegressionLineIsTheRegressionsOwnCoefficients)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
        std::int32_t code;  // 0: both succeed
    };
    std::vector<double> logs;
    std::vector<double> curve;
    // For k = 0…19, (3 + 0.7k)/40 runs from 0.075 to 0.4075. That stays inside (0, 1), so both
    // logarithms of the curve are defined. Example: k = 0 gives -log(-log(0.075)).
    for (std::int32_t k = 0; k < 20; ++k) {
        logs.push_back(std::log(k + 1.0));
        curve.push_back(-std::log(-std::log((3.0 + 0.7 * k) / 40.0)));
    }
    // Each case pairs a regressor and a dependent of equal length with the code both paths must
    // give. A code of 0 means both succeed and their coefficients are compared.
    const Case cases[] = {
        {"a curve's linearised values over 0, 1, ...",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, curve, 0},
        {"over the logarithms of 1, 2, ...", logs, curve, 0},
        {"three points", {0.5, -1.25, 7.0}, {2.0, 3.5, -0.125}, 0},
        {"two points", {0.5, -1.25}, {2.0, 3.5}, 3146},
        {"two points on a line", {0.0, 1.0}, {1.0, 3.0}, 3146},
        {"negative and mixed signs", {-3, -2, -1, 0, 1, 2}, {-0.0, 1e-300, -2.5, 4.0, 1e5, -7.0}, 0},
        {"huge values", {1, 2, 3, 4}, {1e300, -1e300, 1.5e300, 0.0}, 0},
        // Values that are not finite are refused as such.
        {"not a number in y", {0, 1, 2, 3}, {1.0, nan, 2.0, 3.0}, 3004},
        {"a constant regressor", {3, 3, 3, 3}, {1, 2, 3, 4}, 3025},
        {"a constant regressor of a small unit", {3e-9, 3e-9, 3e-9, 3e-9}, {1, 2, 3, 4}, 3025},
        {"a regressor constant but for rounding", {0.1, 0.1, 0.1, 0.1, 0.1}, {1, 2, 3, 4, 6}, 3025},
        // The plain equations fail their test (the condition estimate at a
        // large offset, the determinant at a small unit); the centred and
        // scaled columns fit them.
        {"a regressor at a large offset", {1e7, 1e7 + 1, 1e7 + 2, 1e7 + 3, 1e7 + 4}, {1, 2, 3, 4, 6}, 0},
        {"calendar years", {1990, 1991, 1992, 1993, 1994, 1995}, {10.5, 11.0, 12.5, 12.0, 14.0, 15.5}, 0},
        {"a determinant below the tolerance", {0, 1e-6, 2e-6, 3e-6}, {1, 2, 3, 5}, 0},
        {"an infinite regressor", {0, 1, inf, 3}, {1, 2, 3, 4}, 3004},
        {"not a number in x", {0, nan, 2, 3}, {1, 2, 3, 4}, 3004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // n is taken from x, so y must have the same length for both paths to see the same points.
        ASSERT_EQ(c.x.size(), c.y.size());
        const std::int32_t n = static_cast<std::int32_t>(c.x.size());
        Matrix m;
        m.addSeries(makeSeries(c.y, QD_DEPENDENT));
        m.addSeries(makeSeries(c.x, QD_INDEPENDENT));
        // The run uses the constant and no forecast periods. The intercept is then the dependent's
        // QD_BETA, and the slope is the regressor's.
        MatrixForecastMultipleRegression method = regression(true, 0, 0.0, true);
        const std::int32_t regressionCode = codeOf([&] { runForecast(method, m); });
        double intercept = 0.0;
        double slope = 0.0;
        const std::int32_t lineCode =
            codeOf([&] { regressionLineCoefficients(c.x.data(), c.y.data(), n, intercept, slope); });
        EXPECT_EQ(regressionCode, c.code);
        // Both codes are checked against the same expected code, so the two paths must agree on
        // when they fail and with which code.
        EXPECT_EQ(lineCode, c.code);
        // Coefficients are compared only when both paths succeed.
        if (regressionCode != 0 || lineCode != 0)
            continue;
        const double beta0 = m.series(0).storedResults.value(QD_BETA);
        const double beta1 = m.series(1).storedResults.value(QD_BETA);
        // memcmp compares bit patterns. It is stricter than ==: it separates 0.0 from -0.0 and any
        // difference in the last bit.
        EXPECT_EQ(std::memcmp(&intercept, &beta0, sizeof(double)), 0) << intercept << " " << beta0;
        EXPECT_EQ(std::memcmp(&slope, &beta1, sizeof(double)), 0) << slope << " " << beta1;
    }
}

TEST(TValue, QuantilesAndProbabilities)
{
    // Each row holds a one-sided probability, a degree of freedom and the quantile. Both the
    // two-sided and the one-sided call must return that quantile. Example: q[0] = 0.975 gives a
    // two-sided level of 0.95.
    for (const auto& q : kTQuantiles) {
        // Two-sided level l reads the quantile at (l + 1) / 2.
        EXPECT_REL(qd::computeTValue(2.0 * q[0] - 1.0, q[1], false), q[2], kTTol) << q[0] << " " << q[1];
        EXPECT_REL(qd::computeTValue(q[0], q[1], true), q[2], kTTol) << q[0] << " " << q[1];
    }
    // Each row holds a t value, a degree of freedom and its two-sided probability.
    for (const auto& p : kTTwoSided)
        EXPECT_NEAR(qd::computeTProbability(p[0], p[1], false), p[2], kTTol) << p[0] << " " << p[1];
    // A two-sided level of 0 reads the quantile at 0.5, the distribution's centre, so the result
    // must be exactly zero.
    EXPECT_EQ(qd::computeTValue(0.0, 5.0, false), 0.0);
}

TEST(TValue, RefusedArguments)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::function<double()> call;
        std::int32_t code;
    };
    // Levels outside the accepted range, or NaN, give 3088. Degrees of freedom below 1, or NaN,
    // give 3146. A negative t given to the probability gives 3147. The normal table refuses 0.999
    // and NaN.
    const Case cases[] = {
        {[] { return qd::computeTValue(-0.1, 5.0, false); }, 3088},
        {[] { return qd::computeTValue(1.0, 5.0, false); }, 3088},
        {[&] { return qd::computeTValue(nan, 5.0, false); }, 3088},
        // One-sided level 0 would ask the inverse for p = 0.
        {[] { return qd::computeTValue(0.0, 5.0, true); }, 3088},
        {[] { return qd::computeTValue(0.9999999999999999, 5.0, false); }, 3088},
        {[] { return qd::computeTValue(0.95, 0.5, false); }, 3146},
        {[&] { return qd::computeTValue(0.95, nan, false); }, 3146},
        {[] { return qd::computeTProbability(-1.0, 5.0, false); }, 3147},
        {[] { return qd::computeTProbability(1.0, 0.0, false); }, 3146},
        {[] { return qd::normalQuantileFromTable(0.999, false); }, 3088},
        {[&] { return qd::normalQuantileFromTable(nan, false); }, 3088},
    };
    // The cases carry no names, so the index identifies a failing case.
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        EXPECT_EQ(codeOf([&] { cases[i].call(); }), cases[i].code) << "case " << i;
}

TEST(TValue, NormalQuantileTable)
{
    EXPECT_NEAR(qd::normalQuantileFromTable(0.95, false), 1.96, 1e-15);
    EXPECT_NEAR(qd::normalQuantileFromTable(0.95, true), 1.645, 1e-12);
    // Two-sided 0.925 lies halfway between 0.90 (1.645) and 0.95 (1.96), and the result is their
    // midpoint. Values between table entries are therefore interpolated linearly.
    EXPECT_NEAR(qd::normalQuantileFromTable(0.925, false), (1.645 + 1.96) / 2.0, 1e-12);
    // Level 0 is accepted by the table and gives exactly zero.
    EXPECT_EQ(qd::normalQuantileFromTable(0.0, false), 0.0);
}
