#include "SeriesCompute/SeriesComputeTtest.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "Foundation/DoubleMatrix.h"
#include "Foundation/FdExceptions.h"
#include "Foundation/LUFactorization.h"
#include "Matrix/MVRBaseException.h"
#include "Matrix/Observation.h"
#include "SeriesCompute/BJ_identify_dDClass.h"
#include "SeriesCompute/BoxJenkinsModel.h"
#include "SeriesCompute/FitCriteria.h"
#include "SeriesCompute/PrecisionRules.h"
#include "SeriesCompute/SharedRoutines.h"

namespace qd {

namespace {

const char* const QD_SOURCE_PATH = "Libraries\\SeriesCompute\\SeriesComputeTtest";

const std::int32_t kMinimumValues = 8;

// The t value of a coefficient that takes part in an exact fit: its
// standard error is rounding, so that its ratio to it means nothing; the
// regression gives the same figure.
const double kExactFitT = 1e12;

// Element i of a stored coefficient vector; a missing one cannot rebuild
// the model ("T-test not supported for this method or statistic.").
double storedCoefficient(const Series& series, std::int32_t type, std::int32_t i)
{
    double value = 0.0;
    if (series.storedResults.lookupMultiple(type, i, value) != QD_QUANTITY_FOUND)
        qdThrow(QD_SOURCE_PATH, 96, ErrorCode::TtestNotSupported);
    return value;
}

// The derivatives of the one-step predictions of a model with respect to
// each of its coefficients, carried through the recursion itself (forward
// differentiation): a prediction depends on a coefficient directly, through
// the earlier residuals it feeds back and through the backcast values it
// starts from, which come from the same recursion run backwards. Columns:
// the process mean (when the model has a constant), phi(1..p),
// theta(1..q), Phi(1..P), Theta(1..Q).
class PredictionDerivatives {
public:
    PredictionDerivatives(const BoxJenkinsModel& model, const std::vector<double>& y,
                          const std::vector<double>& yhat, const std::vector<double>& initial, std::int32_t columns)
        : K_(static_cast<std::size_t>(columns)), hasConstant_(model.hasConstant), mu_(model.processMean)
    {
        collectTerms(model);
        const std::int64_t n = static_cast<std::int64_t>(y.size());
        const std::int64_t back = static_cast<std::int64_t>(initial.size()) - 1;

        // The backcasts: the recursion over the reversed values, without
        // initial values, its predictions standing in for the values past
        // the data's start.
        const std::size_t total = static_cast<std::size_t>(n + back);
        std::vector<double> r(total, 0.0);
        std::vector<double> rhat(total, 0.0);
        std::vector<double> dr(total * K_, 0.0);
        std::vector<double> drhat(total * K_, 0.0);
        for (std::int64_t k = 0; k < n; ++k)
            r[static_cast<std::size_t>(k)] = y[static_cast<std::size_t>(n - 1 - k)];
        for (std::size_t k = 0; k < total; ++k) {
            rhat[k] = model.predict(r.data(), rhat.data(), static_cast<std::int32_t>(k), nullptr);
            step(r.data(), dr.data(), rhat.data(), drhat.data(), static_cast<std::int64_t>(k), nullptr, nullptr);
            if (k >= static_cast<std::size_t>(n)) {
                r[k] = rhat[k];
                std::copy(drhat.begin() + static_cast<std::ptrdiff_t>(k * K_),
                          drhat.begin() + static_cast<std::ptrdiff_t>((k + 1) * K_),
                          dr.begin() + static_cast<std::ptrdiff_t>(k * K_));
            }
        }
        // Row L of the initial values' derivatives belongs to y(-L).
        std::vector<double> dinitial(static_cast<std::size_t>(back + 1) * K_, 0.0);
        for (std::int64_t L = 1; L <= back; ++L)
            std::copy(drhat.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(n - 1 + L) * K_),
                      drhat.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(n + L) * K_),
                      dinitial.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(L) * K_));

        // The predictions of the data, from the backcasts; the data
        // themselves do not depend on the coefficients.
        forward_.assign(static_cast<std::size_t>(n) * K_, 0.0);
        for (std::int64_t t = 0; t < n; ++t)
            step(y.data(), nullptr, yhat.data(), forward_.data(), t, initial.data(), dinitial.data());
    }

    const double* ofPrediction(std::int32_t t) const { return forward_.data() + static_cast<std::size_t>(t) * K_; }

private:
    // One lag of the expanded operator: a weight that is a coefficient or
    // (less) the product of two, and the weight's derivatives.
    struct Term {
        std::int64_t lag;
        double weight;
        std::int32_t column[2];
        double derivative[2];
    };

    void collectTerms(const BoxJenkinsModel& model)
    {
        const std::int32_t c = hasConstant_ ? 1 : 0;
        const std::int64_t S = model.seasonalLength;
        std::vector<double> phi, theta, Phi, Theta;
        for (std::int32_t i = 0; i < model.p; ++i)
            phi.push_back(model.arCoefficient(i));
        for (std::int32_t i = 0; i < model.q; ++i)
            theta.push_back(model.maCoefficient(i));
        for (std::int32_t i = 0; i < model.P; ++i)
            Phi.push_back(model.seasonalArCoefficient(i));
        for (std::int32_t i = 0; i < model.Q; ++i)
            Theta.push_back(model.seasonalMaCoefficient(i));
        const std::int32_t theta0 = c + model.p;
        const std::int32_t Phi0 = theta0 + model.q;
        const std::int32_t Theta0 = Phi0 + model.P;
        expandOperator(phi, c, Phi, Phi0, S, ar_);
        expandOperator(theta, theta0, Theta, Theta0, S, ma_);
    }

    // The lags of (1 - sum of w(i) B^i)(1 - sum of W(J) B^(S J)) as terms:
    // w(i) at lag i, W(J) at S J and -w(i) W(J) at S J + i, the regular
    // coefficients from column first, the seasonal ones from seasonalFirst.
    static void expandOperator(const std::vector<double>& w, std::int32_t first, const std::vector<double>& W,
                               std::int32_t seasonalFirst, std::int64_t S, std::vector<Term>& out)
    {
        const std::int32_t n = static_cast<std::int32_t>(w.size());
        const std::int32_t N = static_cast<std::int32_t>(W.size());
        for (std::int32_t i = 1; i <= n; ++i)
            out.push_back(Term{i, w[i - 1], {first + i - 1, -1}, {1.0, 0.0}});
        for (std::int32_t J = 1; J <= N; ++J)
            out.push_back(Term{S * J, W[J - 1], {seasonalFirst + J - 1, -1}, {1.0, 0.0}});
        for (std::int32_t i = 1; i <= n; ++i)
            for (std::int32_t J = 1; J <= N; ++J)
                out.push_back(Term{S * J + i, -w[i - 1] * W[J - 1], {first + i - 1, seasonalFirst + J - 1},
                                   {-W[J - 1], -w[i - 1]}});
    }

    // The derivatives of the prediction of time t into row t of dvhat:
    // yhat(t) = mu (1 - sum of the AR weights) + sum of w(L) v(t - L)
    //           - sum of b(L) (v(t - L) - vhat(t - L)),
    // v(k) for k < 0 from the initial values when there are any (dv null:
    // the values do not depend on the coefficients).
    void step(const double* v, const double* dv, const double* vhat, double* dvhat, std::int64_t t,
              const double* initial, const double* dinitial) const
    {
        std::vector<double>& out = scratch_;
        out.assign(K_, 0.0);
        auto addWeightDerivative = [&](const Term& term, double factor) {
            for (int e = 0; e < 2; ++e)
                if (term.column[e] >= 0)
                    out[static_cast<std::size_t>(term.column[e])] += term.derivative[e] * factor;
        };
        auto addRow = [&](const double* rows, std::int64_t k, double factor) {
            if (rows == nullptr)
                return;
            const double* row = rows + static_cast<std::size_t>(k) * K_;
            for (std::size_t col = 0; col < K_; ++col)
                out[col] += factor * row[col];
        };
        if (hasConstant_) {
            double c = 1.0;
            for (const Term& term : ar_)
                if (initial != nullptr || t - term.lag >= 0) {
                    c -= term.weight;
                    addWeightDerivative(term, -mu_);
                }
            out[0] += c;
        }
        for (const Term& term : ar_) {
            const std::int64_t k = t - term.lag;
            if (k >= 0) {
                addWeightDerivative(term, v[k]);
                addRow(dv, k, term.weight);
            } else if (initial != nullptr) {
                addWeightDerivative(term, initial[-k]);
                addRow(dinitial, -k, term.weight);
            }
        }
        for (const Term& term : ma_) {
            const std::int64_t k = t - term.lag;
            if (k < 0)
                continue;
            addWeightDerivative(term, -(v[k] - vhat[k]));
            addRow(dv, k, -term.weight);
            addRow(dvhat, k, term.weight);
        }
        std::copy(out.begin(), out.end(), dvhat + static_cast<std::size_t>(t) * K_);
    }

    std::size_t K_;
    bool hasConstant_;
    double mu_;
    std::vector<Term> ar_;
    std::vector<Term> ma_;
    std::vector<double> forward_;
    mutable std::vector<double> scratch_;
};

// The eigenvalues and eigenvectors of the symmetric n x n matrix a (row
// major) by cyclic Jacobi rotations: values[j] and column j of vectors
// (row major) belong together.
void symmetricEigen(std::vector<double> a, std::int32_t n, std::vector<double>& values, std::vector<double>& vectors)
{
    const std::size_t N = static_cast<std::size_t>(n);
    auto at = [N](std::vector<double>& m, std::int32_t i, std::int32_t j) -> double& {
        return m[static_cast<std::size_t>(i) * N + static_cast<std::size_t>(j)];
    };
    vectors.assign(N * N, 0.0);
    for (std::int32_t i = 0; i < n; ++i)
        at(vectors, i, i) = 1.0;
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        double whole = 0.0;
        for (std::int32_t i = 0; i < n; ++i)
            for (std::int32_t j = 0; j < n; ++j) {
                const double v = at(a, i, j) * at(a, i, j);
                whole += v;
                if (i != j)
                    off += v;
            }
        if (!(off > 1e-36 * whole))
            break;
        for (std::int32_t p = 0; p < n; ++p)
            for (std::int32_t q = p + 1; q < n; ++q) {
                const double apq = at(a, p, q);
                if (apq == 0.0)
                    continue;
                const double theta = (at(a, q, q) - at(a, p, p)) / (2.0 * apq);
                const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double sn = t * c;
                for (std::int32_t k = 0; k < n; ++k) {
                    const double kp = at(a, k, p);
                    const double kq = at(a, k, q);
                    at(a, k, p) = c * kp - sn * kq;
                    at(a, k, q) = sn * kp + c * kq;
                }
                for (std::int32_t k = 0; k < n; ++k) {
                    const double pk = at(a, p, k);
                    const double qk = at(a, q, k);
                    at(a, p, k) = c * pk - sn * qk;
                    at(a, q, k) = sn * pk + c * qk;
                }
                for (std::int32_t k = 0; k < n; ++k) {
                    const double vp = at(vectors, k, p);
                    const double vq = at(vectors, k, q);
                    at(vectors, k, p) = c * vp - sn * vq;
                    at(vectors, k, q) = sn * vp + c * vq;
                }
            }
    }
    values.resize(N);
    for (std::int32_t i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = at(a, i, i);
}

// Whether the cosine matrix of the columns listed is singular at working
// precision.
bool subsetIsSingular(const DoubleMatrix& cosines, const std::vector<std::int32_t>& columns)
{
    const std::int32_t k = static_cast<std::int32_t>(columns.size());
    std::vector<double> columnMajor(static_cast<std::size_t>(k) * static_cast<std::size_t>(k));
    for (std::int32_t i = 0; i < k; ++i)
        for (std::int32_t j = 0; j < k; ++j)
            columnMajor[static_cast<std::size_t>(j) * static_cast<std::size_t>(k) + static_cast<std::size_t>(i)] =
                cosines(static_cast<std::uint32_t>(columns[static_cast<std::size_t>(i)]),
                        static_cast<std::uint32_t>(columns[static_cast<std::size_t>(j)]));
    return crossProductIsSingular(reciprocalCondition(columnMajor.data(), k));
}

// A singular design still determines the coefficients whose columns take no
// part in its dependences: those with no weight in the directions that the
// cosine matrix cannot resolve (its eigenvectors of eigenvalues within the
// singularity limit of the largest). undetermined receives the others;
// kept the determined columns and, of the undetermined ones, as many as
// stay independent (in order), the columns whose inverse gives the
// determined coefficients' variances. False when the dependences cannot be
// told apart (no such direction, or the determined columns alone singular).
bool determinedColumns(const DoubleMatrix& cosines, std::int32_t n, std::vector<bool>& undetermined,
                       std::vector<std::int32_t>& kept)
{
    // A column's share of the unresolved directions above this is taken
    // part in them; rounding leaves the others' shares near 1e-30.
    const double kShare = 1e-8;
    std::vector<double> a(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            a[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)] =
                cosines(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
    std::vector<double> values;
    std::vector<double> vectors;
    symmetricEigen(a, n, values, vectors);
    double largest = 0.0;
    for (double v : values)
        largest = std::fmax(largest, v);
    if (!(largest > 0.0) || !std::isfinite(largest))
        return false;
    std::vector<double> share(static_cast<std::size_t>(n), 0.0);
    bool anyUnresolved = false;
    for (std::int32_t j = 0; j < n; ++j) {
        if (!(values[static_cast<std::size_t>(j)] <= n * kCrossProductReciprocalConditionLimit * largest))
            continue;
        anyUnresolved = true;
        for (std::int32_t i = 0; i < n; ++i) {
            const double v = vectors[static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j)];
            share[static_cast<std::size_t>(i)] += v * v;
        }
    }
    if (!anyUnresolved)
        return false;
    undetermined.assign(static_cast<std::size_t>(n), false);
    kept.clear();
    for (std::int32_t i = 0; i < n; ++i) {
        if (share[static_cast<std::size_t>(i)] > kShare)
            undetermined[static_cast<std::size_t>(i)] = true;
        else
            kept.push_back(i);
    }
    if (kept.empty() ? false : subsetIsSingular(cosines, kept))
        return false;
    for (std::int32_t i = 0; i < n; ++i) {
        if (!undetermined[static_cast<std::size_t>(i)])
            continue;
        std::vector<std::int32_t> trial(kept);
        trial.push_back(i);
        std::sort(trial.begin(), trial.end());
        if (!subsetIsSingular(cosines, trial))
            kept.swap(trial);
    }
    return true;
}

}  // namespace

double SeriesComputeTtest::compute(Series& series)
{
    // 1. Checks.
    if (series.numObservations() < kMinimumValues)
        qdThrow(QD_SOURCE_PATH, 60, ErrorCode::InsufficientDataForTtest);
    if (method != QD_BOX_JENKINS || series.forecastMethodNumber != QD_BOX_JENKINS)
        qdThrow(QD_SOURCE_PATH, 64, ErrorCode::TtestNotSupported);
    std::int32_t groupOrderType = 0;
    switch (parameter) {
    case QD_BOX_JENKINS_AR_PARAM: groupOrderType = QD_BOX_JENKINS_NONSEASONAL_P; break;
    case QD_BOX_JENKINS_MA_PARAM: groupOrderType = QD_BOX_JENKINS_NONSEASONAL_Q; break;
    case QD_BOX_JENKINS_AR_SEASONAL_PARAM: groupOrderType = QD_BOX_JENKINS_SEASONAL_P; break;
    case QD_BOX_JENKINS_MA_SEASONAL_PARAM: groupOrderType = QD_BOX_JENKINS_SEASONAL_Q; break;
    case QD_BOX_JENKINS_CONSTANT_PARAM: break;
    default:
        qdThrow(QD_SOURCE_PATH, 75, ErrorCode::TtestNotSupported);
    }
    double constant = 0.0;
    const bool hasConstant =
        series.storedResults.lookup(QD_BOX_JENKINS_CONSTANT_PARAM, constant) == QD_QUANTITY_FOUND;
    if (parameter == QD_BOX_JENKINS_CONSTANT_PARAM) {
        if (!hasConstant)
            qdThrow(QD_SOURCE_PATH, 82, ErrorCode::TtestNotSupported);
    } else if (series.storedOrder(groupOrderType) > 0 && series.storedResults.multiple(parameter) == nullptr) {
        // Only a group that has coefficients must have stored them.
        qdThrow(QD_SOURCE_PATH, 86, ErrorCode::TtestNotSupported);
    }

    // 2. The working history: the supplied observations up to the first
    // other one that hold a Box-Jenkins value, on the scale of the model.
    const std::int32_t S = series.storedOrder(QD_BOX_JENKINS_SEASONAL_LENGTH);
    const std::int32_t d = series.storedOrder(QD_BOX_JENKINS_NONSEASONAL_D);
    const std::int32_t D = series.storedOrder(QD_BOX_JENKINS_SEASONAL_D);
    double lamda = 1.0;
    const bool logScale = series.storedResults.lookup(QD_LAMDA, lamda) == QD_QUANTITY_FOUND && lamda == 0.0;
    Series working(series.numObservations());
    for (std::int32_t i = 0; i < series.numObservations(); ++i) {
        const Observation& o = series.observation(i);
        if (o.originType != QD_SUPPLIED)
            break;
        double fitted = 0.0;
        if (o.storedResults.lookup(QD_BOX_JENKINS, fitted) != QD_QUANTITY_FOUND)
            continue;
        double value = o.value;
        if (logScale) {
            // The model was fitted to the logarithms of the values.
            if (!(value > 0.0))
                qdThrow(QD_SOURCE_PATH, 118, ErrorCode::IllegalBoxCoxValue);
            value = std::log(value);
        }
        working.addObservation(value, QD_SUPPLIED, FdCString());
    }
    // The largest magnitude of the data the differences are taken of: each
    // difference carries their rounding.
    const double dataLevel = largestMagnitude(working, working.numObservations() - 1, working.numObservations());
    for (std::int32_t i = 0; i < d; ++i)
        BJ_identify_dDClass::difference(working, 1, 1);
    for (std::int32_t i = 0; i < D; ++i)
        BJ_identify_dDClass::difference(working, S, 1);
    const std::int32_t m = working.numObservations();
    if (m < kMinimumValues)
        qdThrow(QD_SOURCE_PATH, 131, ErrorCode::InsufficientDataForTtest);

    // 3. The model's orders and the shape of the regression, in 64 bits so
    // that no stored order can overflow them.
    const std::int32_t p = series.storedOrder(QD_BOX_JENKINS_NONSEASONAL_P);
    const std::int32_t q = series.storedOrder(QD_BOX_JENKINS_NONSEASONAL_Q);
    const std::int32_t P = series.storedOrder(QD_BOX_JENKINS_SEASONAL_P);
    const std::int32_t Q = series.storedOrder(QD_BOX_JENKINS_SEASONAL_Q);
    if (p < 0 || q < 0 || P < 0 || Q < 0 || S < 0)
        qdThrow(QD_SOURCE_PATH, 140, ErrorCode::InsufficientDataForTtest);
    const std::int64_t c = hasConstant ? 1 : 0;
    const std::int64_t arSpan = p + static_cast<std::int64_t>(S) * P;
    const std::int64_t maSpan = q + static_cast<std::int64_t>(S) * Q;
    const std::int64_t t0 = arSpan > maSpan ? arSpan : maSpan;
    const std::int64_t rows = m - t0;
    // One column per coefficient: the products phi(i) x Phi(J) and
    // theta(j) x Theta(J) are not coefficients of their own.
    const std::int64_t K = static_cast<std::int64_t>(p) + q + P + Q + c;
    if (K <= 0 || rows <= 0 || rows < K)
        qdThrow(QD_SOURCE_PATH, 150, ErrorCode::InsufficientDataForTtest);

    BoxJenkinsModel model(0, m, 0, 0, hasConstant, S, p, q, P, Q);
    model.processMean = constant;
    for (std::int32_t i = 0; i < p; ++i)
        model.setArCoefficient(i, storedCoefficient(series, QD_BOX_JENKINS_AR_PARAM, i));
    for (std::int32_t i = 0; i < q; ++i)
        model.setMaCoefficient(i, storedCoefficient(series, QD_BOX_JENKINS_MA_PARAM, i));
    for (std::int32_t i = 0; i < P; ++i)
        model.setSeasonalArCoefficient(i, storedCoefficient(series, QD_BOX_JENKINS_AR_SEASONAL_PARAM, i));
    for (std::int32_t i = 0; i < Q; ++i)
        model.setSeasonalMaCoefficient(i, storedCoefficient(series, QD_BOX_JENKINS_MA_SEASONAL_PARAM, i));

    // 4. One-step residuals with backcasts, and with each prediction its
    // derivatives with respect to every coefficient (step 5).
    std::vector<double> y(static_cast<std::size_t>(m));
    for (std::int32_t t = 0; t < m; ++t)
        y[static_cast<std::size_t>(t)] = working.observation(t).value;
    // Values beyond 2^400 (below 2^-400) would overflow (underflow) the sums
    // of squares and X'X: the test then runs on the values and the constant
    // times 2^-scale, the power of two that brings the largest value below
    // 1. Every t value is a ratio that this leaves as it is.
    const std::int32_t scale = outOfBandExponent(largestMagnitude(y.data(), 0, m), 400);
    if (scale != 0) {
        for (double& v : y)
            v = std::ldexp(v, -scale);
        model.processMean = std::ldexp(constant, -scale);
    }
    const std::int32_t mBack = static_cast<std::int32_t>(arSpan);
    std::vector<double> initial(static_cast<std::size_t>(mBack) + 1, 0.0);
    model.backcast(m, mBack, y.data(), initial.data());
    std::vector<double> yhat(static_cast<std::size_t>(m), 0.0);
    std::vector<double> a(static_cast<std::size_t>(m), 0.0);
    double sse = 0.0;
    for (std::int32_t t = 0; t < m; ++t) {
        const std::size_t k = static_cast<std::size_t>(t);
        yhat[k] = model.predict(y.data(), yhat.data(), t, initial.data());
        a[k] = y[k] - yhat[k];
        sse += a[k] * a[k];
    }
    const PredictionDerivatives derivatives(model, y, yhat, initial, static_cast<std::int32_t>(K));

    // An exact fit: residuals within the rounding of the values and their
    // predictions at their own magnitudes, and of the data the differences
    // were taken of (half a unit in the last place of their level for each
    // unit of weight of the difference operator, 2^(d + D)).
    const std::int32_t differences = d + D;
    const double carried = differences > 0 ? std::ldexp(halfUnitInLastPlace(std::ldexp(dataLevel, -scale)),
                                                        differences > 60 ? 60 : differences)
                                           : 0.0;
    const double allowance = roundingAllowance(y.data(), yhat.data(), m, carried);
    const bool exactFit = residualsAreWithinRounding(a.data(), m, allowance);

    // 5. The design matrix, one row per t = t0 .. m - 1: column j holds the
    // derivative of the one-step prediction yhat(t) with respect to
    // coefficient j, the linearisation of the fitted recursion.
    const std::int32_t nRows = static_cast<std::int32_t>(rows);
    // With a unit root (phi or Phi at 1) the mean drops out of the
    // predictions: its column is zero, or only the rounding of 1 less the
    // AR weights carried through the recursion. The mean is then not
    // estimable and the other coefficients are tested as in the model
    // without it; its own t is 0 (no evidence that it differs from 0).
    bool meanDropped = false;
    if (hasConstant) {
        double weights = 1.0;
        for (std::int32_t i = 0; i < p; ++i)
            weights += std::fabs(model.arCoefficient(i));
        for (std::int32_t J = 0; J < P; ++J) {
            const double Phi = std::fabs(model.seasonalArCoefficient(J));
            weights += Phi;
            for (std::int32_t i = 0; i < p; ++i)
                weights += Phi * std::fabs(model.arCoefficient(i));
        }
        double meanColumn = 0.0;
        for (std::int32_t row = 0; row < nRows; ++row)
            meanColumn = std::fmax(meanColumn, std::fabs(derivatives.ofPrediction(static_cast<std::int32_t>(t0) + row)[0]));
        meanDropped = sumIsRounding(meanColumn, weights, m + mBack);
    }
    const std::int32_t first = meanDropped ? 1 : 0;
    const std::int32_t nCols = static_cast<std::int32_t>(K) - first;
    DoubleMatrix X(static_cast<std::uint32_t>(nRows), static_cast<std::uint32_t>(nCols));
    for (std::int32_t row = 0; row < nRows; ++row) {
        const double* g = derivatives.ofPrediction(static_cast<std::int32_t>(t0) + row) + first;
        for (std::int32_t col = 0; col < nCols; ++col)
            X(row, col) = g[col];
    }

    // 6. t values from sigma^2 (X'X)^-1. The degrees of freedom count the
    // ARMA orders only, not the constant: deliberate.
    const std::int32_t k = p + q + P + Q;
    if (m <= k)
        qdThrow(QD_SOURCE_PATH, 205, ErrorCode::InsufficientDataForTtest);
    const double sigma = std::sqrt(sse / (m - k));
    DoubleMatrix A(static_cast<std::uint32_t>(nCols), static_cast<std::uint32_t>(nCols));
    for (std::int32_t i = 0; i < nCols; ++i)
        for (std::int32_t j = 0; j < nCols; ++j) {
            double s = 0.0;
            for (std::int32_t r = 0; r < nRows; ++r)
                s += X(r, i) * X(r, j);
            A(i, j) = s;
        }
    // Singularity is judged on X'X with its columns brought to unit length
    // (the matrix of the columns' cosines), which the data's unit does not
    // change: by its reciprocal condition against what working precision
    // can resolve. A column of zeros determines nothing. A singular design
    // still determines the coefficients outside its dependences (a common
    // factor of the regular AR and MA operators leaves the seasonal ones
    // determined): those are tested, the others refused.
    std::vector<bool> undetermined(static_cast<std::size_t>(nCols), false);
    std::vector<std::int32_t> live;
    for (std::int32_t i = 0; i < nCols; ++i) {
        if (A(i, i) > 0.0)
            live.push_back(i);
        else
            undetermined[static_cast<std::size_t>(i)] = true;
    }
    const std::int32_t nLive = static_cast<std::int32_t>(live.size());
    DoubleMatrix cosines(static_cast<std::uint32_t>(nLive), static_cast<std::uint32_t>(nLive));
    for (std::int32_t i = 0; i < nLive; ++i)
        for (std::int32_t j = 0; j < nLive; ++j) {
            const std::int32_t ci = live[static_cast<std::size_t>(i)];
            const std::int32_t cj = live[static_cast<std::size_t>(j)];
            cosines(i, j) = A(ci, cj) / std::sqrt(A(ci, ci)) / std::sqrt(A(cj, cj));
        }
    // Positions (in the live columns) of the columns that are inverted.
    std::vector<std::int32_t> kept;
    for (std::int32_t i = 0; i < nLive; ++i)
        kept.push_back(i);
    if (nLive == 0 || subsetIsSingular(cosines, kept)) {
        std::vector<bool> liveUndetermined;
        if (nLive == 0 || !determinedColumns(cosines, nLive, liveUndetermined, kept))
            qdThrow(QD_SOURCE_PATH, 214, ErrorCode::DeterminantZero);
        for (std::int32_t i = 0; i < nLive; ++i)
            if (liveUndetermined[static_cast<std::size_t>(i)])
                undetermined[static_cast<std::size_t>(live[static_cast<std::size_t>(i)])] = true;
    }
    const std::int32_t nKept = static_cast<std::int32_t>(kept.size());
    // position[column] = its row in the inverse, -1 when not inverted.
    std::vector<std::int32_t> position(static_cast<std::size_t>(nCols), -1);
    DoubleMatrix keptA(static_cast<std::uint32_t>(nKept), static_cast<std::uint32_t>(nKept));
    DoubleMatrix keptCosines(static_cast<std::uint32_t>(nKept), static_cast<std::uint32_t>(nKept));
    for (std::int32_t i = 0; i < nKept; ++i) {
        const std::int32_t li = kept[static_cast<std::size_t>(i)];
        position[static_cast<std::size_t>(live[static_cast<std::size_t>(li)])] = i;
        for (std::int32_t j = 0; j < nKept; ++j) {
            const std::int32_t lj = kept[static_cast<std::size_t>(j)];
            keptA(i, j) = A(live[static_cast<std::size_t>(li)], live[static_cast<std::size_t>(lj)]);
            keptCosines(i, j) = cosines(li, lj);
        }
    }
    DoubleMatrix B;
    try {
        B = matrixInverse(keptA);
    } catch (const FdInternalErr&) {
        // Columns of very different units (the constant's next to the
        // lags' of values far from 1) look singular to the inversion while
        // their cosines do not: (X'X)^-1 is then taken through the cosines'
        // inverse, B(i, j) = C^-1(i, j) / sqrt(A(i, i) A(j, j)).
        try {
            B = matrixInverse(keptCosines);
        } catch (const FdInternalErr&) {
            qdThrow(QD_SOURCE_PATH, 219, ErrorCode::DeterminantZero);
        }
        for (std::int32_t i = 0; i < nKept; ++i)
            for (std::int32_t j = 0; j < nKept; ++j)
                B(i, j) = B(i, j) / std::sqrt(keptA(i, i)) / std::sqrt(keptA(j, j));
    }
    // A rank-deficient X'X of large scale can pass the condition test;
    // its inverse then has diagonal elements that are not positive.
    for (std::int32_t i = 0; i < nKept; ++i) {
        const double b = B(i, i);
        if (!(std::isfinite(b) && b > 0.0))
            qdThrow(QD_SOURCE_PATH, 226, ErrorCode::DeterminantZero);
    }

    // Within an exact fit, what a coefficient adds to the predictions: the
    // constant mu times the AR operators at 1; phi(i) times the value i
    // periods back less mu; Phi(J) the same S J periods back; theta(j) and
    // Theta(J) times the residual that far back (the fit's own rounding).
    // A coefficient whose additions stay within the rounding of the fit is
    // zero at working precision.
    auto addsOnlyRounding = [&](std::int32_t group, std::int64_t lag, double coefficient) {
        std::vector<double> added;
        const double centre = hasConstant ? model.processMean : 0.0;
        for (std::int64_t t = t0; t < m; ++t) {
            const std::int64_t k = t - lag;
            if (k < 0)
                continue;
            const std::size_t kk = static_cast<std::size_t>(k);
            const double regressor = group == QD_BOX_JENKINS_MA_PARAM || group == QD_BOX_JENKINS_MA_SEASONAL_PARAM
                                         ? a[kk]
                                         : y[kk] - centre;
            added.push_back(coefficient * regressor);
        }
        return residualsAreWithinRounding(added.data(), static_cast<std::int32_t>(added.size()), allowance);
    };
    auto constantAddsOnlyRounding = [&] {
        double regular = 1.0;
        for (std::int32_t i = 0; i < p; ++i)
            regular -= model.arCoefficient(i);
        double seasonal = 1.0;
        for (std::int32_t J = 0; J < P; ++J)
            seasonal -= model.seasonalArCoefficient(J);
        const double added = model.processMean * regular * seasonal;
        return residualsAreWithinRounding(&added, 1, allowance);
    };

    // An undetermined coefficient refuses its group (as a column that the
    // regression cannot resolve does). A coefficient of the lags (free of
    // the data's unit) whose standard error is below 1e-12 has t = 0, and so
    // has any of a zero standard error outside an exact fit. Within an
    // exact fit a coefficient that adds only rounding has t = 0 and one
    // that takes part kExactFitT.
    auto tValue = [&](std::int32_t column, double coefficient, bool onlyRounding) {
        if (undetermined[static_cast<std::size_t>(column)])
            qdThrow(QD_SOURCE_PATH, 214, ErrorCode::DeterminantZero);
        if (exactFit)
            return onlyRounding ? 0.0 : kExactFitT;
        const std::int32_t k = position[static_cast<std::size_t>(column)];
        const double se = std::sqrt(B(k, k)) * sigma;
        const bool isConstant = hasConstant && !meanDropped && column == 0;
        if (se == 0.0 || (!isConstant && se < 1e-12))
            return 0.0;
        // No t value beyond a double is stored.
        const double t = coefficient / se;
        if (!std::isfinite(t))
            qdThrow(QD_SOURCE_PATH, __LINE__, ErrorCode::DividedByZero);
        return t;
    };
    if (parameter == QD_BOX_JENKINS_CONSTANT_PARAM) {
        // The constant's column is the derivative with respect to the
        // process mean, the stored constant itself.
        const double t = meanDropped ? 0.0 : tValue(0, model.processMean, exactFit && constantAddsOnlyRounding());
        series.storedResults.createMultiple(QD_T_TEST, 1);
        series.storedResults.storeMultiple(QD_T_TEST, 0, t);
        return 0.0;
    }
    std::int32_t count = 0;
    std::int32_t offset = static_cast<std::int32_t>(c) - first;
    switch (parameter) {
    case QD_BOX_JENKINS_AR_PARAM: count = p; break;
    case QD_BOX_JENKINS_MA_PARAM: count = q; offset += p; break;
    case QD_BOX_JENKINS_AR_SEASONAL_PARAM: count = P; offset += p + q; break;
    default: count = Q; offset += p + q + P; break;
    }
    std::vector<double> t(static_cast<std::size_t>(count));
    const bool seasonalGroup = parameter == QD_BOX_JENKINS_AR_SEASONAL_PARAM || parameter == QD_BOX_JENKINS_MA_SEASONAL_PARAM;
    for (std::int32_t i = 0; i < count; ++i) {
        double coefficient = 0.0;
        switch (parameter) {
        case QD_BOX_JENKINS_AR_PARAM: coefficient = model.arCoefficient(i); break;
        case QD_BOX_JENKINS_MA_PARAM: coefficient = model.maCoefficient(i); break;
        case QD_BOX_JENKINS_AR_SEASONAL_PARAM: coefficient = model.seasonalArCoefficient(i); break;
        default: coefficient = model.seasonalMaCoefficient(i); break;
        }
        const std::int64_t lag = seasonalGroup ? static_cast<std::int64_t>(S) * (i + 1) : i + 1;
        t[static_cast<std::size_t>(i)] =
            tValue(offset + i, coefficient, exactFit && addsOnlyRounding(parameter, lag, coefficient));
    }
    series.storedResults.createMultiple(QD_T_TEST, count);
    for (std::int32_t i = 0; i < count; ++i)
        series.storedResults.storeMultiple(QD_T_TEST, i, t[static_cast<std::size_t>(i)]);
    return 0.0;
}

}  // namespace qd
