#include "MatrixCompute/MatrixForecastMultipleRegression.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "Foundation/FdExceptions.h"
#include "Foundation/LUFactorization.h"
#include "Matrix/MVRBaseException.h"
#include "Matrix/MatrixOpApplyMatrixForecast.h"
#include "Matrix/QuantityTypes.h"
#include "Matrix/SeriesOpApplySeriesForecast.h"
#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SeriesCompute.h"
#include "SeriesCompute/SeriesComputeTValue.h"
#include "SeriesCompute/SeriesForecastSelvane.h"
#include "SeriesCompute/SeriesStatistics.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {
const char* const QD_SOURCE_PATH = "Libraries\\MatrixCompute\\MatrixForecastMultipleRegression";
const std::int32_t kMatrixAlgebraLine = 452;
const double kEps = 1e-12;

// The determinant test of the plain normal equations: whether they give
// the coefficients (see ScaledColumns below), never whether the design is
// singular.
const double kDeterminantTolerance = 1e-9;

// Dependent values whose largest magnitude lies outside [2^-200, 2^200]
// are fitted as values scaled by a power of two (exact), so that no sum of
// squares of them or of their residuals overflows or falls below the normal
// range; the results are scaled back.
const int kDependentBand = 200;

// The accuracy the plain normal equations must reach to be kept (see
// plainFitIsAccurate): the coefficients and the inverse of X'X within about
// 2^-30 (1e-9) of their own size, the residual standard deviation within the
// same (its error goes with the square of the fitted values' error over it,
// hence 2^-15 there).
const double kPlainCoefficientLoss = 0x1p-30;
const double kPlainFittedLoss = 0x1p-15;
// With the constant term: the loss that the level of the dependent values
// brings into the plain solution's t statistics, about eps times the level
// over the residual standard deviation, may reach 2^-36 (1.5e-11); beyond
// it the centred columns fit the values less their level.
const double kPlainLevelLoss = 0x1p-36;
}  // namespace

void forecastIndependentSeries(Series& series, std::int32_t start, std::int32_t numPeriods,
                               bool replaceOutliers)
{
    SeriesForecastSelvane selvane(start, numPeriods, QD_BIC, QD_OPTIMIZE_ALL, replaceOutliers ? 1 : 0, 0,
                                  QD_SELVANE_STANDARD);
    SeriesOpApplySeriesForecast applier(selvane);
    if (series.numObservations() > 0)
        applier.apply(series);
}

void resolveRegressionRange(const Series& dependent, std::int32_t& last, std::int32_t& count)
{
    if (last == QD_LAST)
        last = dependent.numObservations() - 1;
    if (count == QD_ALL)
        count = dependent.numObservations();
    checkSeriesRange(dependent, last, count, 2);
}

void checkRegressors(Matrix& matrix, std::int32_t dependentIndex, std::int32_t last, bool removeTrailingZeros,
                     const char* file, std::int32_t line)
{
    for (std::int32_t i = 0; i < matrix.numSeries(); ++i) {
        if (i == dependentIndex)
            continue;
        Series& xs = matrix.series(i);
        if (removeTrailingZeros)
            xs.removeTrailingZeros();
        if (xs.numObservations() < static_cast<std::int64_t>(last) + 1)
            qdThrow(file, line, ErrorCode::IllegalForecastPeriods);
    }
}

bool runRegressionOn(Matrix& matrix, MatrixForecastMultipleRegression& regression, bool rethrow)
{
    MatrixOpApplyMatrixForecast op(regression);
    try {
        op.apply(matrix);
    } catch (const MVRBaseException&) {
        rethrowOutOfMemory();
        if (rethrow)
            throw;
        return false;
    }
    return true;
}

namespace {

// The plain normal equations X'X b = X'y solved through the LU factorization
// of X'X: V = (X'X)^-1 and b = V X'y, with the reciprocal condition
// estimate of X'X. False (nothing set) when the factorization is singular or
// its determinant is below the tolerance.
bool solvePlainNormalEquations(const DoubleMatrix& X, const DoubleMatrix& y, DoubleMatrix& V, DoubleMatrix& b,
                               double& reciprocalCondition)
{
    const DoubleMatrix Xt = transposeView(X);
    const DoubleMatrix XtX = matrixProduct(Xt, X);
    const LUFactorization lu(XtX);
    reciprocalCondition = lu.condition();
    if (std::fabs(determinantFromLU(lu)) < kDeterminantTolerance)
        return false;
    DoubleMatrix inverse = inverseFromLU(lu);
    DoubleMatrix coefficients = matrixProduct(inverse, matrixProduct(Xt, y));
    // Sums that overflow (values near the largest doubles) leave the
    // coefficients to the scaled columns.
    for (std::uint32_t j = 0; j < coefficients.rows(); ++j)
        if (!std::isfinite(coefficients(j, 0)))
            return false;
    V = inverse;
    b = coefficients;
    return true;
}

// Whether the plain normal equations, which passed their determinant test,
// gave the fit to working accuracy. Solving X'X with reciprocal condition
// rcond perturbs the coefficients and the inverse by about eps / rcond of
// their size, and each fitted value by about eps / rcond times reach, the
// largest sum of the magnitudes of the terms x_j b_j that form it (large
// where the terms cancel: regressors with a large offset, such as calendar
// years). That error lies in the span of the columns, so it adds its square
// to the residual sum of squares: the residual standard deviation s keeps
// its digits while the fitted values' error stays well below s. With the
// constant term the plain products X'y carry the level of the dependent
// values (level: the magnitude of their mean, 0 without the constant):
// adding c to them moves the coefficients by about eps c / s in units of
// their standard errors, so the plain form is kept only while eps level / s
// is negligible. Where any loss is larger (or s is 0, an exact fit, which
// any error spoils) the centred and scaled columns give the fit.
bool plainFitIsAccurate(double rcond, double reach, double sse, double df, double level)
{
    constexpr double eps = std::numeric_limits<double>::epsilon();
    if (!(rcond > 0.0) || !(eps <= kPlainCoefficientLoss * rcond))
        return false;
    if (!(df > 0.0))
        return true;
    const double s = std::sqrt(sse / df);
    return eps * reach <= kPlainFittedLoss * s * rcond && eps * level <= kPlainLevelLoss * s;
}

// ---- the normal equations of the centred and scaled columns --------------
//
// Column j of the design is used as z_j = (x_j - m_j) * 2^-e_j: with the
// constant term (column 0, m_0 = 0) every other column is centred on its
// mean; every column is scaled by the power of two that brings its norm
// into [0.5, 1). The model is the same (b = T c for the coefficients c of
// the z columns), but the normal equations of the z columns do not depend on
// the unit or the offset of the regressors. Whether the design is singular
// is decided on them alone, by the condition estimate of their factors
// (crossProductIsSingular: what the normal equations cannot solve at working
// precision is refused); the coefficients then come from the plain normal
// equations whenever those pass their determinant test and are accurate
// (plainFitIsAccurate; they then stay as they always were), and from the z
// columns otherwise (regressors with a large offset, such as calendar years,
// or of a small unit, and exact fits).
struct ScaledColumns {
    std::int32_t n = 0;
    std::int32_t p = 0;
    std::vector<double> mean;
    std::vector<int> exponent;
    std::vector<double> z;        // the z columns, column-major n x p
    std::vector<double> factors;  // LU factors of Z'Z, column-major p x p
    std::vector<std::int32_t> pivots;
    double reciprocalCondition = 0.0;  // of Z'Z (1-norm estimate)
};

// The mean of count values value(r), corrected by the mean of their first
// deviations from it (what the rounded sum misses).
template <class Value>
double correctedMean(Value value, std::int32_t count)
{
    double sum = 0.0;
    for (std::int32_t r = 0; r < count; ++r)
        sum += value(r);
    const double m = sum / count;
    double correction = 0.0;
    for (std::int32_t r = 0; r < count; ++r)
        correction += value(r) - m;
    return m + correction / count;
}

// The scaled value of x in column j.
inline double scaledValue(const ScaledColumns& s, std::int32_t j, double x)
{
    return std::ldexp(x - s.mean[j], -s.exponent[j]);
}

// at(r, j): the design's value in row r and column j. Fails with 3025 when
// the z columns are singular (a column without variation, or columns that
// are linearly related, whatever their unit).
template <class At>
ScaledColumns scaleColumns(At at, std::int32_t n, std::int32_t p, bool constant)
{
    ScaledColumns s;
    s.n = n;
    s.p = p;
    s.mean.assign(static_cast<std::size_t>(p), 0.0);
    s.exponent.assign(static_cast<std::size_t>(p), 0);
    for (std::int32_t j = 0; j < p; ++j) {
        if (constant && j > 0)
            s.mean[j] = correctedMean([&](std::int32_t r) { return at(r, j); }, n);
        double largest = 0.0;
        for (std::int32_t r = 0; r < n; ++r)
            largest = std::fmax(largest, std::fabs(at(r, j) - s.mean[j]));
        if (!(largest > 0.0) || !std::isfinite(largest))
            qdThrow(QD_SOURCE_PATH, 106, ErrorCode::DeterminantZero);
        const std::int32_t top = binaryExponent(largest);
        double squares = 0.0;
        for (std::int32_t r = 0; r < n; ++r) {
            const double t = std::ldexp(at(r, j) - s.mean[j], -top);
            squares += t * t;
        }
        s.exponent[j] = top + binaryExponent(std::sqrt(squares));
    }
    s.z.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(p));
    for (std::int32_t j = 0; j < p; ++j)
        for (std::int32_t r = 0; r < n; ++r)
            s.z[static_cast<std::size_t>(j) * n + r] = scaledValue(s, j, at(r, j));
    const std::size_t pp = static_cast<std::size_t>(p) * static_cast<std::size_t>(p);
    s.factors.assign(pp, 0.0);
    for (std::int32_t j = 0; j < p; ++j)
        for (std::int32_t i = 0; i <= j; ++i) {
            const double* zi = &s.z[static_cast<std::size_t>(i) * n];
            const double* zj = &s.z[static_cast<std::size_t>(j) * n];
            double sum = 0.0;
            for (std::int32_t r = 0; r < n; ++r)
                sum += zi[r] * zj[r];
            s.factors[static_cast<std::size_t>(j) * p + i] = sum;
            s.factors[static_cast<std::size_t>(i) * p + j] = sum;
        }
    s.pivots.assign(static_cast<std::size_t>(p), 0);
    std::vector<double> work(static_cast<std::size_t>(p));
    double condition = 0.0;
    if (factorLUWithCondition(s.factors.data(), p, p, s.pivots.data(), &condition, work.data()))
        condition = 0.0;
    if (crossProductIsSingular(condition))
        qdThrow(QD_SOURCE_PATH, 106, ErrorCode::DeterminantZero);
    s.reciprocalCondition = condition;
    return s;
}

// The least-squares solution from the z columns: c and (Z'Z)^-1 (p x p,
// column-major), and from them the coefficients b = T c and the inverse of
// X'X, V = T (Z'Z)^-1 T', in the design's own columns. T = D U, with D the
// diagonal of the powers 2^-e_j and U the unit matrix whose row 0 (with the
// constant) holds -m_j 2^(e_0 - e_j) for the other columns: every element of
// U c and of U (Z'Z)^-1 U' is of the size of the z columns' solution, and
// each coefficient and element of V is that value scaled by its own powers
// of two, b_i = 2^-e_i (U c)_i and V_ij = 2^-(e_i + e_j) (U (Z'Z)^-1 U')_ij,
// so that no power of two is formed on its own (a column of very large or
// very small values would make it overflow).
//
// With the constant the z columns fit the dependent values less their
// corrected mean, the level (as the other columns are centred on theirs):
// c is the solution for y - level, and the level enters only where it
// belongs, in the constant's coefficient (U c)_0 and in the fitted values,
// so that no product of a column with the level (which can be many orders
// above the deviations) costs the coefficients their digits.
struct ScaledSolution {
    std::vector<double> c;
    std::vector<double> inverse;
    std::vector<double> Uc;      // U c, the level included
    std::vector<double> UVU;     // U (Z'Z)^-1 U', column-major p x p
    bool centred = false;        // with the constant: c fits y - level
    double level = 0.0;
};

// y less the sum of z_j c_j over the columns of row r, rounded once: the
// rounding of each product (fma) and of each partial sum (two-sum) is
// carried along and added at the end.
double accurateResidual(const ScaledColumns& s, const std::vector<double>& c, std::int32_t r, double y)
{
    double sum = y;
    double carry = 0.0;
    for (std::int32_t j = 0; j < s.p; ++j) {
        const double z = s.z[static_cast<std::size_t>(j) * s.n + r];
        const double product = z * c[j];
        const double productError = std::fma(z, c[j], -product);
        const double next = sum - product;
        const double part = next - sum;
        const double sumError = (sum - (next - part)) + (-product - part);
        sum = next;
        carry += sumError - productError;
    }
    return sum + carry;
}

// Without the constant term nothing takes the level of the dependent values
// off before the normal equations are solved, so the solution carries their
// rounding at the condition of Z'Z, which an exact fit's residuals would
// show as several units in the last place of the level. Each step solves
// the normal equations again for the residuals of the solution so far
// (formed with one rounding), while the corrections shrink.
template <class YAt>
void refineWithoutConstant(const ScaledColumns& s, std::vector<double>& c, const std::vector<double>& inverse,
                           YAt yAt)
{
    const std::size_t pz = static_cast<std::size_t>(s.p);
    std::vector<double> zte(pz);
    std::vector<double> delta(pz);
    double previous = std::numeric_limits<double>::infinity();
    for (std::int32_t step = 0; step < 8; ++step) {
        std::fill(zte.begin(), zte.end(), 0.0);
        for (std::int32_t r = 0; r < s.n; ++r) {
            const double e = accurateResidual(s, c, r, yAt(r));
            for (std::int32_t j = 0; j < s.p; ++j)
                zte[j] += s.z[static_cast<std::size_t>(j) * s.n + r] * e;
        }
        double size = 0.0;
        for (std::int32_t i = 0; i < s.p; ++i) {
            delta[i] = 0.0;
            for (std::int32_t j = 0; j < s.p; ++j)
                delta[i] += inverse[static_cast<std::size_t>(j) * pz + i] * zte[j];
            size = std::fmax(size, std::fabs(delta[i]));
        }
        if (!(size > 0.0) || !(size < previous) || !std::isfinite(size))
            return;
        for (std::int32_t i = 0; i < s.p; ++i)
            c[i] += delta[i];
        previous = size;
    }
}

template <class YAt>
ScaledSolution solveScaled(const ScaledColumns& s, YAt yAt, bool constant)
{
    const std::int32_t p = s.p;
    const std::size_t pz = static_cast<std::size_t>(p);
    ScaledSolution out;
    out.inverse = s.factors;
    std::vector<double> work(pz);
    determinantAndInverse(out.inverse.data(), p, p, s.pivots.data(), nullptr, work.data(), 1);
    out.centred = constant;
    if (constant)
        out.level = correctedMean(yAt, s.n);
    std::vector<double> zty(pz, 0.0);
    for (std::int32_t j = 0; j < p; ++j)
        for (std::int32_t r = 0; r < s.n; ++r)
            zty[j] += s.z[static_cast<std::size_t>(j) * s.n + r] * (yAt(r) - out.level);
    out.c.assign(pz, 0.0);
    for (std::int32_t i = 0; i < p; ++i)
        for (std::int32_t j = 0; j < p; ++j)
            out.c[i] += out.inverse[static_cast<std::size_t>(j) * pz + i] * zty[j];
    if (!constant)
        refineWithoutConstant(s, out.c, out.inverse, yAt);
    auto U = [&](std::int32_t i, std::int32_t j) {
        if (i == j)
            return 1.0;
        if (constant && i == 0)
            return -std::ldexp(s.mean[j], s.exponent[0] - s.exponent[j]);
        return 0.0;
    };
    out.Uc.assign(pz, 0.0);
    for (std::int32_t i = 0; i < p; ++i)
        for (std::int32_t j = 0; j < p; ++j)
            out.Uc[i] += U(i, j) * out.c[j];
    // The level's own coefficient in the constant's z column (2^-e_0).
    if (constant)
        out.Uc[0] = std::ldexp(out.level, s.exponent[0]) + out.Uc[0];
    std::vector<double> UV(pz * pz, 0.0);  // U (Z'Z)^-1
    for (std::int32_t i = 0; i < p; ++i)
        for (std::int32_t j = 0; j < p; ++j)
            for (std::int32_t a = 0; a < p; ++a)
                UV[static_cast<std::size_t>(j) * pz + i] += U(i, a) * out.inverse[static_cast<std::size_t>(j) * pz + a];
    for (std::int32_t i = 0; i < p; ++i)
        if (!std::isfinite(out.Uc[i]) || !std::isfinite(out.c[i]))
            qdThrow(QD_SOURCE_PATH, 106, ErrorCode::DividedByZero);
    out.UVU.assign(pz * pz, 0.0);
    for (std::int32_t i = 0; i < p; ++i)
        for (std::int32_t j = 0; j < p; ++j)
            for (std::int32_t a = 0; a < p; ++a)
                out.UVU[static_cast<std::size_t>(j) * pz + i] += UV[static_cast<std::size_t>(a) * pz + i] * U(j, a);
    return out;
}

// The fitted value of row r of the design, from its z columns (and the
// level).
double scaledFitted(const ScaledColumns& s, const ScaledSolution& sol, std::int32_t r)
{
    double value = 0.0;
    for (std::int32_t j = 0; j < s.p; ++j)
        value += s.z[static_cast<std::size_t>(j) * s.n + r] * sol.c[j];
    return sol.centred ? sol.level + value : value;
}

// The residual of row r, y its dependent value, from the z columns. With
// the constant the level is taken off first (y less the level, then less
// the constant column's part), so that the residual keeps the digits of
// the deviations, not only those of the level.
double scaledResidual(const ScaledColumns& s, const ScaledSolution& sol, std::int32_t r, double y, bool constant)
{
    if (!constant)
        return accurateResidual(s, sol.c, r, y);
    double rest = 0.0;
    for (std::int32_t j = 1; j < s.p; ++j)
        rest += s.z[static_cast<std::size_t>(j) * s.n + r] * sol.c[j];
    return ((y - sol.level) - s.z[static_cast<std::size_t>(r)] * sol.c[0]) - rest;
}

// The model's value at the point x (x(j): the value of column j), from the
// z columns; with q given, also the leverage x'Vx from them.
template <class Xj>
double scaledPrediction(const ScaledColumns& s, const ScaledSolution& sol, Xj x, double* q = nullptr)
{
    const std::int32_t p = s.p;
    std::vector<double> z(static_cast<std::size_t>(p));
    double value = 0.0;
    for (std::int32_t j = 0; j < p; ++j) {
        z[j] = scaledValue(s, j, x(j));
        value += z[j] * sol.c[j];
    }
    if (q != nullptr) {
        double sum = 0.0;
        for (std::int32_t i = 0; i < p; ++i) {
            double vz = 0.0;
            for (std::int32_t j = 0; j < p; ++j)
                vz += sol.inverse[static_cast<std::size_t>(j) * p + i] * z[j];
            sum += z[i] * vz;
        }
        *q = sum;
    }
    return sol.centred ? sol.level + value : value;
}

// solvePlainNormalEquations for the design of the regression line, the
// columns (1, x): the same floating-point operations in the same order, on
// fixed arrays. matrixProduct forms every element of X'X and X'y as a sum
// from 0.0 over the rows in order; LUFactorization factors X'X with its
// condition estimate (which decides singularity, and with it whether the
// determinant is taken as 0.0) and inverseFromLU inverts the factors.
// V and the factors are column-major 2 x 2. False when the plain equations
// fail their test; rcond is the reciprocal condition estimate of X'X.
//
// The sums of X'X and X'y, each from 0.0 over the rows in order: X'X(0, 1) =
// sum 1.0 * x and X'X(1, 0) = sum x * 1.0 are the same sum, X'X(0, 0) = sum
// 1.0 * 1.0 is n exactly.
struct LineSums {
    double sx = 0.0;
    double sxx = 0.0;
    double sy = 0.0;
    double sxy = 0.0;
    double largestX = 0.0;  // the largest |x| and |y|
    double largestY = 0.0;
};

// The line's sums and largest magnitudes in one pass. (Kept out of line: the
// caller holds these values across calls, which would otherwise keep the
// running sums in memory through the loop; the larger of two magnitudes is
// taken inline, what fmax gives for values that are not NaN.)
__attribute__((noinline)) LineSums lineSums(const double* x, const double* y, std::int32_t n)
{
    double sx = 0.0;
    double sxx = 0.0;
    double sy = 0.0;
    double sxy = 0.0;
    double largestX = 0.0;
    double largestY = 0.0;
    for (std::int32_t r = 0; r < n; ++r) {
        sx = sx + 1.0 * x[r];
        sxx = sxx + x[r] * x[r];
        sy = sy + 1.0 * y[r];
        sxy = sxy + x[r] * y[r];
        const double mx = std::fabs(x[r]);
        const double my = std::fabs(y[r]);
        largestX = mx > largestX ? mx : largestX;
        largestY = my > largestY ? my : largestY;
    }
    return LineSums{sx, sxx, sy, sxy, largestX, largestY};
}

// The sum of the squared residuals of the line b[0] + b[1] x, the fitted
// values as matrixProduct(X, b) forms them (out of line for the reason
// lineSums is).
__attribute__((noinline)) double lineResidualSquares(const double* x, const double* y, std::int32_t n,
                                                     const double* b)
{
    double sse = 0.0;
    for (std::int32_t r = 0; r < n; ++r) {
        const double f = (0.0 + 1.0 * b[0]) + x[r] * b[1];
        const double e = y[r] - f;
        sse += e * e;
    }
    return sse;
}

bool solveLineNormalEquations(const LineSums& sums, std::int32_t n, double* V, double* b, double& rcond)
{
    const double sx = sums.sx;
    const double sxx = sums.sxx;
    const double sy = sums.sy;
    const double sxy = sums.sxy;
    V[0] = static_cast<double>(n);
    V[1] = sx;
    V[2] = sx;
    V[3] = sxx;
    std::int32_t pivots[2];
    double work[2];
    double condition = 0.0;
    if (factorLUWithCondition(V, 2, 2, pivots, &condition, work))
        condition = 0.0;
    rcond = condition;
    double determinant = 0.0;
    if (!isSingularCondition(condition))
        determinantAndInverse(V, 2, 2, pivots, &determinant, nullptr, 10);
    if (std::fabs(determinant) < kDeterminantTolerance)
        return false;
    determinantAndInverse(V, 2, 2, pivots, nullptr, work, 1);
    // b = V (X'y), each element a sum from 0.0.
    b[0] = (0.0 + V[0] * sy) + V[2] * sxy;
    b[1] = (0.0 + V[1] * sy) + V[3] * sxy;
    return std::isfinite(b[0]) && std::isfinite(b[1]);
}

// The t statistic of a coefficient: 1e12 for a non-zero coefficient of an
// exact fit, 0 for a zero one, else b / se (se positive and finite: the
// caller refuses a design that leaves no standard error).
double tStatistic(double coefficient, double se, bool exactFit, bool zeroCoefficient)
{
    if (exactFit)
        return zeroCoefficient ? 0.0 : 1.0 / kEps;
    return coefficient / se;
}

// The exponent by which the dependent values are scaled (0: as they are).
std::int32_t dependentExponent(const double* y, std::int32_t n)
{
    return outOfBandExponent(largestMagnitude(y, 0, n), kDependentBand);
}

}  // namespace

void regressionLineCoefficients(const double* x, const double* y, std::int32_t n, double& intercept,
                                double& slope, double* sumOfSquares)
{
    if (n < 2)
        qdThrow(QD_SOURCE_PATH, 414, ErrorCode::NotEnoughObservationsForRegression);
    runGuardingMatrixAlgebra(QD_SOURCE_PATH, kMatrixAlgebraLine, [&] {
        // The steps of run() that lead to the coefficients, in its order,
        // with the passes over the values merged: one pass forms the sums of
        // the normal equations on the values as they are and the largest
        // magnitudes of x and y.
        LineSums sums = lineSums(x, y, n);
        const double largestX = sums.largestX;
        // A value that is not finite makes a sum so; only then is each
        // value looked at (finite values whose sums overflow are fitted).
        if (!std::isfinite(sums.sx) || !std::isfinite(sums.sxx) || !std::isfinite(sums.sy) ||
            !std::isfinite(sums.sxy))
            for (std::int32_t r = 0; r < n; ++r)
                if (!std::isfinite(x[r]) || !std::isfinite(y[r]))
                    qdThrow(QD_SOURCE_PATH, 405, ErrorCode::DividedByZero);
        // The dependent values as the regression uses them: scaled only
        // outside the plain band, so ordinary data are read in place (and
        // only the sums with y are formed again for scaled ones).
        const std::int32_t ey = outOfBandExponent(sums.largestY, kDependentBand);
        std::vector<double> scaledY;
        const double* yw = y;
        if (ey != 0) {
            scaledY.assign(y, y + n);
            for (double& v : scaledY)
                v = std::ldexp(v, -ey);
            yw = scaledY.data();
            double syw = 0.0;
            double sxyw = 0.0;
            for (std::int32_t r = 0; r < n; ++r) {
                syw = syw + 1.0 * yw[r];
                sxyw = sxyw + x[r] * yw[r];
            }
            sums.sy = syw;
            sums.sxy = sxyw;
        }
        double V[4];
        double b[2];
        double rcond = 0.0;
        double sse = 0.0;
        bool plain = solveLineNormalEquations(sums, n, V, b, rcond);
        if (plain) {
            // The largest |b0| + |x b1| over the rows is the one at the
            // largest |x| (rounding is monotonic).
            sse = lineResidualSquares(x, yw, n, b);
            const double reach = std::fabs(b[0]) + std::fabs(largestX * b[1]);
            const double level = std::fabs(sums.sy) / n;
            plain = plainFitIsAccurate(rcond, reach, sse, static_cast<double>(n - 2), level);
        }
        // The centred and scaled columns are built only where the plain
        // equations do not give the fit. Where they do, those columns cannot
        // be singular: x varies (its cross products passed both the
        // determinant test and a reciprocal condition of at least 2^30 eps),
        // and the centred column of a varying x is orthogonal to the
        // constant up to rounding, so that their 2 x 2 cross products have a
        // reciprocal condition near 1/4 whatever x is.
        if (!plain) {
            auto at = [x](std::int32_t r, std::int32_t j) { return j == 0 ? 1.0 : x[r]; };
            auto yAt = [yw](std::int32_t r) { return yw[r]; };
            const ScaledColumns scaled = scaleColumns(at, n, 2, true);
            const ScaledSolution sol = solveScaled(scaled, yAt, true);
            b[0] = std::ldexp(sol.Uc[0], -scaled.exponent[0]);
            b[1] = std::ldexp(sol.Uc[1], -scaled.exponent[1]);
            sse = 0.0;
            for (std::int32_t r = 0; r < n; ++r) {
                const double e = scaledResidual(scaled, sol, r, yw[r], true);
                sse += e * e;
            }
        }
        // The regression fails on two points: no degree of freedom for the
        // probabilities of its t statistics.
        const double df = static_cast<double>(n - 2);
        if (!(df > 0.0))
            computeTProbability(0.0, df, false);
        intercept = ey == 0 ? b[0] : std::ldexp(b[0], ey);
        slope = ey == 0 ? b[1] : std::ldexp(b[1], ey);
        if (sumOfSquares != nullptr)
            *sumOfSquares = ey == 0 ? sse : std::ldexp(sse, 2 * ey);
    });
}

MatrixForecastMultipleRegression::MatrixForecastMultipleRegression(
    std::int32_t observationNumber, std::int32_t numHistoricalValues, bool useConstTerm,
    std::int32_t numPeriodsToForecast, double ConfidenceLevel, bool trendIndependent, bool ReplaceOutliers,
    bool useExistingValues, bool removeTrailingZeros, std::int32_t laggedDependentSeries)
    : observationNumber(observationNumber),
      numHistoricalValues(numHistoricalValues),
      useConstTerm(useConstTerm),
      numPeriodsToForecast(numPeriodsToForecast),
      ConfidenceLevel(ConfidenceLevel),
      trendIndependent(trendIndependent),
      ReplaceOutliers(ReplaceOutliers),
      useExistingValues(useExistingValues),
      removeTrailingZeros(removeTrailingZeros),
      laggedDependentSeries(laggedDependentSeries),
      dependentIndex(-1),
      numSeries(0),
      numColumns(0),
      numObservations(0),
      F(0.0),
      SSE(0.0)
{
}

MatrixForecastMultipleRegression::~MatrixForecastMultipleRegression() = default;

void MatrixForecastMultipleRegression::compute(Matrix& matrix, std::int32_t flag)
{
    (void)flag;
    runGuardingMatrixAlgebra(QD_SOURCE_PATH, kMatrixAlgebraLine, [&] { run(matrix); });
}

void MatrixForecastMultipleRegression::run(Matrix& matrix)
{
    exactFit = false;
    // 1. Checks.
    const std::int32_t dep = matrix.dependentSeriesIndex(QD_DEPENDENT);
    if (dep < 0)
        qdThrow(QD_SOURCE_PATH, 376, ErrorCode::NoDependentSeries);
    dependentIndex = dep;
    std::int32_t last = observationNumber;
    std::int32_t n = numHistoricalValues;
    resolveRegressionRange(matrix.series(dep), last, n);
    const std::int32_t h = numPeriodsToForecast;
    if (h < 0)
        qdThrow(QD_SOURCE_PATH, 383, ErrorCode::IllegalForecastPeriods);
    if (!(ConfidenceLevel >= 0.0 && ConfidenceLevel < 1.0))
        qdThrow(QD_SOURCE_PATH, 386, ErrorCode::IllegalConfidenceLevel);
    const std::int32_t k = matrix.numSeries();
    if (k < 2 || (trendIndependent && k != 2))
        qdThrow(QD_SOURCE_PATH, 391, ErrorCode::NotEnoughObservationsForRegression);
    checkRegressors(matrix, dep, last, removeTrailingZeros, QD_SOURCE_PATH, 404);
    const std::int32_t p = k - 1 + (useConstTerm ? 1 : 0);
    if (n < p)
        qdThrow(QD_SOURCE_PATH, 414, ErrorCode::NotEnoughObservationsForRegression);
    numSeries = k;
    numColumns = p;
    numObservations = n;

    // 2. Design matrix and dependent vector.
    const std::int32_t start = last - n + 1;
    X = DoubleMatrix(static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(p));
    y = DoubleMatrix(static_cast<std::uint32_t>(n), 1u);
    if (useConstTerm)
        for (std::int32_t r = 0; r < n; ++r)
            X(r, 0) = 1.0;
    {
        std::int32_t column = useConstTerm ? 1 : 0;
        for (std::int32_t i = 0; i < k; ++i) {
            const Series& s = matrix.series(i);
            if (i == dep) {
                for (std::int32_t r = 0; r < n; ++r)
                    y(r, 0) = s.observation(start + r).value;
            } else {
                for (std::int32_t r = 0; r < n; ++r)
                    X(r, column) = s.observation(start + r).value;
                ++column;
            }
        }
    }

    // A value that is not a number (or infinite) leaves no least-squares fit.
    for (std::int32_t r = 0; r < n; ++r) {
        bool finite = std::isfinite(y(r, 0));
        for (std::int32_t j = 0; j < p; ++j)
            finite = finite && std::isfinite(X(r, j));
        if (!finite)
            qdThrow(QD_SOURCE_PATH, 405, ErrorCode::DividedByZero);
    }

    // 3. Normal equations; 4. coefficients, fitted values, residuals, on
    // the dependent values scaled by 2^-ey (ey 0 for values inside the band,
    // which are used as they are).
    const std::int32_t ey = dependentExponent(y.data(), n);
    DoubleMatrix yw(static_cast<std::uint32_t>(n), 1u);
    for (std::int32_t r = 0; r < n; ++r)
        yw(r, 0) = ey == 0 ? y(r, 0) : std::ldexp(y(r, 0), -ey);
    auto at = [this](std::int32_t r, std::int32_t j) { return X(r, j); };
    auto yAt = [&yw](std::int32_t r) { return yw(r, 0); };
    const ScaledColumns scaled = scaleColumns(at, n, p, useConstTerm);
    const double df = static_cast<double>(n - p);
    DoubleMatrix V;
    DoubleMatrix bw;
    double rcond = 0.0;
    bool plain = solvePlainNormalEquations(X, yw, V, bw, rcond);
    DoubleMatrix f;
    if (plain) {
        f = matrixProduct(X, bw);
        double reach = 0.0;
        double sse = 0.0;
        double sum = 0.0;
        for (std::int32_t r = 0; r < n; ++r) {
            double terms = 0.0;
            for (std::int32_t j = 0; j < p; ++j)
                terms += std::fabs(X(r, j) * bw(j, 0));
            reach = std::fmax(reach, terms);
            const double er = yw(r, 0) - f(r, 0);
            sse += er * er;
            sum += yw(r, 0);
        }
        const double level = useConstTerm ? std::fabs(sum) / n : 0.0;
        plain = plainFitIsAccurate(rcond, reach, sse, df, level);
    }
    // The solution in working form: coefficient i is 2^(ey - expo_i) bt_i
    // and its standard error 2^(ey - expo_i) sqrt(Vt_ii) s, s the residual
    // standard deviation of the scaled dependent values; the t statistic is
    // their ratio, formed before any scaling back (expo is 0 on the plain
    // path).
    const std::size_t pz = static_cast<std::size_t>(p);
    std::vector<double> bt(pz);
    std::vector<double> Vt(pz * pz);
    std::vector<int> expo(pz, 0);
    ScaledSolution scaledSolution;
    if (plain) {
        for (std::int32_t i = 0; i < p; ++i) {
            bt[i] = bw(i, 0);
            for (std::int32_t j = 0; j < p; ++j)
                Vt[static_cast<std::size_t>(j) * pz + i] = V(i, j);
        }
    } else {
        scaledSolution = solveScaled(scaled, yAt, useConstTerm);
        bt = scaledSolution.Uc;
        Vt = scaledSolution.UVU;
        expo = scaled.exponent;
        f = DoubleMatrix(static_cast<std::uint32_t>(n), 1u);
        for (std::int32_t r = 0; r < n; ++r)
            f(r, 0) = scaledFitted(scaled, scaledSolution, r);
    }
    DoubleMatrix e = yw - f;
    if (!plain)
        for (std::int32_t r = 0; r < n; ++r)
            e(r, 0) = scaledResidual(scaled, scaledSolution, r, yw(r, 0), useConstTerm);
    b = DoubleMatrix(static_cast<std::uint32_t>(p), 1u);
    for (std::int32_t i = 0; i < p; ++i) {
        b(i, 0) = std::ldexp(bt[i], ey - expo[i]);
        if (!std::isfinite(b(i, 0)))
            qdThrow(QD_SOURCE_PATH, 106, ErrorCode::DividedByZero);
    }

    // 5. Coefficient statistics (without a degree of freedom, the t
    // probabilities fail first).
    if (!(df > 0.0))
        computeTProbability(0.0, df, false);
    tValues = DoubleMatrix(static_cast<std::uint32_t>(p), 1u);
    pValues = DoubleMatrix(static_cast<std::uint32_t>(p), 1u);
    standardErrors = DoubleMatrix(static_cast<std::uint32_t>(p), 1u);
    elasticities = DoubleMatrix(static_cast<std::uint32_t>(p), 1u);
    const double ybar = meanOfValues(matrix.series(dep), last, n);
    double sse = 0.0;
    for (std::int32_t r = 0; r < n; ++r)
        sse += e(r, 0) * e(r, 0);
    SSE = std::ldexp(sse, 2 * ey);
    const double s = std::sqrt(sse / df);
    // An exact fit: residuals within the rounding of the dependent and the
    // fitted values at their own magnitudes. A coefficient counts as zero
    // when nothing varies (equal dependent values leave every regressor
    // nothing to explain), or when its largest contribution to the fit (the
    // coefficient times the largest centred magnitude of its column) is
    // within the same rounding.
    const double levelY = largestMagnitude(yw.data(), 0, n);
    // The terms each fitted value is formed from: the coefficients times
    // the centred regressors (the part of the fit that varies), whose
    // rounding the solution carries multiplied by the condition of the
    // centred, scaled columns (the square root of that of Z'Z), once for
    // each of the p columns whose sums form a coefficient.
    // Without the constant the centred columns' solution is refined to the
    // residuals' own rounding: its coefficients then carry only the
    // rounding of their representation, half a unit in the last place of
    // each term (below).
    const double columnCondition = p / std::sqrt(scaled.reciprocalCondition);
    std::vector<double> terms(static_cast<std::size_t>(n), 0.0);
    for (std::int32_t j = useConstTerm ? 1 : 0; j < p && (useConstTerm || plain); ++j) {
        const std::int32_t ej = scaled.exponent[j];
        const double coefficient = columnCondition * std::fabs(std::ldexp(bt[j], ej - expo[j]));
        for (std::int32_t r = 0; r < n; ++r)
            terms[static_cast<std::size_t>(r)] +=
                coefficient * std::ldexp(std::fabs(X(r, j) - scaled.mean[j]), -ej);
    }
    // Dependent values formed as a sum of such terms round at the magnitude
    // of each term b_j x_j, however much of it the sum cancels (calendar
    // years times a rate, less a constant): half a unit in the last place
    // of each.
    for (std::int32_t j = useConstTerm ? 1 : 0; j < p; ++j) {
        const double coefficient = std::ldexp(bt[j], -expo[j]);
        for (std::int32_t r = 0; r < n; ++r)
            terms[static_cast<std::size_t>(r)] += 0.5 * std::fabs(coefficient * X(r, j));
    }
    // The plain normal equations perturb each fitted value by about
    // eps / rcond times the sum of its terms' magnitudes (no more than a
    // small part of s when they are used, but all of an exact fit's error).
    if (plain)
        for (std::int32_t r = 0; r < n; ++r) {
            double reach = 0.0;
            for (std::int32_t j = 0; j < p; ++j)
                reach += std::fabs(X(r, j) * bt[j]);
            terms[static_cast<std::size_t>(r)] += reach / rcond;
        }
    const double allowance = roundingAllowance(yw.data(), f.data(), n, 0.0, terms.data());
    const bool yConstant = rangeIsConstant(yw.data(), n);
    // Equal dependent values are fitted exactly by their mean, whatever
    // rounding forming it left.
    exactFit = (yConstant && useConstTerm) || residualsAreWithinRounding(e.data(), n, allowance);
    // The intercept is formed as the mean less the coefficients times their
    // columns' means: it carries their rounding (at the columns' condition)
    // besides that of the fitted values.
    double interceptRounding = 0.0;
    if (useConstTerm) {
        for (std::int32_t j = 1; j < p; ++j)
            interceptRounding += std::fabs(std::ldexp(bt[j], -expo[j]) * scaled.mean[j]);
        interceptRounding *= std::numeric_limits<double>::epsilon() * columnCondition;
    }
    for (std::int32_t j = 0; j < p; ++j) {
        double reach = 0.0;
        for (std::int32_t r = 0; r < n; ++r)
            reach = std::fmax(reach, std::fabs(X(r, j) - scaled.mean[j]));
        const std::int32_t ej = scaled.exponent[j];
        const double contribution =
            std::fabs(std::ldexp(bt[j], ej - expo[j])) * std::ldexp(reach, -ej);
        const double v = Vt[static_cast<std::size_t>(j) * pz + j];
        // Zero within the rounding of its estimate: no larger than what
        // residuals of the exact fit's rounding can move it (the coefficient
        // is a row of (X'X)^-1 X' applied to them, of norm sqrt(V_jj), and
        // the residuals' norm is sqrt(n) times their root mean square).
        const bool zeroCoefficient =
            residualsAreWithinRounding(&contribution, 1,
                                       useConstTerm && j == 0 ? allowance + interceptRounding : allowance) ||
            residualsAreWithinRounding(&bt[j], 1, std::sqrt(n * v) * allowance);
        // A design that leaves no variance for a coefficient is singular at
        // working precision, whatever its condition estimate said.
        if (!(v > 0.0) || !std::isfinite(v))
            qdThrow(QD_SOURCE_PATH, 106, ErrorCode::DeterminantZero);
        const double root = std::sqrt(v) * s;
        const double se = std::ldexp(root, ey - expo[j]);
        if (!std::isfinite(se) || (!exactFit && !(root > 0.0)))
            qdThrow(QD_SOURCE_PATH, 106, ErrorCode::DividedByZero);
        // Equal dependent values about their mean: every regressor's
        // coefficient is zero, whatever rounding the fit left. Without the
        // constant term the regressors must explain the level itself.
        const bool nothingToExplain = yConstant && useConstTerm && j != 0;
        const double t = nothingToExplain ? 0.0 : tStatistic(bt[j], root, exactFit, zeroCoefficient);
        standardErrors(j, 0) = se;
        tValues(j, 0) = t;
        pValues(j, 0) = 1.0 - computeTProbability(std::fabs(t), df, false);
    }
    {
        // The mean of the dependent values, zero when it is within rounding
        // of their level.
        const double ybarW = ey == 0 ? ybar : std::ldexp(ybar, -ey);
        const bool zeroMean = isRoundingAtLevel(ybarW, levelY);
        std::int32_t row = 0;
        if (useConstTerm)
            elasticities(row++, 0) = 0.0;
        for (std::int32_t i = 0; i < k; ++i) {
            if (i == dep)
                continue;
            if (zeroMean)
                elasticities(row, 0) = 1.0 / kEps;
            else
                elasticities(row, 0) =
                    bt[row] * std::ldexp(meanOfValues(matrix.series(i), last, n), -expo[row]) / ybarW;
            ++row;
        }
    }

    // 6. F statistic over the total sum of squares: about the mean with
    // the constant term, about zero without it (of the scaled dependent
    // values, as the residuals).
    F = 0.0;
    if (k > 1 && n > k) {
        double SST = 0.0;
        if (useConstTerm) {
            if (ey == 0) {
                SST = sumSquaredDeviation(matrix.series(dep), last, n);
            } else {
                const ScaledDeviations deviations(matrix.series(dep).values(0), start, n);
                SST = std::ldexp(deviations.powerSum(2), 2 * (deviations.exponent - ey));
            }
        } else {
            for (std::int32_t r = 0; r < n; ++r)
                SST += yw(r, 0) * yw(r, 0);
        }
        const double MSR = (SST - sse) / (k - 1);
        const double MSE = sse / df;
        // Nothing to explain (equal dependent values about their mean, or
        // all zero without the constant) gives 0, whatever rounding the fit
        // left; an exact fit of anything else 1 / eps.
        const bool nothingVaries = useConstTerm ? yConstant : largestMagnitude(yw.data(), 0, n) == 0.0;
        if (nothingVaries) {
            F = 0.0;
        } else if (exactFit) {
            F = 1.0 / kEps;
        } else {
            F = MSR / MSE;
        }
    }

    // 7. Future design matrix.
    DoubleMatrix Xf;
    if (h > 0) {
        Xf = DoubleMatrix(static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(h));
        if (useConstTerm)
            for (std::int32_t j = 0; j < h; ++j)
                Xf(0, j) = 1.0;
        std::int32_t row = useConstTerm ? 1 : 0;
        for (std::int32_t i = 0; i < k; ++i) {
            if (i == dep)
                continue;
            Series& xs = matrix.series(i);
            if (trendIndependent) {
                const double lastValue = xs.observation(last).value;
                for (std::int32_t j = 0; j < h; ++j)
                    Xf(row, j) = lastValue + j + 1;
            } else {
                const std::int64_t missing = static_cast<std::int64_t>(last) + h + 1 - xs.numObservations();
                if (!(useExistingValues && missing <= 0) && xs.numObservations() > 0)
                    forecastIndependentSeries(xs, start, missing > 0 ? static_cast<std::int32_t>(missing) : 0,
                                              ReplaceOutliers);
                for (std::int32_t j = 0; j < h; ++j) {
                    Observation& o = xs.observation(last + j + 1);
                    Xf(row, j) = o.value;
                    o.storedResults.store(QD_FORECAST, o.value);
                }
                xs.valueCache.setForecastsDirty(true);
            }
            ++row;
        }
    }

    // 8. Interval factor (also without forecast periods, so that every
    // confidence level is checked the same way).
    const double factor = computeTValue(ConfidenceLevel, df, false) * s;

    // 9. Row of the lagged dependent series in the future design.
    std::int32_t lagRow = -1;
    if (laggedDependentSeries > dep)
        lagRow = laggedDependentSeries - 1 + (useConstTerm ? 1 : 0);

    // 10. Forecasts and half-widths, all computed before any is stored: a
    // value beyond a double (data near the largest doubles) fails the fit
    // with 3004 and leaves the series as they were.
    {
        Series& ys = matrix.series(dep);
        const std::int32_t oldCount = ys.numObservations();
        // The lag of the first forecast period is the last known value of
        // the dependent series; each later period's is the forecast before
        // it. The lag series keeps the value used as its forecast.
        std::vector<double> forecasts(static_cast<std::size_t>(h));
        std::vector<double> halfWidths(static_cast<std::size_t>(h));
        std::vector<double> lags(static_cast<std::size_t>(h));
        double previous = ys.observation(last).value;
        for (std::int32_t j = 0; j < h; ++j) {
            if (lagRow >= 0)
                Xf(lagRow, j) = previous;
            lags[j] = previous;
            double yhat = 0.0;
            double q = 0.0;
            if (plain) {
                for (std::int32_t r = 0; r < p; ++r)
                    yhat += Xf(r, j) * bw(r, 0);
                for (std::int32_t r = 0; r < p; ++r) {
                    double vx = 0.0;
                    for (std::int32_t c = 0; c < p; ++c)
                        vx += V(r, c) * Xf(c, j);
                    q += Xf(r, j) * vx;
                }
            } else {
                yhat = scaledPrediction(scaled, scaledSolution, [&](std::int32_t r) { return Xf(r, j); }, &q);
            }
            forecasts[j] = std::ldexp(yhat, ey);
            halfWidths[j] = std::ldexp(std::sqrt(1.0 + q) * factor, ey);
            if (!std::isfinite(forecasts[j]) || !std::isfinite(halfWidths[j]))
                qdThrow(QD_SOURCE_PATH, 106, ErrorCode::DividedByZero);
            previous = forecasts[j];
        }
        std::vector<double> fitted(static_cast<std::size_t>(n));
        for (std::int32_t r = 0; r < n; ++r) {
            fitted[r] = std::ldexp(f(r, 0), ey);
            if (!std::isfinite(fitted[r]))
                qdThrow(QD_SOURCE_PATH, 106, ErrorCode::DividedByZero);
        }
        // The terms each fitted value was formed from, for the statistics
        // that later compare the series with them (made before anything is
        // stored, so that running out of memory changes nothing).
        auto rounding = std::make_shared<FittedRounding>();
        rounding->first = start;
        rounding->fitted = fitted;
        rounding->terms.resize(static_cast<std::size_t>(n));
        for (std::int32_t r = 0; r < n; ++r)
            rounding->terms[static_cast<std::size_t>(r)] = std::ldexp(terms[static_cast<std::size_t>(r)], ey);
        for (std::int32_t j = 0; j < h; ++j) {
            if (lagRow >= 0) {
                Observation& lagged = matrix.series(laggedDependentSeries).observation(last + j + 1);
                lagged.storedResults.store(QD_FORECAST, lags[j]);
            }
            storeRegressionValue(ys, last + j + 1, oldCount, QD_MULTIPLE_REGRESSION, forecasts[j]);
            ys.observation(last + j + 1).storedResults.store(QD_CONFIDENCE_INTERVAL, halfWidths[j]);
        }

        // 11. Fitted values.
        const std::int32_t count = ys.numObservations();
        for (std::int32_t r = 0; r < n; ++r)
            storeRegressionValue(ys, start + r, count, QD_MULTIPLE_REGRESSION, fitted[r]);
        ys.fittedRounding = std::move(rounding);
    }

    // 12. Roles and statistics.
    for (std::int32_t i = 0; i < k; ++i) {
        Series& s2 = matrix.series(i);
        if (s2.dependenceType != QD_DEPENDENT)
            s2.dependenceType = QD_REGRESSION_SELECTED;
    }
    {
        std::int32_t row = useConstTerm ? 1 : 0;
        for (std::int32_t i = 0; i < k; ++i) {
            SeriesQC& results = matrix.series(i).storedResults;
            if (i == dep) {
                results.store(QD_REGRESSION_ELASTICITY, 0.0);
                const bool c = useConstTerm;
                results.store(QD_BETA, c ? b(0, 0) : 0.0);
                results.store(QD_REGRESSION_STANDARD_ERROR, c ? standardErrors(0, 0) : 0.0);
                results.createMultiple(QD_T_TEST, 1);
                results.storeMultiple(QD_T_TEST, 0, c ? tValues(0, 0) : 0.0);
                results.createMultiple(QD_P_VALUE, 1);
                results.storeMultiple(QD_P_VALUE, 0, c ? pValues(0, 0) : 0.0);
                results.store(QD_F_TEST, F);
            } else {
                results.store(QD_BETA, b(row, 0));
                results.store(QD_REGRESSION_ELASTICITY, elasticities(row, 0));
                results.store(QD_REGRESSION_STANDARD_ERROR, standardErrors(row, 0));
                results.createMultiple(QD_T_TEST, 1);
                results.storeMultiple(QD_T_TEST, 0, tValues(row, 0));
                results.createMultiple(QD_P_VALUE, 1);
                results.storeMultiple(QD_P_VALUE, 0, pValues(row, 0));
                ++row;
            }
        }
    }

    // 13. Method record.
    matrix.recordForecastMethod(QD_MULTIPLE_REGRESSION);
    Series& ys = matrix.series(dep);
    ys.recordForecastMethod(QD_MULTIPLE_REGRESSION);
}

}  // namespace qd
